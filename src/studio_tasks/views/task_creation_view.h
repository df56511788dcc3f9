#pragma once
// The two-step wizard that composes a new studio task: step 1 "任务信息和配置"
// (title, description, type, priority, complexity and the advanced model,
// each field's error shown from the start), step 2 "工作室选择和确认" (the
// studios its TaskCreationCubit loads, and a summary). Its holder builds the
// CreateGlobalTaskRequest and hands it to the page, whose create the wizard
// waits for with "创建任务" disabled; it shows the failures the holder gives
// back. It slides up and fades in once; the steps move only by the header's
// buttons, over 300 ms.
//
// The parts, each a child named after it: CreationHeader, TaskInfoStep,
// StudioChoiceStep (its cards "studioChoiceCard", property "studioId" and
// "chosen"), StudioListFooter and AdvancedModelCard.
#include "studio_tasks/models/task_records.h"
#include "studio_tasks/state/task_creation_state.h"

#include "records/broadcast.h"

#include <QWidget>

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>

class QVBoxLayout;

namespace mofan {

class AppTextField;
class ClockAnimation;
class GeneralText;
class TaskCreationCubit;

struct TaskCreationViewParams {
    std::function<void()> onCancel {};
    // Its state, with the initial texts, the studios and the page's create.
    std::shared_ptr<TaskCreationCubit> creation {};
};

class TaskCreationView : public QWidget {
    Q_OBJECT
public:
    static constexpr qint64 kSlideMs = 400;
    static constexpr qint64 kFadeMs = 300;
    static constexpr qint64 kPageMs = 300;

    explicit TaskCreationView(TaskCreationViewParams params, QWidget* parent = nullptr);
    ~TaskCreationView() override;

    const TaskCreationState& state() const { return state_; }
    void updateCreationState(TaskCreationState state, bool syncTexts = true, bool syncPage = true);

    QCoro::Task<> loadStudios(bool loadMore = false);
    QCoro::Task<> nextStep();
    void previousStep();
    QCoro::Task<> createTask();

    AppTextField* titleField() const { return titleField_; }
    AppTextField* descriptionField() const { return descriptionField_; }
    QString titleError() const;
    QString descriptionError() const;
    // The header's button with that label while shown, else null.
    QWidget* headerButton(const QString& label) const;
    // Every text the studio step shows now.
    QStringList studioStepTexts() const;
    // The panel's height in a window of that height.
    static int panelHeight(int windowHeight);

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildInfoStep(QWidget* page);
    QWidget* buildBasicsCard(QWidget* page);
    QWidget* buildExecutionCard(QWidget* page);
    void renderHeader();
    void renderInfoStep();
    void renderStudioStep();
    void addStudioChoices(QVBoxLayout* column, QWidget* choose);
    QWidget* buildSummaryCard();
    void placePanel();
    void placePages();
    void goToPage(int page);
    void syncControllers(const TaskCreationState& state);
    void syncPageToState(const TaskCreationState& state);
    void adopt(const TaskCreationState& next);
    TaskCreationState withForm(const TaskCreationFormData& form) const;

    TaskCreationViewParams params_;
    // What the view shows: the holder's state as last adopted.
    TaskCreationState state_;
    Subscription subscription_;
    // The syncs of the update the view itself emits.
    bool syncTexts_ = false;
    bool syncPage_ = false;
    int shownPage_ = 0;
    QWidget* panel_ = nullptr;
    QWidget* header_ = nullptr;
    QWidget* pages_ = nullptr;
    QWidget* infoPage_ = nullptr;
    QWidget* studioPage_ = nullptr;
    QWidget* studioContent_ = nullptr;
    AppTextField* titleField_ = nullptr;
    AppTextField* descriptionField_ = nullptr;
    GeneralText* titleError_ = nullptr;
    GeneralText* descriptionError_ = nullptr;
    QWidget* typeChips_ = nullptr;
    QWidget* advancedCard_ = nullptr;
    QWidget* priorityBox_ = nullptr;
    QWidget* complexityBox_ = nullptr;
    std::unique_ptr<ClockAnimation> slide_;
    std::unique_ptr<ClockAnimation> fade_;
    std::unique_ptr<ClockAnimation> pageMove_;
    double pageFrom_ = 0;
    double pageTo_ = 0;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

} // namespace mofan
