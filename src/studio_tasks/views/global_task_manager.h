#pragma once
// The studio tasks page, the studio home's "tasks" segment: over the
// GlobalTaskApi and GlobalTaskCubit it is given (it closes the holder), it
// holds the seven filter values and applies them, keeps the selection in step with GlobalTaskSelectionState
// (restored when a loaded list holds the remembered id), and shows the
// filter panel, the list pane and, while a task is selected, the detail
// panel; or the creation wizard in their place. It runs start, pause, cancel
// and delete (the last three after a question), creates tasks and reports
// each outcome with a toast while it is shown.
#include "studio_tasks/models/task_records.h"
#include "studio_tasks/views/global_task_filter_panel.h"

#include "records/broadcast.h"
#include "studio/state/quick_create_task.h"

#include <QWidget>

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>

namespace mofan {

class AIStudioCubit;
class ClockAnimation;
class GlobalTaskApi;
class GlobalTaskCubit;
class GlobalTaskListPane;
class GlobalTaskSelectionState;
class TaskCreationView;
class TaskPreviewPanel;
struct GlobalTaskListState;

struct GlobalTaskManagerParams {
    std::shared_ptr<AIStudioCubit> studioCubit {};
    // The page's task service and the list over it; the detail panel polls through the service.
    std::shared_ptr<GlobalTaskApi> taskApi {};
    std::shared_ptr<GlobalTaskCubit> taskCubit {};
    // The home's requests to open the wizard, prefilled; followed while the page lives.
    std::shared_ptr<QuickCreateTaskController> quickTask {};
    // Tells the home its request has been handled.
    std::function<void()> clearQuickTaskRequest {};
    GlobalTaskSelectionState* selection = nullptr; // the process's when null
};

class GlobalTaskManager : public QWidget {
    Q_OBJECT
public:
    static constexpr qint64 kFadeMs = 300;

    explicit GlobalTaskManager(GlobalTaskManagerParams params, QWidget* parent = nullptr);
    ~GlobalTaskManager() override;

    // The detail panel's width in a window of that width: 0.45 × w below
    // 600, 0.4 × w below 900, 350 below 1200, 400 below 1600, else 420,
    // held between 280 and 420.
    static int previewPanelWidth(int windowWidth);
    // The state's counts, or without any, the listed tasks counted per status.
    static QHash<QString, std::int64_t> statusCountsForFilters(const GlobalTaskListState& state);

    // A new open request of the home while the page lives: on the next turn
    // the wizard opens with its texts, unless one is open already.
    void takeQuickRequest(const QuickCreateTaskData& request);

    void selectTaskAt(std::optional<int> index);
    void dispatchTaskAction(const QString& taskId, TaskAction action);
    void openTaskCreation();
    void closeTaskCreation();
    QCoro::Task<> submitNewTask(CreateGlobalTaskRequest request);
    void clearAllFilters();
    void selectAfterDelete(int deletedIndex);

    const std::shared_ptr<GlobalTaskCubit>& cubit() const { return cubit_; }
    const QList<GlobalTask>& tasks() const { return tasks_; }
    std::optional<int> selectedIndex() const { return selectedIndex_; }
    const Nullable<GlobalTask>& selectedTask() const { return selectedTask_; }
    const GlobalTaskFilterValues& filterValues() const { return filters_; }
    bool showsCreation() const { return request_.showDialog; }
    GlobalTaskFilterPanel* filterPanel() const { return filterPanel_; }
    GlobalTaskListPane* listPane() const { return listPane_; }
    TaskPreviewPanel* previewPanel() const { return preview_; }
    TaskCreationView* creationView() const { return creation_; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void onState(const GlobalTaskListState& state);
    // The first page again; the list state reports its own failures.
    QCoro::Task<> reload();
    void applyCurrentFilters();
    void render();
    GlobalTaskFilterCallbacks filterCallbacks();
    void fadeIn();
    void followQuickTask();
    void renderPanes();
    void setRequest(QuickCreateTaskData request);
    QCoro::Task<> runAction(QString taskId, TaskAction action);
    GlobalTaskSelectionState& selection() const;

    GlobalTaskManagerParams params_;
    std::shared_ptr<GlobalTaskApi> api_;
    std::shared_ptr<GlobalTaskCubit> cubit_;
    Subscription subscription_;
    GlobalTaskFilterValues filters_;
    QuickCreateTaskData request_;
    int quickListener_ = 0;
    std::optional<int> selectedIndex_;
    Nullable<GlobalTask> selectedTask_;
    QList<GlobalTask> tasks_;
    QWidget* listView_ = nullptr;
    GlobalTaskFilterPanel* filterPanel_ = nullptr;
    GlobalTaskListPane* listPane_ = nullptr;
    TaskPreviewPanel* preview_ = nullptr;
    TaskCreationView* creation_ = nullptr;
    std::unique_ptr<ClockAnimation> fade_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

} // namespace mofan
