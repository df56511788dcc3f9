/*
 * Runs scheduled tasks one at a time: loads today's list, waits on a timer for the next scheduled
 * task, has the server confirm that it may run, and reports how the run ended. State changes go
 * through setRunnerState(), which stores the new state, sets the timers and then tells the
 * listeners and the hook. A run enters through executeTask(), called directly or by
 * runNextDueTask(), is set up by beginTaskRun(), and leaves through the completing, failing,
 * cancelling or timeout method, which puts the runner back to idle. Once disposed_ is set, state
 * changes are dropped, so a coroutine that ends late no longer alters anything here. Objects need
 * a shared owner from the start, which create() provides.
 */
#include "scheduled_tasks/task_runner_service.h"

#include "core/api/service_error.h"
#include "core/clock/clock.h"
#include "core/state/run_detached.h"
#include "records/json.h"
#include "records/value.h"

#include <QDebug>

#include <algorithm>
#include <exception>
#include <optional>

namespace mofan {

namespace {

constexpr qint64 kRunnerTimeoutCheckMs = 60 * 1000;
constexpr qint64 kRunnerStatusRetryMs = 60 * 1000;
// A run ends at the first check after this many whole minutes.
constexpr qint64 kRunnerTimeoutMinutes = 5;
// Tasks due this soon count as due when the timer fires.
constexpr qint64 kRunnerDueAheadMs = 5 * 1000;

void printRunnerLine(const QString& line)
{
    qDebug().noquote() << line;
}

QString runnerErrorText(const std::exception& e)
{
    return QString::fromUtf8(e.what());
}

// Paused and timed-out tasks may be started again. A task that the server has as inProgress is
// refused, which keeps a run already marked there from being started a second time.
bool mayRunWithServerStatus(TaskStatus status)
{
    return status == TaskStatus::scheduled || status == TaskStatus::timeout || status == TaskStatus::paused;
}

Json runnerFailureResult(const QString& text)
{
    return Json{{"错误信息", text.toStdString()}};
}

// Timer callbacks hand their work here so that it keeps the runner alive.
QCoro::Task<> runDueRunnerTask(std::shared_ptr<TaskRunnerService> service)
{
    co_await service->runNextDueTask();
}

QCoro::Task<> refreshRunnerList(std::shared_ptr<TaskRunnerService> service, bool force)
{
    co_await service->refreshTodayTasks(force);
}

} // namespace

std::shared_ptr<TaskRunnerService> TaskRunnerService::create(Clock& clock)
{
    auto service = std::make_shared<TaskRunnerService>(MadeByCreate{}, clock);
    service->state_.updatedAt = clock.now();
    // refreshTodayTasks() calls shared_from_this(), which throws without a shared owner, so the
    // first load stands here and not in the constructor.
    runDetached(refreshRunnerList(service, true));
    return service;
}

TaskRunnerService::TaskRunnerService(MadeByCreate, Clock& clock) : clock_(clock) {}

TaskRunnerService::~TaskRunnerService() = default;

Subscription TaskRunnerService::listen(std::function<void(const TaskRunnerState&)> listener)
{
    return listeners_.listen(std::move(listener));
}

// There is room for one pair of hooks: a new controller's replace those of the one before.
void TaskRunnerService::setCallbacks(TaskStarted onTaskStarted, StateChanged onStateChanged)
{
    onTaskStarted_ = std::move(onTaskStarted);
    onStateChanged_ = std::move(onStateChanged);
}

QDateTime TaskRunnerService::runnerNow() const
{
    // Work that ends after disposal may outlive the clock of its run.
    return disposed_ ? state_.updatedAt : clock_.now();
}

// Changes start from here: the caller edits the returned value and hands it to setRunnerState(),
// so state_ is not seen half changed.
TaskRunnerState TaskRunnerService::nextState() const
{
    return state_.next(runnerNow());
}

void TaskRunnerService::setRunnerState(TaskRunnerState next)
{
    // Changes after disposal are dropped here, so coroutines need not check before each step.
    if (disposed_)
        return;
    // Both values are read before the assignment below; afterwards next has been moved from and
    // the old isExecuting is gone.
    const bool unchanged = state_.sameAs(next);
    const bool wasExecuting = state_.isExecuting;
    // Stored even when the new state counts as unchanged; timers and listeners are skipped then.
    state_ = std::move(next);
    if (unchanged)
        return;
    // A copy, because a listener may call back into a method that replaces state_ while this
    // emission is still going on.
    const TaskRunnerState shown = state_;
    // Timers first: a listener that fails must not leave a run unguarded.
    const bool anyScheduled = std::ranges::any_of(
        shown.tasks, [](const ScheduledTask& task) { return task.status == TaskStatus::scheduled; });
    // A list without scheduled tasks leaves an armed timer alone. Should it fire, runNextDueTask()
    // finds nothing due and goes idle.
    if (anyScheduled)
        armNextTaskTimer();
    // The timeout check follows the change from idle to running and back. Progress updates within
    // a run must not restart its minute, or frequent ones could hold the check off for good.
    if (!wasExecuting && shown.isExecuting)
        startTimeoutCheck();
    else if (wasExecuting && !shown.isExecuting)
        stopTimeoutCheck();
    listeners_.emit(shown);
    // Copied, so the hook may call setCallbacks() or dispose() without destroying the function
    // that is running.
    if (const StateChanged callback = onStateChanged_)
        callback(shown);
}

// Back to idle: the task list is carried over, the rest falls to its defaults, so current task,
// message and result are gone. The next time is computed from the list, from which
// setRunnerState() arms the timer again.
void TaskRunnerService::resetRunnerState()
{
    TaskRunnerState fresh;
    fresh.tasks = state_.tasks;
    fresh.nextTaskTime = earliestScheduledTime(fresh.tasks);
    fresh.updatedAt = runnerNow();
    setRunnerState(std::move(fresh));
}

void TaskRunnerService::armNextTaskTimer()
{
    // Cancelled first, so at most one such timer is pending and a state without a next time ends
    // up with none.
    nextTaskTimer_.cancel();
    if (!state_.nextTaskTime) {
        printRunnerLine(QStringLiteral("没有待执行的任务，不设置定时器"));
        return;
    }
    // At 09:58:30 a task due at 10:00:00 gives 90000 ms, printed as 90 seconds; a task already due
    // gives a negative value.
    const qint64 delayMs = clock_.now().msecsTo(*state_.nextTaskTime);
    printRunnerLine(QStringLiteral("设置定时器执行下一个任务，预计在 ") + QString::number(delayMs / 1000)
                    + QStringLiteral(" 秒后"));
    std::weak_ptr<TaskRunnerService> weak = weak_from_this();
    nextTaskTimer_ = clock_.singleShot(delayMs, [weak] {
        auto service = weak.lock();
        // A successful lock is not enough: others may still hold a service that was disposed.
        if (!service || service->disposed_)
            return;
        printRunnerLine(QStringLiteral("定时器触发，执行下一个任务"));
        runDetached(runDueRunnerTask(service));
    });
}

void TaskRunnerService::retryRefreshLater()
{
    std::weak_ptr<TaskRunnerService> weak = weak_from_this();
    // The reload publishes the list with a fresh next time, and setRunnerState() then arms the
    // timer again. That is how a start the server did not answer gets another try, if the task is
    // still scheduled.
    statusRetryTimer_ = clock_.singleShot(kRunnerStatusRetryMs, [weak] {
        auto service = weak.lock();
        if (service && !service->disposed_)
            runDetached(refreshRunnerList(service, true));
    });
}

QCoro::Task<> TaskRunnerService::refreshTodayTasks(bool force)
{
    // An unforced call gives way to a refresh or a run under way. A forced one passes both, but
    // not disposal.
    if ((refreshing_ && !force) || (state_.isExecuting && !force) || disposed_)
        co_return;
    auto self = shared_from_this();
    refreshing_ = true;
    // Forced calls can overlap, and tickets settle whose answer counts: if A takes a ticket and B
    // a later one, A finds itself overtaken and leaves without touching the list, whichever answer
    // comes first.
    const RequestOrder::Ticket ticket = refreshes_.take();
    std::optional<QString> failure;
    try {
        TaskRunnerState loading = nextState();
        loading.isLoading = true;
        setRunnerState(std::move(loading));
        const std::optional<QList<ScheduledTask>> fetched = co_await api_.fetchTodayTasks();
        // A refresh asked later (after a cancel, a delete, a run's end) owns
        // the list and the flags.
        if (!refreshes_.isLatest(ticket))
            co_return;
        if (fetched) {
            TaskRunnerState loaded = nextState();
            loaded.isLoading = false;
            loaded.tasks = *fetched;
            loaded.nextTaskTime = earliestScheduledTime(loaded.tasks);
            // Counts failures in a row, so one success starts it again from zero.
            failureCount_ = 0;
            setRunnerState(std::move(loaded));
        } else {
            // An empty answer and an exception end in the same handling below.
            failure = QStringLiteral("获取今日任务失败");
        }
    } catch (const std::exception& e) {
        // An overtaken refresh keeps its error to itself too; otherwise it would count a failure
        // while a later refresh is still loading.
        if (!refreshes_.isLatest(ticket))
            co_return;
        failure = runnerErrorText(e);
    }
    // Overtaken refreshes return before this line, so refreshing_ stays true until the latest one
    // is done.
    refreshing_ = false;
    if (!failure)
        co_return;
    ++failureCount_;
    printRunnerLine(QStringLiteral("刷新任务列表出错 (失败次数: %1): ").arg(failureCount_) + *failure);
    // The list stays, and so does the timer's aim at it.
    TaskRunnerState failed = nextState();
    failed.isLoading = false;
    failed.nextTaskTime = earliestScheduledTime(failed.tasks);
    // The first three failures in a row are just printed; from the fourth on the user is told.
    if (failureCount_ >= 4)
        failed.message = QStringLiteral("获取任务列表多次失败，请检查网络连接");
    setRunnerState(std::move(failed));
}

QCoro::Task<bool> TaskRunnerService::runNextDueTask()
{
    if (state_.isExecuting || starting_) {
        printRunnerLine(QStringLiteral("当前已有任务在执行，无法执行下一个任务"));
        co_return false;
    }
    if (disposed_)
        co_return false;
    auto self = shared_from_this();
    // At 10:00:00 the limit is 10:00:05: a task for 10:00:04 counts as due, one for 10:00:05 does
    // not, since the comparison is strict.
    const QDateTime dueBefore = clock_.now().addMSecs(kRunnerDueAheadMs);
    QList<ScheduledTask> due;
    for (const ScheduledTask& task : state_.tasks) {
        if (task.status == TaskStatus::scheduled && task.scheduledTime < dueBefore)
            due.append(task);
    }
    if (due.isEmpty()) {
        // The timer can fire for a task that was cancelled or moved meanwhile. The reset computes
        // the next time from the present list, so the runner does not stay aimed at the old one.
        resetRunnerState();
        co_return false;
    }
    // Stable, so tasks with the same time keep their list order. The first one runs now, the
    // others stay scheduled in the list.
    std::ranges::stable_sort(due, [](const ScheduledTask& a, const ScheduledTask& b) {
        return a.scheduledTime < b.scheduledTime;
    });
    const ScheduledTask first = due.first();
    const bool started = co_await executeTask(first);
    co_return started;
}

QCoro::Task<bool> TaskRunnerService::executeTask(ScheduledTask task)
{
    // A start being checked counts as a run: two starts would both pass the
    // server's check before either is marked.
    if (state_.isExecuting || starting_) {
        printRunnerLine(QStringLiteral("当前已有任务在执行，无法执行新任务"));
        co_return false;
    }
    auto self = shared_from_this();
    // Set before the first wait, because another call can enter while this one is suspended and
    // isExecuting is still false.
    starting_ = true;
    // Remembered for the whole run: before its end is reported, runSignInHolds() asks whether this
    // sign-in still holds.
    runSignIn_ = co_await RunSignIn::current();
    const Nullable<TaskStatus> serverStatus = co_await api_.verifyTaskStatus(task.id);
    // No answer from the server counts as a refusal.
    const bool allowed = serverStatus && mayRunWithServerStatus(*serverStatus);
    // Disposal may have happened during the two waits above; the run must not begin then.
    if (disposed_) {
        starting_ = false;
        co_return false;
    }
    // The server's status replaces the local one. When it forbids the run, the next time is
    // computed as well, because the task may no longer be scheduled and the timer must then aim
    // past it.
    if (serverStatus)
        applyLocalStatus(task.id, *serverStatus, !allowed);
    if (!allowed) {
        starting_ = false;
        printRunnerLine(QStringLiteral("任务 ") + task.id + QLatin1Char('-') + enumName(task.status)
                        + QStringLiteral(" 当前状态不允许执行"));
        // Without an answer the task is still due: ask again a minute later
        // rather than at once.
        if (!serverStatus)
            retryRefreshLater();
        co_return false;
    }
    // The text is carried out of the handler because co_await is not allowed inside a catch block,
    // and the recovery below has to wait for a refresh.
    std::optional<QString> failure;
    try {
        co_await beginTaskRun(task);
    } catch (const std::exception& e) {
        failure = runnerErrorText(e);
    }
    starting_ = false;
    if (!failure)
        co_return true;
    printRunnerLine(QStringLiteral("开始执行任务时出错: ") + *failure);
    // The state goes idle first, since the unforced refresh that follows would be turned away
    // while isExecuting is set.
    resetRunnerState();
    co_await refreshTodayTasks(false);
    co_return false;
}

// Turns a checked task into a run: the server is told first, then the local list, then the running
// state is published, which starts the timeout check, and last the hook is called. A refused
// update and an exception end alike: the task is marked failed and a ServiceError goes to
// executeTask(), which answers false.
QCoro::Task<> TaskRunnerService::beginTaskRun(ScheduledTask task)
{
    std::optional<QString> failure;
    try {
        const RunSignIn signIn = runSignIn_;
        const bool signedIn = co_await signIn.holds();
        // Thrown to reach the handler below, so a lost sign-in takes the same way out as other
        // failures.
        if (!signedIn)
            throw ServiceError(QStringLiteral("登录已失效，任务未开始"));
        const bool marked = co_await updateTaskStatus(task.id, TaskStatus::inProgress);
        if (!marked) {
            printRunnerLine(QStringLiteral("更新任务状态失败，任务ID: ") + task.id);
            failure = QStringLiteral("无法将任务标记为执行中状态");
        } else {
            setLocalTaskStatus(task.id, TaskStatus::inProgress);
            TaskRunnerState running = nextState();
            running.isExecuting = true;
            // This copy keeps the status it had when passed in; the entry in the list is the one
            // that says inProgress.
            running.currentTask = task;
            running.step = TaskExecutionStep::starting;
            running.progress = 10;
            // checkRunTimeout() measures from here and does nothing for a run without a start
            // time.
            running.startedAt = runnerNow();
            setRunnerState(std::move(running));
            if (const TaskStarted callback = onTaskStarted_)
                callback(task);
        }
    } catch (const std::exception& e) {
        failure = runnerErrorText(e);
    }
    if (!failure)
        co_return;
    // Marked failed locally before going idle, so the timer does not aim at
    // the task again.
    setLocalTaskStatus(task.id, TaskStatus::failed);
    resetRunnerState();
    const RunSignIn signIn = runSignIn_;
    // Asked again because a lost sign-in may be the very failure handled here. The server is then
    // not told, and the failed status stays local.
    const bool signedIn = co_await signIn.holds();
    if (signedIn)
        co_await updateTaskStatus(task.id, TaskStatus::failed);
    throw ServiceError(*failure);
}

void TaskRunnerService::setExecutionStep(TaskExecutionStep step, int progress)
{
    if (!state_.isExecuting || !state_.currentTask) {
        printRunnerLine(QStringLiteral("警告: 尝试更新非运行状态的任务进度"));
        return;
    }
    // An unexpected step is printed as a warning and applied all the same.
    if (step != state_.step && !isAllowedStepTransition(state_.step, step))
        printRunnerLine(QStringLiteral("警告: 可能的无效状态转换: ") + toString(state_.step) + QStringLiteral(" -> ")
                        + toString(step));
    TaskRunnerState moved = nextState();
    moved.step = step;
    // Out-of-range values are pulled to the nearest end: 130 becomes 100 and -5 becomes 0.
    moved.progress = std::clamp(progress, 0, 100);
    setRunnerState(std::move(moved));
}

// Asked before the end of a run is reported. A false answer means that the caller must stop:
// either the runner is disposed, or the sign-in changed and the run has been dropped.
QCoro::Task<bool> TaskRunnerService::runSignInHolds(QString step)
{
    auto self = shared_from_this();
    // A runner of an ended launch (a sign-out, a relaunch) tells nobody anything.
    if (disposed_)
        co_return false;
    // A local copy, since a new start may replace runSignIn_ while this one is awaited.
    const RunSignIn signIn = runSignIn_;
    const bool held = co_await signIn.holds();
    if (held)
        co_return true;
    printRunnerLine(QStringLiteral("登录已变化，不再上报任务") + step + QStringLiteral(": ")
                    + (state_.currentTask ? state_.currentTask->id : QString()));
    // Clears the current task too, so its id is printed before this step.
    resetRunnerState();
    co_return false;
}

QCoro::Task<> TaskRunnerService::completeCurrentTask(Json result)
{
    if (!state_.currentTask)
        co_return;
    auto self = shared_from_this();
    const QString step = QStringLiteral("完成");
    const bool signedIn = co_await runSignInHolds(step);
    // The run may have ended another way during the wait, for example by a cancel, so the current
    // task is tested again before its id is read.
    if (!signedIn || !state_.currentTask)
        co_return;
    const QString taskId = state_.currentTask->id;
    std::optional<QString> failure;
    try {
        TaskRunnerState loading = nextState();
        loading.isLoading = true;
        setRunnerState(std::move(loading));
        const Nullable<Json> sent(result);
        // A refusal is just printed: the work is done, so the run still goes to completed here and
        // the reload below fetches the server's list.
        const bool told = co_await updateTaskStatus(taskId, TaskStatus::completed, sent);
        if (!told)
            printRunnerLine(QStringLiteral("警告：更新任务状态失败，任务ID: ") + taskId);
        TaskRunnerState done = nextState();
        done.isLoading = false;
        // Shared and const, so the copies of the state that go out to listeners point at one
        // result object.
        done.executionResult = std::make_shared<const Json>(result);
        done.progress = 100;
        done.step = TaskExecutionStep::completed;
        // Published separately, because the reset below wipes step and result; listeners get to
        // see them here.
        setRunnerState(std::move(done));
    } catch (const std::exception& e) {
        failure = runnerErrorText(e);
    }
    if (failure) {
        printRunnerLine(QStringLiteral("处理任务执行成功时出错: ") + *failure);
        TaskRunnerState failed = nextState();
        failed.isLoading = false;
        failed.message = QStringLiteral("更新任务状态时出错: ") + *failure;
        failed.step = TaskExecutionStep::failed;
        setRunnerState(std::move(failed));
    }
    resetRunnerState();
    printRunnerLine(QStringLiteral("处理任务执行成功，刷新任务列表"));
    // Forced, because a refresh begun before the run ended could still bring the task's old
    // status; this one takes a later ticket and overrides it.
    co_await refreshTodayTasks(true);
}

// Unlike completeCurrentTask() this reloads first and goes idle afterwards, and it can pass an
// exception on to the caller once both are done.
QCoro::Task<> TaskRunnerService::failCurrentTask(QString errorText)
{
    if (!state_.currentTask)
        co_return;
    auto self = shared_from_this();
    const QString step = QStringLiteral("失败");
    const bool signedIn = co_await runSignInHolds(step);
    if (!signedIn || !state_.currentTask)
        co_return;
    const QString taskId = state_.currentTask->id;
    std::optional<QString> failure;
    try {
        TaskRunnerState loading = nextState();
        loading.isLoading = true;
        setRunnerState(std::move(loading));
        const Nullable<Json> sent(runnerFailureResult(errorText));
        const bool told = co_await updateTaskStatus(taskId, TaskStatus::failed, sent);
        if (!told)
            printRunnerLine(QStringLiteral("警告：更新任务状态失败，任务ID: ") + taskId);
        TaskRunnerState failed = nextState();
        failed.isLoading = false;
        failed.message = errorText;
        failed.step = TaskExecutionStep::failed;
        setRunnerState(std::move(failed));
    } catch (const std::exception& e) {
        failure = runnerErrorText(e);
    }
    // Holds an exception from publishing the failed state until the list is reloaded and the
    // runner is idle; rethrown at once, it would leave the run marked as executing.
    std::exception_ptr passedOn;
    if (failure) {
        printRunnerLine(QStringLiteral("处理任务执行失败时出错: ") + *failure);
        try {
            TaskRunnerState failed = nextState();
            failed.isLoading = false;
            // Keeps both texts, the task's own error first and the update's on a second line, so
            // the second failure does not hide the first.
            failed.message = errorText + QStringLiteral("\n(同时更新状态时出错: ") + *failure + QLatin1Char(')');
            failed.step = TaskExecutionStep::failed;
            setRunnerState(std::move(failed));
        } catch (...) {
            passedOn = std::current_exception();
        }
    }
    // The failed run stays on show while the list reloads.
    printRunnerLine(QStringLiteral("处理任务执行失败，刷新任务列表"));
    // Has to be forced: isExecuting is still set here, and an unforced refresh would return at
    // once.
    co_await refreshTodayTasks(true);
    resetRunnerState();
    if (passedOn)
        std::rethrow_exception(passedOn);
}

QCoro::Task<bool> TaskRunnerService::cancelCurrentTask()
{
    if (!state_.isExecuting || !state_.currentTask)
        co_return false;
    auto self = shared_from_this();
    // Copied before the wait, during which the current task may change.
    const QString taskId = state_.currentTask->id;
    std::optional<QString> failure;
    try {
        const bool told = co_await updateTaskStatus(taskId, TaskStatus::cancelled);
        if (!told)
            printRunnerLine(QStringLiteral("取消任务失败: ") + taskId);
        setLocalTaskStatus(taskId, TaskStatus::cancelled);
        resetRunnerState();
    } catch (const std::exception& e) {
        failure = runnerErrorText(e);
    }
    if (!failure)
        co_return true;
    printRunnerLine(QStringLiteral("停止任务时出错: ") + *failure);
    resetRunnerState();
    co_return false;
}

void TaskRunnerService::startTimeoutCheck()
{
    // Ends an earlier check first, so a run is watched by one periodic timer.
    stopTimeoutCheck();
    std::weak_ptr<TaskRunnerService> weak = weak_from_this();
    timeoutCheckTimer_ = clock_.periodic(kRunnerTimeoutCheckMs, [weak] {
        if (auto service = weak.lock())
            service->checkRunTimeout();
    });
}

void TaskRunnerService::stopTimeoutCheck()
{
    timeoutCheckTimer_.cancel();
}

void TaskRunnerService::checkRunTimeout()
{
    // A check that finds no run stops its own timer.
    if (!state_.isExecuting || !state_.currentTask) {
        stopTimeoutCheck();
        return;
    }
    // timingOut_ keeps the next minute's check from starting a second handling while the first
    // still waits for the server.
    if (!state_.startedAt || timingOut_)
        return;
    // The division drops the seconds: 5 min 59 s is 359000 ms and gives 5, so the run goes on; 6
    // min gives 6 and the run is ended.
    const qint64 minutes = state_.startedAt->msecsTo(clock_.now()) / (60 * 1000);
    if (minutes <= kRunnerTimeoutMinutes)
        return;
    printRunnerLine(QStringLiteral("任务执行超时: ") + state_.currentTask->id);
    runDetached(handleTaskTimeout());
}

QCoro::Task<> TaskRunnerService::handleTaskTimeout()
{
    if (!state_.currentTask)
        co_return;
    auto self = shared_from_this();
    timingOut_ = true;
    const QString step = QStringLiteral("超时");
    const bool signedIn = co_await runSignInHolds(step);
    if (!signedIn || !state_.currentTask) {
        timingOut_ = false;
        co_return;
    }
    const ScheduledTask task = *state_.currentTask;
    TaskRunnerState timedOut = nextState();
    timedOut.message = QStringLiteral("任务执行超时: ") + task.title;
    timedOut.step = TaskExecutionStep::timeout;
    // Shown before the server is asked, so the user sees the timeout however long the request
    // takes.
    setRunnerState(std::move(timedOut));
    try {
        const Nullable<Json> sent(runnerFailureResult(QStringLiteral("任务执行超时，系统自动终止")));
        co_await updateTaskStatus(task.id, TaskStatus::timeout, sent);
    } catch (const std::exception& e) {
        // A failed report is just printed, because the run must end anyway; otherwise the runner
        // would stay busy and start nothing more.
        printRunnerLine(QStringLiteral("处理任务超时出错: ") + runnerErrorText(e));
    }
    // Lowered before the runner goes idle, so a run started next has its own timeout noticed.
    timingOut_ = false;
    resetRunnerState();
    co_await refreshTodayTasks(true);
}

QCoro::Task<bool> TaskRunnerService::deleteRunnerTask(QString taskId)
{
    auto self = shared_from_this();
    TaskRunnerState loading = nextState();
    loading.isLoading = true;
    setRunnerState(std::move(loading));
    // The local list changes after the server has agreed; a refused delete leaves the task in
    // place.
    const bool deleted = co_await api_.deleteRunnerTask(taskId);
    if (deleted)
        removeTaskLocally(taskId);
    TaskRunnerState done = nextState();
    done.isLoading = false;
    // Computed for both outcomes: if the deleted task was the earliest, the timer moves on to the
    // next scheduled one, if there is one.
    done.nextTaskTime = earliestScheduledTime(done.tasks);
    setRunnerState(std::move(done));
    co_return deleted;
}

void TaskRunnerService::removeTaskLocally(const QString& taskId)
{
    TaskRunnerState removed = nextState();
    removed.tasks.removeIf([&](const ScheduledTask& task) { return task.id == taskId; });
    removed.nextTaskTime = earliestScheduledTime(removed.tasks);
    setRunnerState(std::move(removed));
}

// Sends the status and shows loading meanwhile, but leaves the local list as it is; callers change
// it through setLocalTaskStatus() or a reload. False stands for a refusal by the server or a
// disposed runner.
QCoro::Task<bool> TaskRunnerService::updateTaskStatus(QString taskId, TaskStatus status, Nullable<Json> result)
{
    if (disposed_)
        co_return false;
    auto self = shared_from_this();
    TaskRunnerState loading = nextState();
    loading.isLoading = true;
    setRunnerState(std::move(loading));
    const bool updated = co_await api_.updateTaskStatus(taskId, status, result);
    // Taken afresh after the wait, so changes made to the state meanwhile are kept.
    TaskRunnerState done = nextState();
    done.isLoading = false;
    setRunnerState(std::move(done));
    co_return updated;
}

void TaskRunnerService::setLocalTaskStatus(const QString& taskId, TaskStatus status)
{
    applyLocalStatus(taskId, status, false);
}

// Publishes a newly computed next time, from which setRunnerState() arms the timer. The controller
// calls this after a cancel that did not go through.
void TaskRunnerService::aimAtNextTask()
{
    TaskRunnerState aimed = nextState();
    aimed.nextTaskTime = earliestScheduledTime(aimed.tasks);
    setRunnerState(std::move(aimed));
}

// Callers leave aimAtNext false while a task is being started or just before a reset that computes
// the next time itself.
void TaskRunnerService::applyLocalStatus(const QString& taskId, TaskStatus status, bool aimAtNext)
{
    TaskRunnerState changed = nextState();
    // The loop goes through the whole list, so entries sharing an id get the same status; an
    // unknown id changes none.
    for (ScheduledTask& task : changed.tasks) {
        if (task.id == taskId)
            task = task.withStatus(status);
    }
    if (aimAtNext)
        changed.nextTaskTime = earliestScheduledTime(changed.tasks);
    setRunnerState(std::move(changed));
}

void TaskRunnerService::dispose()
{
    qDebug().noquote() << "TaskRunnerService dispose";
    // Set before the rest, so a coroutine that resumes later finds state changes refused. state_
    // keeps its last value, and runnerNow() answers with its time instead of asking the clock.
    disposed_ = true;
    nextTaskTimer_.cancel();
    timeoutCheckTimer_.cancel();
    statusRetryTimer_.cancel();
    // setRunnerState() no longer gets as far as calling the hooks; clearing them releases what
    // they captured.
    onTaskStarted_ = nullptr;
    onStateChanged_ = nullptr;
}

} // namespace mofan
