/*
 * Gives the screens one shared object in front of the task runner service: reads take the
 * service's state, and commands are coroutines that wait for the service and turn the outcome into
 * a timed message. Sources must be set before the first instance() call, because a controller
 * takes its service from them once, when it is built. State changes come back through the hooks
 * installed in start() and go out through notifyIfAlive(), which falls silent once disposed_ is
 * set. After a task is run, finished, failed or deleted, the planned-task store is asked to load
 * again. Coroutines hold a shared pointer to the controller, timers and hooks a weak one.
 */
#include "scheduled_tasks/task_runner_controller.h"

#include "core/clock/clock.h"
#include "core/state/run_detached.h"
#include "scheduled_tasks/state/planned_creation_bloc.h"
#include "scheduled_tasks/task_runner_service.h"

#include <QDebug>

#include <exception>

namespace mofan {

namespace {

// The time starts again with a new message: one shown at 0 ms and replaced at 2000 ms leaves the
// second up until 5000 ms.
constexpr qint64 kRunnerMessageMs = 3000;
constexpr qint64 kControllerFirstRefreshMs = 500;

// Returns a reference to a function-local static, so the slot exists whenever it is asked for and
// destroy() can empty it in place.
std::shared_ptr<TaskRunnerController>& currentController()
{
    static std::shared_ptr<TaskRunnerController> controller;
    return controller;
}

// Outlives the single controllers, so a replacement made by instance() reads whatever setSources()
// stored last.
TaskRunnerController::Sources& controllerSources()
{
    static TaskRunnerController::Sources sources;
    return sources;
}

// Holds the controller for the whole refresh.
QCoro::Task<> refreshControllerTasks(std::shared_ptr<TaskRunnerController> controller, bool force)
{
    co_await controller->refreshTaskList(force);
}

} // namespace

void TaskRunnerController::setSources(Sources sources)
{
    // Controllers built later see the new sources; an existing one keeps what it took in its
    // constructor.
    controllerSources() = std::move(sources);
}

std::shared_ptr<TaskRunnerController> TaskRunnerController::instance()
{
    auto& controller = currentController();
    // dispose() leaves the controller in the slot, unlike destroy(), so a disposed one can still
    // be found here and has to be replaced.
    if (!controller || controller->disposed_) {
        controller = std::make_shared<TaskRunnerController>(controllerSources());
        // Kept out of the constructor: weak_from_this() is empty until make_shared has finished,
        // and the hooks would then reach nobody.
        controller->start();
    }
    return controller;
}

// The service is looked up once and kept. The store's lookup is kept as a function and asked at
// each use, so a store replaced meanwhile is found. An unset service function counts as no
// service.
TaskRunnerController::TaskRunnerController(const Sources& sources)
    : service_(sources.service ? sources.service() : nullptr), plannedStore_(sources.plannedStore)
{
}

TaskRunnerController::~TaskRunnerController() = default;

void TaskRunnerController::start()
{
    // Without a service nothing could call back or be refreshed, so neither hooks nor timer are
    // set.
    if (!service_)
        return;
    // Weak, because the controller owns the service and the service stores these hooks: a shared
    // pointer would close a cycle that frees neither.
    std::weak_ptr<TaskRunnerController> weak = weak_from_this();
    service_->setCallbacks(
        [weak](const ScheduledTask& task) {
            if (auto controller = weak.lock())
                controller->announceTaskStart(task);
        },
        [weak](const TaskRunnerState& state) {
            if (auto controller = weak.lock())
                controller->onServiceStateChanged(state);
        });
    // Not forced, so this refresh gives way to one that the service already has under way.
    firstRefreshTimer_ = clock().singleShot(kControllerFirstRefreshMs, [weak] {
        if (auto controller = weak.lock(); controller && !controller->disposed_)
            runDetached(refreshControllerTasks(controller, false));
    });
}

// Timers and month keys follow the service's clock, so both objects agree on the time; the global
// clock stands in when there is no service.
Clock& TaskRunnerController::clock() const
{
    return service_ ? service_->clock() : Clock::instance();
}

void TaskRunnerController::destroy()
{
    qDebug().noquote() << "TaskRunnerController destroy";
    onPanelVisibilityChanged_ = nullptr;
    messageTimer_.cancel();
    firstRefreshTimer_.cancel();
    disposed_ = true;
    // A controller destroyed late must not throw out the successor that instance() has already put
    // in the slot. This step comes last because the reset may release the final owner and delete
    // this object.
    if (currentController().get() == this)
        currentController().reset();
}

// Keeps the panel hook and the slot, unlike destroy(), and does nothing the second time.
// Coroutines already under way run on to their end without notifying anyone.
void TaskRunnerController::dispose()
{
    if (disposed_)
        return;
    messageTimer_.cancel();
    firstRefreshTimer_.cancel();
    disposed_ = true;
}

Subscription TaskRunnerController::listen(std::function<void()> listener)
{
    // The event carries no data: listeners learn that something changed and read the new values
    // through the getters.
    return listeners_.listen([listener = std::move(listener)](const std::monostate&) { listener(); });
}

void TaskRunnerController::notifyIfAlive()
{
    if (!disposed_)
        listeners_.emit(std::monostate{});
}

// Returned by value, so a caller keeps one consistent picture while the service moves on.
TaskRunnerState TaskRunnerController::runnerState() const
{
    return service_ ? service_->state() : TaskRunnerState{};
}

bool TaskRunnerController::isExecuting() const
{
    return service_ && service_->state().isExecuting;
}

void TaskRunnerController::showRunnerMessage(const QString& text)
{
    // Otherwise the older message's timer would clear the new text too early.
    messageTimer_.cancel();
    runnerMessage_ = text;
    runnerMessageVisible_ = true;
    // Listeners run before the timer is set and may dispose this controller, hence the check of
    // disposed_ that follows: a disposed controller must not start a timer.
    notifyIfAlive();
    if (disposed_)
        return;
    std::weak_ptr<TaskRunnerController> weak = weak_from_this();
    messageTimer_ = clock().singleShot(kRunnerMessageMs, [weak] {
        auto controller = weak.lock();
        if (!controller)
            return;
        // Text and flag change together before the one notification, so no listener finds a
        // visible message without text.
        controller->runnerMessage_.reset();
        controller->runnerMessageVisible_ = false;
        controller->notifyIfAlive();
    });
}

void TaskRunnerController::announceTaskStart(const ScheduledTask& task)
{
    showRunnerMessage(QStringLiteral("开始执行任务: ") + task.title);
    notifyIfAlive();
}

// Listeners hear of the state first and of its message second, so a state with text notifies more
// than once. An absent or empty message leaves the one on show and its timer alone.
void TaskRunnerController::onServiceStateChanged(const TaskRunnerState& state)
{
    notifyIfAlive();
    if (state.message && !state.message->isEmpty())
        showRunnerMessage(*state.message);
}

QCoro::Task<> TaskRunnerController::refreshTaskList(bool force)
{
    // Lives in the coroutine's frame, so the controller survives the waits even when its last
    // other owner lets go. The other commands hold themselves the same way.
    auto self = shared_from_this();
    if (force)
        showRunnerMessage(QStringLiteral("正在刷新任务列表..."));
    if (service_)
        co_await service_->refreshTodayTasks(force);
    if (force)
        showRunnerMessage(QStringLiteral("任务列表已更新"));
    notifyIfAlive();
}

// Three stages: end a run under way, find the task by id, hand it to startTask(). The id is taken
// by value because a reference could dangle across the waits.
QCoro::Task<bool> TaskRunnerController::executeTaskNow(QString taskId)
{
    auto self = shared_from_this();
    if (isExecuting()) {
        const bool stopped = co_await stopCurrentTask();
        // stopCurrentTask() has just shown its own failure text; the one here replaces it at once.
        if (!stopped) {
            showRunnerMessage(QStringLiteral("无法停止当前任务，请稍后再试"));
            co_return false;
        }
    }
    // Searched after the stop, not before: a successful stop reloads the list, and a copy found
    // earlier could carry an old status.
    std::optional<ScheduledTask> found;
    // The loop's range is a member of a temporary state; binding to it keeps the whole temporary
    // alive until the loop ends.
    for (const ScheduledTask& task : runnerState().tasks) {
        if (task.id == taskId) {
            found = task;
            break;
        }
    }
    if (!found) {
        showRunnerMessage(QStringLiteral("执行任务时出错: Exception: 找不到指定任务"));
        // The calendar is reloaded for an unknown id too; the failed stop above returns without
        // it.
        refreshPlannedCalendarAfterRun();
        co_return false;
    }
    const ScheduledTask task = *found;
    const bool started = co_await startTask(task);
    refreshPlannedCalendarAfterRun();
    co_return started;
}

// Refuses while another run is under way instead of stopping it, which is left to
// executeTaskNow(). The service checks again itself and also sees a start that is still being
// verified, which isExecuting() does not show.
QCoro::Task<bool> TaskRunnerController::startTask(ScheduledTask task)
{
    auto self = shared_from_this();
    if (isExecuting()) {
        showRunnerMessage(QStringLiteral("当前有任务正在执行，请等待完成后再试"));
        co_return false;
    }
    if (!service_)
        co_return false;
    bool started = false;
    std::optional<QString> failure;
    try {
        started = co_await service_->executeTask(task);
    } catch (const std::exception& e) {
        failure = QString::fromUtf8(e.what());
    }
    if (failure) {
        showRunnerMessage(QStringLiteral("执行任务时出错: ") + *failure);
        co_return false;
    }
    // An exception has already returned with its own text, so this message stands for a plain
    // refusal by the service.
    if (!started)
        showRunnerMessage(QStringLiteral("开始执行任务失败，请稍后再试"));
    co_return started;
}

QCoro::Task<bool> TaskRunnerController::stopCurrentTask()
{
    // A true answer also proves that service_ is set, so it is used unchecked below. With nothing
    // running the result is false and no message appears.
    if (!isExecuting())
        co_return false;
    auto self = shared_from_this();
    const bool cancelled = co_await service_->cancelCurrentTask();
    if (cancelled)
        co_await refreshTaskList(true);
    else
        showRunnerMessage(QStringLiteral("停止任务失败，请稍后再试"));
    co_return cancelled;
}

// The running task goes through stopCurrentTask(); for another one the server is asked to set the
// status to cancelled, provided today's list still has it as scheduled.
QCoro::Task<bool> TaskRunnerController::cancelTask(QString taskId)
{
    auto self = shared_from_this();
    if (runsTask(taskId)) {
        const bool stopped = co_await stopCurrentTask();
        co_return stopped;
    }
    bool cancelled = false;
    std::optional<QString> failure;
    try {
        // A copy, so the title is still valid after the waits, when the list may have been
        // replaced.
        const std::optional<ScheduledTask> found = todayTaskOf(taskId);
        if (!found) {
            // Gone from today's list meanwhile: nothing to tell.
        } else if (found->status != TaskStatus::scheduled) {
            showRunnerMessage(QStringLiteral("只有待执行的任务可以取消"));
        } else {
            const QString title = found->title;
            // Stays false without a service, so that case ends in the same message as a refusal by
            // the server.
            bool updated = false;
            if (service_)
                updated = co_await service_->updateTaskStatus(taskId, TaskStatus::cancelled);
            if (!updated) {
                showRunnerMessage(QStringLiteral("取消任务失败，请稍后再试"));
                // The refused task keeps its status in the local list, so the service computes the
                // earliest scheduled time again and aims its timer at it.
                if (service_)
                    service_->aimAtNextTask();
            } else {
                showRunnerMessage(QStringLiteral("已取消任务: ") + title);
                co_await refreshTaskList(true);
                cancelled = true;
            }
        }
    } catch (const std::exception& e) {
        failure = QString::fromUtf8(e.what());
    }
    if (failure) {
        showRunnerMessage(QStringLiteral("取消任务时出错: ") + *failure);
        if (service_)
            service_->aimAtNextTask();
        cancelled = false;
    }
    refreshPlannedCalendarAfterRun();
    co_return cancelled;
}

// The server is asked for tasks found in today's list; an id that is not there ends in false
// without a message.
QCoro::Task<bool> TaskRunnerController::deleteTask(QString taskId)
{
    auto self = shared_from_this();
    if (runsTask(taskId)) {
        showRunnerMessage(QStringLiteral("正在执行的任务不能删除"));
        co_return false;
    }
    bool deleted = false;
    std::optional<QString> failure;
    try {
        const std::optional<ScheduledTask> found = todayTaskOf(taskId);
        if (found) {
            const QString title = found->title;
            bool removed = false;
            if (service_)
                removed = co_await service_->deleteRunnerTask(taskId);
            if (!removed) {
                showRunnerMessage(QStringLiteral("删除任务失败"));
            } else {
                showRunnerMessage(QStringLiteral("已删除任务: ") + title);
                co_await refreshTaskList(true);
                // Comes after the server has accepted the delete, so a refused one leaves the
                // preview up.
                if (isPreviewed(taskId))
                    clearPreviewTask();
                deleted = true;
            }
        }
    } catch (const std::exception& e) {
        failure = QString::fromUtf8(e.what());
    }
    if (failure) {
        qDebug().noquote() << QStringLiteral("删除任务出错: ") + *failure;
        showRunnerMessage(QStringLiteral("删除任务时发生错误: ") + *failure);
        deleted = false;
    }
    // Reached after success and failure alike, but not after the refusal of the running task
    // above.
    refreshPlannedCalendarAfterRun();
    co_return deleted;
}

bool TaskRunnerController::runsTask(const QString& taskId) const
{
    // One copy answers all three tests, so they cannot mix two states of the runner.
    const TaskRunnerState state = runnerState();
    return state.isExecuting && state.currentTask && state.currentTask->id == taskId;
}

// The result is a copy because the state searched here is gone when the function returns.
std::optional<ScheduledTask> TaskRunnerController::todayTaskOf(const QString& taskId) const
{
    for (const ScheduledTask& task : runnerState().tasks)
        if (task.id == taskId)
            return task;
    return std::nullopt;
}

QCoro::Task<> TaskRunnerController::finishTaskWithResult(Json result)
{
    if (!service_ || !service_->state().currentTask)
        co_return;
    auto self = shared_from_this();
    // Copied before the wait: completing the run resets the service's state and currentTask with
    // it, while the title is needed afterwards.
    const ScheduledTask finished = *service_->state().currentTask;
    co_await service_->completeCurrentTask(result);
    showRunnerMessage(QStringLiteral("成功完成任务: ") + finished.title);
    refreshPlannedCalendarAfterRun();
    notifyIfAlive();
}

QCoro::Task<> TaskRunnerController::failTaskWithError(QString errorText)
{
    if (!service_ || !service_->state().currentTask)
        co_return;
    auto self = shared_from_this();
    try {
        co_await service_->failCurrentTask(errorText);
    } catch (const std::exception& e) {
        // The runner already shows the failure; the user still gets the message below.
        qDebug().noquote() << QStringLiteral("处理任务执行失败时出错: ") + QString::fromUtf8(e.what());
    }
    // Shown after the wait, so it replaces messages that the service's state changes brought up
    // meanwhile.
    showRunnerMessage(QStringLiteral("任务执行失败: ") + errorText);
    refreshPlannedCalendarAfterRun();
}

// With 09:00 completed, 10:30 scheduled and 10:00 scheduled the result is the 10:00 task: the
// first is skipped, the second taken and then replaced. The strict comparison keeps the earlier
// list entry when two times are equal.
std::optional<ScheduledTask> TaskRunnerController::nextScheduledTask() const
{
    std::optional<ScheduledTask> next;
    for (const ScheduledTask& task : runnerState().tasks) {
        if (task.status == TaskStatus::scheduled && (!next || task.scheduledTime < next->scheduledTime))
            next = task;
    }
    return next;
}

int TaskRunnerController::scheduledTaskCount() const
{
    int count = 0;
    for (const ScheduledTask& task : runnerState().tasks)
        count += task.status == TaskStatus::scheduled ? 1 : 0;
    return count;
}

QString TaskRunnerController::statusTextOf(const ScheduledTask& task) const
{
    const TaskRunnerState state = runnerState();
    // The run comes before the task's own status: the caller's copy may still say scheduled while
    // the service is already executing it.
    if (state.isExecuting && state.currentTask && state.currentTask->id == task.id)
        return QStringLiteral("执行中");
    switch (task.status) {
    case TaskStatus::scheduled:
        return QStringLiteral("待执行");
    case TaskStatus::inProgress:
        return QStringLiteral("执行中");
    case TaskStatus::completed:
        return QStringLiteral("已完成");
    case TaskStatus::failed:
        return QStringLiteral("失败");
    case TaskStatus::paused:
        return QStringLiteral("已暂停");
    case TaskStatus::timeout:
        return QStringLiteral("已超时");
    case TaskStatus::cancelled:
        return QStringLiteral("已取消");
    }
    // Placed after the switch instead of in a default case, so a compiler can warn about a new
    // status without a case.
    return QString();
}

void TaskRunnerController::setExecutionStep(TaskExecutionStep step, int progress)
{
    if (service_)
        service_->setExecutionStep(step, progress);
}

void TaskRunnerController::tellPanel(bool visible)
{
    // Calls a copy, since the hook may replace or clear the stored function, for instance through
    // destroy(), while it is still running.
    if (const auto hook = onPanelVisibilityChanged_)
        hook(visible);
}

void TaskRunnerController::showPanel()
{
    if (panelVisible_)
        return;
    // Set before anyone is told, so listeners and hook read the new value.
    panelVisible_ = true;
    notifyIfAlive();
    tellPanel(true);
}

void TaskRunnerController::hidePanel()
{
    if (!panelVisible_)
        return;
    panelVisible_ = false;
    notifyIfAlive();
    tellPanel(false);
}

void TaskRunnerController::togglePanel()
{
    panelVisible_ = !panelVisible_;
    notifyIfAlive();
    // Read again after the listeners have run: if one of them changed the panel, the hook gets the
    // value that holds now.
    tellPanel(panelVisible_);
}

void TaskRunnerController::setOnPanelVisibilityChanged(std::function<void(bool)> hook)
{
    onPanelVisibilityChanged_ = std::move(hook);
}

void TaskRunnerController::previewTask(const ScheduledTask& task)
{
    const TaskRunnerState state = runnerState();
    // The refusal leaves an earlier preview as it was.
    if (state.isExecuting && state.currentTask && state.currentTask->id == task.id) {
        showRunnerMessage(QStringLiteral("该任务正在执行中，无法预览"));
        return;
    }
    previewedTask_ = task;
    notifyIfAlive();
}

bool TaskRunnerController::isPreviewed(const QString& taskId) const
{
    return previewedTask_ && previewedTask_->id == taskId;
}

void TaskRunnerController::clearPreviewTask()
{
    previewedTask_.reset();
    notifyIfAlive();
}

// No store, or a store with no month on show, counts as the current month. Otherwise the keys are
// compared: "2025-03" on show is current during March 2025 and no longer on 1 April.
bool TaskRunnerController::isShowingCurrentMonth() const
{
    const auto store = plannedStore_ ? plannedStore_() : nullptr;
    if (!store || store->shownMonth().isEmpty())
        return true;
    return store->shownMonth() == monthKeyOf(clock().now());
}

void TaskRunnerController::refreshPlannedCalendarAfterRun()
{
    // A destroyed controller belongs to an earlier run, not to this store.
    if (disposed_)
        return;
    const auto store = plannedStore_ ? plannedStore_() : nullptr;
    if (!store)
        return;
    const QString current = monthKeyOf(clock().now());
    // A false answer also proves that the store has a non-empty month on show, which the branch
    // below relies on.
    if (isShowingCurrentMonth()) {
        store->add(PlannedCreationEventLoadTasksByMonth{current, Nullable<bool>(true), {}});
        return;
    }
    // Another month on show: the run's month is only dropped from the cache,
    // and the month on show is loaded again, so the calendar and its side
    // list go on showing one month.
    const QString shown = store->shownMonth();
    // With "2025-03" current and "2025-05" on show, this event empties the March entry without
    // loading it, and the next one empties and loads May.
    store->add(PlannedCreationEventLoadTasksByMonth{current, Nullable<bool>(true), Nullable<bool>(true)});
    store->add(PlannedCreationEventLoadTasksByMonth{shown, Nullable<bool>(true), {}});
}

} // namespace mofan
