#pragma once
// One task of the task list as a card: the title, and where there is room the
// description, the badges (status, progress, outputs, the advanced model),
// the knowledge button and the executing studio, then the status actions the
// task's status allows (availableTaskActions). It calls no service: taps go
// to its three callbacks. Its density comes from the list's flags: narrow
// (one title line, the actions only while hovered or selected, a 24 px
// knowledge button before them, their icons alone where the labels would
// leave the title no room), compact and wide.
//
// The parts, each a child named after it (objectName "taskStatusBadge" ...)
// and holding its text in the property "text": TaskCardContent,
// TaskCardHeader, TaskStatusBadge, TaskProgressBadge, TaskOutputCountBadge,
// TaskModelBadge, TaskKnowledgeButton, TaskExecutingStudioLine,
// TaskActionRow, TaskActionButton (its action in "action") and
// TaskKnowledgeIconButton. A badge's colour is its property "badgeColor".
#include "studio_tasks/models/task_records.h"

#include "kit/hover/tap_area.h"

#include <functional>
#include <memory>
#include <vector>

class QVBoxLayout;

namespace mofan {

class ClockAnimation;
class GeneralText;

struct GlobalTaskCardParams {
    GlobalTask task;
    bool isSelected = false;
    bool isCompact = true;
    bool isNarrow = false;
    bool isGridLayout = false;
    // The studio line needs a window of at least 900 px.
    int windowWidth = 1280;
    std::function<void()> onTap {};
    std::function<void(TaskAction)> onAction {};
    // Only for a task with at least one artifact.
    std::function<void()> onOpenKnowledge {};
};

class GlobalTaskCard : public TapArea {
    Q_OBJECT
public:
    static constexpr int kStudioLineMinWindow = 900;
    static constexpr double kPressedScale = 0.98;
    static constexpr qint64 kHoverMs = 200;
    static constexpr qint64 kPressMs = 100;

    explicit GlobalTaskCard(GlobalTaskCardParams params, QWidget* parent = nullptr);
    ~GlobalTaskCard() override;

    // New inputs: the parts are made again only when what they show changed;
    // the hover and press flags stay.
    void setParams(GlobalTaskCardParams params);
    const GlobalTaskCardParams& params() const { return params_; }
    const GlobalTask& task() const { return params_.task; }

    // The scale the card is drawn at: 0.98 once pressed, 1 at rest.
    double drawnScale() const;
    // The action row is shown (narrow cards: only while hovered or selected).
    bool actionsShown() const;
    GeneralText* titleText() const { return title_; }
    // A narrow row too short for the title beside the labelled actions shows
    // their icons alone (their labels as tooltips).
    bool actionsIconOnly() const;

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;

protected:
    void hoverChanged(bool hovered) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void rebuild();
    void buildActionRow();
    void layOutNarrow(QVBoxLayout* column);
    void layOutWithContent(QVBoxLayout* column);
    void fitActionLabels();
    void followPress();
    void updateActionsShown();

    GlobalTaskCardParams params_;
    QWidget* body_ = nullptr;
    QWidget* actionRow_ = nullptr;
    QWidget* knowledgeIcon_ = nullptr;
    std::vector<QWidget*> actionButtons_; // the TaskActionButtons, in order
    GeneralText* title_ = nullptr;
    std::unique_ptr<ClockAnimation> hover_;
    std::unique_ptr<ClockAnimation> press_;
    bool wasPressed_ = false;
};

} // namespace mofan
