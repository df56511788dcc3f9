#pragma once
// The one object through which screens reach the task runner, made on first
// use; a destroyed one is replaced by a new one at the next use. It installs
// the runner's hooks, turns the runner's messages and its own outcomes into a
// message shown for 3 s, keeps the runner panel's visibility and preview, and
// after each run has the planned-task store reload the month.
#include "scheduled_tasks/models/task_runner_state.h"

#include "core/clock/timer_handle.h"
#include "records/broadcast.h"

#include <qcoro/qcorotask.h>

#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <variant>

namespace mofan {

class Clock;
class PlannedCreationBloc;
class TaskRunnerService;

class TaskRunnerController : public std::enable_shared_from_this<TaskRunnerController> {
public:
    // Where a new controller finds the run's runner and planned-task store;
    // the registration sets them at every launch. Either may give null.
    struct Sources {
        std::function<std::shared_ptr<TaskRunnerService>()> service;
        std::function<std::shared_ptr<PlannedCreationBloc>()> plannedStore;
    };
    static void setSources(Sources sources);

    static std::shared_ptr<TaskRunnerController> instance();

    explicit TaskRunnerController(const Sources& sources);
    ~TaskRunnerController();
    TaskRunnerController(const TaskRunnerController&) = delete;
    TaskRunnerController& operator=(const TaskRunnerController&) = delete;

    // Prints "TaskRunnerController destroy", drops the panel hook, stops the
    // timers, marks itself disposed and forgets the instance. The runner's
    // hooks stay until a new controller replaces them; they reach nobody.
    void destroy();
    // Stops the timers and notifies no one any more.
    void dispose();
    bool isDisposed() const { return disposed_; }

    // Called after every change a view shows.
    [[nodiscard]] Subscription listen(std::function<void()> listener);

    // The runner's state (a default one without a runner).
    TaskRunnerState runnerState() const;
    bool isExecuting() const;

    const std::optional<QString>& runnerMessage() const { return runnerMessage_; }
    bool runnerMessageVisible() const { return runnerMessageVisible_; }
    // Shows the text for 3 s; a newer message replaces it at once.
    void showRunnerMessage(const QString& text);

    // Reloads the runner's tasks of today; `force` reloads them even when a
    // refresh or a run is under way and tells the user. A caller that does
    // not wait hands the task to runDetached and keeps the controller alive
    // until it ends.
    QCoro::Task<> refreshTaskList(bool force = false);
    // Runs a task of today's list now, stopping a run under way first.
    QCoro::Task<bool> executeTaskNow(QString taskId);
    QCoro::Task<bool> startTask(ScheduledTask task);
    QCoro::Task<bool> stopCurrentTask();
    // Cancels one of today's scheduled tasks on the server, or stops it when
    // it is the one running; true when it was cancelled or stopped. Every
    // outcome shows as a message.
    QCoro::Task<bool> cancelTask(QString taskId);
    // Deletes one of today's tasks on the server; the running one is refused.
    // A deleted task that was previewed stops being previewed.
    QCoro::Task<bool> deleteTask(QString taskId);
    // Ends the run as completed with its result object.
    QCoro::Task<> finishTaskWithResult(Json result);
    // Ends the run as failed: the server is told, today's tasks reload, the
    // runner goes idle, "任务执行失败: <text>" shows and the month reloads.
    // Nothing without a run.
    QCoro::Task<> failTaskWithError(QString errorText);

    // Today's scheduled task that comes first, overdue ones included.
    std::optional<ScheduledTask> nextScheduledTask() const;
    int scheduledTaskCount() const;
    QString statusTextOf(const ScheduledTask& task) const;
    void setExecutionStep(TaskExecutionStep step, int progress);

    bool panelVisible() const { return panelVisible_; }
    void showPanel();
    void hidePanel();
    void togglePanel();
    void setOnPanelVisibilityChanged(std::function<void(bool)> hook);

    const std::optional<ScheduledTask>& previewedTask() const { return previewedTask_; }
    // Refused with a message for the task being run.
    void previewTask(const ScheduledTask& task);
    bool isPreviewed(const QString& taskId) const;
    void clearPreviewTask();

    // Has the planned-task store reload the current month by force; when
    // the store shows another month it only drops this month's cache.
    void refreshPlannedCalendarAfterRun();
    // The store's list is empty or its first task lies in this month.
    bool isShowingCurrentMonth() const;

private:
    // Installs the runner's hooks and the first refresh 500 ms later.
    void start();
    void notifyIfAlive();
    void announceTaskStart(const ScheduledTask& task);
    void onServiceStateChanged(const TaskRunnerState& state);
    void tellPanel(bool visible);
    // The runner executes and its current task has this id.
    bool runsTask(const QString& taskId) const;
    std::optional<ScheduledTask> todayTaskOf(const QString& taskId) const;
    Clock& clock() const;

    std::shared_ptr<TaskRunnerService> service_;
    std::function<std::shared_ptr<PlannedCreationBloc>()> plannedStore_;
    bool disposed_ = false;
    bool panelVisible_ = false;
    std::optional<QString> runnerMessage_;
    bool runnerMessageVisible_ = false;
    TimerHandle messageTimer_;
    TimerHandle firstRefreshTimer_;
    std::optional<ScheduledTask> previewedTask_;
    std::function<void(bool)> onPanelVisibilityChanged_;
    Broadcast<std::monostate> listeners_;
};

} // namespace mofan
