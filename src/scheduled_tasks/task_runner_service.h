#pragma once
// The scheduled-task runner of the signed-in user: it keeps today's tasks,
// aims one timer at the earliest scheduled one, runs one task at a time
// (checked on the server first) and tells the server how each run ended. The
// creation itself is driven from outside through the step, complete and fail
// calls. Made on its first lookup from the service registry (by the launch),
// disposed when the next launch starts.
//
// The server calls never raise here: a failure ends as a console line, false
// or a kept list. Every accepted state change reaches the listeners and then
// the controller's callback. Of refreshes that overlap (a forced one may run
// beside another) only the one asked last sets the list. A run belongs to the
// sign-in it started under: once that no longer holds (signed out, another
// user) it tells the server nothing more.
#include "scheduled_tasks/models/task_runner_state.h"
#include "scheduled_tasks/services/scheduled_task_api.h"

#include "core/clock/timer_handle.h"
#include "core/state/request_order.h"
#include "core/user/run_sign_in.h"
#include "records/broadcast.h"
#include "records/maybe.h"

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>

namespace mofan {

class Clock;

class TaskRunnerService : public std::enable_shared_from_this<TaskRunnerService> {
    struct MadeByCreate {};

public:
    using TaskStarted = std::function<void(const ScheduledTask&)>;
    using StateChanged = std::function<void(const TaskRunnerState&)>;

    // A runner on `clock` that starts a forced refresh of today's tasks.
    static std::shared_ptr<TaskRunnerService> create(Clock& clock);
    TaskRunnerService(MadeByCreate, Clock& clock);
    ~TaskRunnerService();
    TaskRunnerService(const TaskRunnerService&) = delete;
    TaskRunnerService& operator=(const TaskRunnerService&) = delete;

    const TaskRunnerState& state() const { return state_; }
    Clock& clock() const { return clock_; }
    [[nodiscard]] Subscription listen(std::function<void(const TaskRunnerState&)> listener);
    // The controller's hooks; a later call replaces earlier ones.
    void setCallbacks(TaskStarted onTaskStarted, StateChanged onStateChanged);

    // Reloads today's tasks. Without `force` it does nothing while a refresh
    // or a run is under way. A failed fetch keeps the list; from the fourth
    // failure in a row the state carries a message for the user.
    QCoro::Task<> refreshTodayTasks(bool force = false);
    // Runs the earliest task due within 5 s (the next-task timer's work).
    QCoro::Task<bool> runNextDueTask();
    // Checks the task's status on the server (only scheduled, timeout and
    // paused may run), marks it in progress and announces the run; true when
    // the run began.
    QCoro::Task<bool> executeTask(ScheduledTask task);
    // Moves the run to a step; progress is clamped to 0..100.
    void setExecutionStep(TaskExecutionStep step, int progress);
    // Ends the run as completed with the result object the server is told.
    QCoro::Task<> completeCurrentTask(Json result);
    // Ends the run as failed with {"错误信息": errorText}.
    QCoro::Task<> failCurrentTask(QString errorText);
    // Cancels the run; true also when the server refused the cancel.
    QCoro::Task<bool> cancelCurrentTask();
    QCoro::Task<bool> deleteRunnerTask(QString taskId);
    void removeTaskLocally(const QString& taskId);
    // The status call with the loading flag set while it runs.
    QCoro::Task<bool> updateTaskStatus(QString taskId, TaskStatus status, Nullable<Json> result = {});
    void setLocalTaskStatus(const QString& taskId, TaskStatus status);
    // Aims the next-task timer at the earliest scheduled task of the list as
    // it stands: a step that changed nothing (a refused cancel) must not
    // leave the day's other tasks waiting.
    void aimAtNextTask();

    // Prints "TaskRunnerService dispose", cancels the timers and drops the
    // listeners: work still under way ends without effect.
    void dispose();
    bool isDisposed() const { return disposed_; }

private:
    void setRunnerState(TaskRunnerState next);
    // Idle again with today's list, the timer aimed at the earliest
    // scheduled task left.
    void resetRunnerState();
    QDateTime runnerNow() const;
    TaskRunnerState nextState() const;
    void applyLocalStatus(const QString& taskId, TaskStatus status, bool aimAtNext);
    void armNextTaskTimer();
    void retryRefreshLater();
    void startTimeoutCheck();
    void stopTimeoutCheck();
    void checkRunTimeout();
    QCoro::Task<> handleTaskTimeout();
    QCoro::Task<> beginTaskRun(ScheduledTask task);
    // Whether the run's sign-in still holds; when not, says so, drops the run
    // locally and gives false.
    QCoro::Task<bool> runSignInHolds(QString step);

    Clock& clock_;
    ScheduledTaskApi api_;
    TaskRunnerState state_;
    TimerHandle nextTaskTimer_;
    TimerHandle timeoutCheckTimer_;
    TimerHandle statusRetryTimer_;
    bool refreshing_ = false;
    bool disposed_ = false;
    // A start is being checked and marked on the server.
    bool starting_ = false;
    // The time-out is being reported; later checks wait for it.
    bool timingOut_ = false;
    int failureCount_ = 0;
    RequestOrder refreshes_;
    // The sign-in of the run under way, taken when its start was asked.
    RunSignIn runSignIn_;
    TaskStarted onTaskStarted_;
    StateChanged onStateChanged_;
    Broadcast<TaskRunnerState> listeners_;
};

} // namespace mofan
