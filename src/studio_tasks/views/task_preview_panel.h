#pragma once
// The task page's detail panel: the selected task's overview, execution
// status, executing studio ("查看工作室"), points statistics and history
// under the "任务详情" header. What it shows and when it asks the server
// again is its TaskPreviewPoller's, which the page hands it; the panel draws
// each answer into its sections, which stay and fill their rows again only
// where what they show changed, and pulses while the task is polled.
#include "studio_tasks/models/task_records.h"

#include <QList>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <memory>

class QScrollArea;

namespace mofan {

class ClockAnimation;
class RepeatWhileShown;
class TaskPreviewPoller;
struct StudioTaskPalette;
struct TaskPreviewSections;

struct TaskPreviewPanelParams {
    Nullable<GlobalTask> task {};
    std::function<void()> onClose {};
    // Only for a task with at least one artifact.
    std::function<void()> onOpenKnowledge {};
};

class TaskPreviewPanel : public QWidget {
    Q_OBJECT
public:
    static constexpr qint64 kPulseMs = 1500;
    static constexpr qint64 kSlideMs = 400;
    static constexpr qint64 kFadeMs = 300;

    TaskPreviewPanel(TaskPreviewPanelParams params, std::shared_ptr<TaskPreviewPoller> poller,
                     QWidget* parent = nullptr);
    ~TaskPreviewPanel() override;

    // The host's new inputs.
    void setParams(TaskPreviewPanelParams params);

    // What the panel shows: its poller's copy, else the host's task.
    Nullable<GlobalTask> shownTask() const;
    bool isPolling() const;
    // The pulse runs (the shown task runs).
    bool isPulsing() const;
    double pulseValue() const;
    // Every text the panel shows now, top to bottom.
    QStringList shownTexts() const;
    QWidget* content() const { return content_; }
    // The overview, execution status, studio, points and history sections
    // while a task is shown.
    QList<QWidget*> sectionWidgets() const;

    void refreshPolling();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void buildCard();
    void startAnimations();
    void followPoller();
    void followPulse();
    void render();
    QWidget* buildSections();
    void showSections(const GlobalTask& task, const StudioTaskPalette& palette);
    void setContent(QWidget* fresh);
    void placeCard();

    TaskPreviewPanelParams params_;
    std::shared_ptr<TaskPreviewPoller> poller_;
    QWidget* card_ = nullptr;
    QScrollArea* scroll_ = nullptr;
    QWidget* content_ = nullptr;
    std::unique_ptr<TaskPreviewSections> sections_;
    std::unique_ptr<ClockAnimation> slide_;
    std::unique_ptr<ClockAnimation> fade_;
    std::unique_ptr<ClockAnimation> pulse_;
    std::unique_ptr<RepeatWhileShown> pulseShown_; // after the pulse: it goes first
    bool pulsing_ = false;
};

} // namespace mofan
