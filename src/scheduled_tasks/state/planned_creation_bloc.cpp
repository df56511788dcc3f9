/*
 * Holds the planned tasks in one state and changes it by events, each time on a fresh copy made in
 * emitChanged, so what other events changed during a wait is kept. Handlers that need the server
 * take a RequestTurn, await the turn before theirs, call the API and then edit the lists from the
 * reply. pendingMonths_ and shownMonth_ live outside the state and tell a finishing load whether
 * its month is still on show. Selecting a task, clearing the error and clearing the cache take no
 * turn and apply at once, even while a request runs.
 */
#include "scheduled_tasks/state/planned_creation_bloc.h"

#include "core/api/service_error.h"

#include <QDebug>

#include <exception>
#include <stdexcept>

namespace mofan {

namespace {

void printStoreLine(const QString& line)
{
    qDebug().noquote() << line;
}

QString printedError(const std::exception& e)
{
    return QString::fromUtf8(e.what());
}

ScheduledTaskList withoutTask(const ScheduledTaskList& tasks, const QString& taskId)
{
    ScheduledTaskList kept;
    for (const Ref<ScheduledTask>& task : tasks)
        if (task->id != taskId)
            kept.append(task);
    return kept;
}

// Built outside the coroutines: GCC 12 can lose values made inside one.
ScheduledTaskList sharedTasks(const QList<ScheduledTask>& tasks)
{
    ScheduledTaskList shared;
    shared.reserve(tasks.size());
    for (const ScheduledTask& task : tasks)
        shared.append(makeRef<ScheduledTask>(task));
    return shared;
}

} // namespace

// One server request's place in the line: it waits for the request sent
// before it, and lets the next one go when it goes, also when its handler
// ends with an error.
class PlannedCreationBloc::RequestTurn {
public:
    // Reads the old end of the line before putting its own signal there. With A, B and C made in
    // that order, B waits for A and C waits for B, so C also runs after A.
    explicit RequestTurn(PlannedCreationBloc& bloc)
        : previous_(bloc.lastRequest_), done_(OneShot<>::resumingFromEventLoop())
    {
        bloc.lastRequest_ = done_;
    }
    // Runs when the handler's coroutine ends, so a turn must be a local that outlives the
    // handler's last server call.
    ~RequestTurn() { done_.complete(); }
    RequestTurn(const RequestTurn&) = delete;
    RequestTurn& operator=(const RequestTurn&) = delete;

    // Completes when every request sent before has finished.
    OneShot<> previous() const { return previous_; }

private:
    OneShot<> previous_;
    OneShot<> done_;
};

PlannedCreationBloc::PlannedCreationBloc(std::function<void()> wakeRunner)
    : Bloc(PlannedCreationState{}), wakeRunner_(std::move(wakeRunner))
{
    // Nothing precedes the first request, so its predecessor counts as finished; without this the
    // first turn would wait forever.
    lastRequest_.complete();
    on<PlannedCreationEventLoadTasksByMonth>(
        [this](const PlannedCreationEventLoadTasksByMonth& e) { return loadTasksByMonth(e); });
    on<PlannedCreationEventCreateTask>([this](const PlannedCreationEventCreateTask& e) { return createTask(e.task); });
    on<PlannedCreationEventUpdateTask>([this](const PlannedCreationEventUpdateTask& e) { return updateTask(e.task); });
    on<PlannedCreationEventRemoveTask>([this](const PlannedCreationEventRemoveTask& e) { return removeTask(e.taskId); });
    on<PlannedCreationEventSelectTask>([this](const PlannedCreationEventSelectTask& e) {
        emitChanged([&e](PlannedCreationState& s) { s.selectedTaskId = e.taskId; });
    });
    on<PlannedCreationEventClearError>([this](const PlannedCreationEventClearError&) {
        emitChanged([](PlannedCreationState& s) {
            s.hasError = false;
            s.errorMessage.reset();
        });
    });
    // pendingMonths_ is left alone, so a load already under way still writes its month into the
    // emptied cache.
    on<PlannedCreationEventClearCache>([this](const PlannedCreationEventClearCache&) {
        emitChanged([](PlannedCreationState& s) {
            s.tasks.clear();
            s.tasksByMonth.clear();
        });
    });
}

void PlannedCreationBloc::emitChanged(const std::function<void(PlannedCreationState&)>& change)
{
    PlannedCreationState next = state();
    change(next);
    next.isLoading = false;
    emit(std::move(next));
}

bool PlannedCreationBloc::shownMonthLoading() const
{
    return pendingMonths_.contains(shownMonth_);
}

QCoro::Task<> PlannedCreationBloc::loadTasksByMonth(PlannedCreationEventLoadTasksByMonth event)
{
    // Keeps the bloc alive until the coroutine ends, since members are used after the waits below.
    auto self = keepAlive();
    const QString monthKey = event.monthKey;
    if (event.forceRefresh.valueOr(false)) {
        if (event.onlyRefreshTasksByMonth.valueOr(false)) {
            // This form only empties the cache entry: it sends no request and leaves shownMonth_
            // as it is. The next load of the month finds an empty list, which counts as not
            // cached, and asks the server.
            emitChanged([&monthKey](PlannedCreationState& s) { s.tasksByMonth.insert(monthKey, {}); });
            co_return;
        }
        emitChanged([&monthKey](PlannedCreationState& s) {
            s.tasks.clear();
            s.tasksByMonth.insert(monthKey, {});
        });
    }

    // Set before the cache check and before any wait, so a load still running for another month
    // learns that it was left, even when this month comes from the cache.
    shownMonth_ = monthKey;
    const ScheduledTaskList cached = state().tasksByMonth.value(monthKey);
    // A month never loaded, one emptied by a refresh and one loaded without tasks all give an
    // empty list here, so all three go on to the server.
    if (!cached.isEmpty()) {
        emitChanged([&cached](PlannedCreationState& s) {
            s.isLoadingTasks = false;
            s.tasks = cached;
        });
        co_return;
    }
    // The pending load serves this request too: shownMonth_ names its month again, so its answer
    // reaches the tasks on show.
    if (pendingMonths_.contains(monthKey)) {
        printStoreLine(QStringLiteral("任务加载已在进行中"));
        emitChanged([](PlannedCreationState& s) { s.isLoadingTasks = true; });
        co_return;
    }

    // Recorded before the first wait, because events handled during that wait consult the list.
    pendingMonths_.append(monthKey);
    emitChanged([](PlannedCreationState& s) { s.isLoadingTasks = true; });
    RequestTurn turn(*this);
    const OneShot<> previous = turn.previous();
    co_await previous;

    std::optional<Result<QList<ScheduledTask>>> outcome;
    QString failure;
    try {
        outcome = co_await api_.fetchMonthTasks(monthKey);
        if (outcome && outcome->isLeft())
            failure = QStringLiteral("加载任务失败: ") + outcome->failure().msg;
    } catch (const std::exception& e) {
        failure = QStringLiteral("加载任务时出错: ") + printedError(e);
    }

    // Removed first, so that stillLoading speaks of other loads only. If 2025-02 is asked for
    // while 2025-01 loads, then at the end of 2025-01 shown is false and 2025-02 is still pending,
    // so stillLoading is true and isLoadingTasks stays set.
    pendingMonths_.removeOne(monthKey);
    const bool shown = monthKey == shownMonth_;
    const bool stillLoading = shownMonthLoading();
    if (!failure.isEmpty()) {
        // A month the user has left keeps its failure to the console.
        if (!shown)
            printStoreLine(QStringLiteral("离开的月份 ") + monthKey + QStringLiteral(" 加载失败: ") + failure);
        emitChanged([&failure, shown, stillLoading](PlannedCreationState& s) {
            s.isLoadingTasks = stillLoading;
            if (!shown)
                return;
            s.hasError = true;
            s.errorMessage = failure;
        });
    } else if (!outcome) {
        // Signed out: nothing was asked, so nothing is cached.
        emitChanged([shown, stillLoading](PlannedCreationState& s) {
            s.isLoadingTasks = stillLoading;
            if (shown)
                s.tasks.clear();
        });
    } else {
        const ScheduledTaskList loaded = sharedTasks(outcome->value());
        emitChanged([&](PlannedCreationState& s) {
            s.isLoadingTasks = stillLoading;
            if (shown)
                s.tasks = loaded;
            s.tasksByMonth.insert(monthKey, loaded);
        });
    }
}

QCoro::Task<> PlannedCreationBloc::createTask(Ref<ScheduledTask> task)
{
    auto self = keepAlive();
    if (!task)
        throw std::invalid_argument("createTask without a task");
    // The turn also protects the cache: a month read on the server before this create but answered
    // after it would overwrite the entry without the new task.
    RequestTurn turn(*this);
    const OneShot<> previous = turn.previous();
    co_await previous;

    QString failure;
    try {
        const ScheduledTask created = co_await api_.createTask(*task);
        addTaskToStore(created);
        // Catches the errors of the wake itself; otherwise the catch below would report a task the
        // server did create as failed.
        notifyRunnerRefresh();
        co_return;
    } catch (const std::exception& e) {
        failure = printedError(e);
    }
    const QString message = QStringLiteral("创建任务失败: ") + failure;
    emitChanged([&message](PlannedCreationState& s) {
        s.hasError = true;
        s.errorMessage = message;
    });
    throw ServiceError(message);
}

QCoro::Task<> PlannedCreationBloc::updateTask(Ref<ScheduledTask> task)
{
    auto self = keepAlive();
    if (!task)
        throw std::invalid_argument("updateTask without a task");
    RequestTurn turn(*this);
    const OneShot<> previous = turn.previous();
    co_await previous;

    QString failure;
    try {
        const ScheduledTask updated = co_await api_.updateTask(*task);
        replaceTaskInStore(updated);
        notifyRunnerRefresh();
        co_return;
    } catch (const std::exception& e) {
        failure = printedError(e);
    }
    printStoreLine(QStringLiteral("更新任务时出错: ") + failure);
    const QString message = QStringLiteral("更新任务失败: ") + failure;
    emitChanged([&message](PlannedCreationState& s) {
        s.hasError = true;
        s.errorMessage = message;
    });
    throw ServiceError(message);
}

QCoro::Task<> PlannedCreationBloc::removeTask(QString taskId)
{
    auto self = keepAlive();
    RequestTurn turn(*this);
    const OneShot<> previous = turn.previous();
    co_await previous;

    QString failure;
    try {
        co_await api_.deleteTask(taskId);
        // Reached only when the delete call did not throw, so a refused delete leaves the task in
        // the lists.
        removeTaskFromStore(taskId);
        notifyRunnerRefresh();
        co_return;
    } catch (const std::exception& e) {
        failure = printedError(e);
    }
    printStoreLine(QStringLiteral("删除任务时出错: ") + failure);
    const QString message = QStringLiteral("删除任务失败: ") + failure;
    emitChanged([&message](PlannedCreationState& s) {
        s.hasError = true;
        s.errorMessage = message;
    });
    throw ServiceError(message);
}

void PlannedCreationBloc::addTaskToStore(const ScheduledTask& task)
{
    const Ref<ScheduledTask> added = makeRef<ScheduledTask>(task);
    const QString monthKey = monthKeyOf(task.scheduledTime);
    emitChanged([&](PlannedCreationState& s) {
        s.tasks.append(added);
        // A month without an entry gets none: a list holding just this task would pass the cache
        // check and stand for the whole month.
        if (s.tasksByMonth.contains(monthKey)) {
            ScheduledTaskList month = s.tasksByMonth.value(monthKey);
            month.append(added);
            s.tasksByMonth.insert(monthKey, month);
        }
    });
}

void PlannedCreationBloc::replaceTaskInStore(const ScheduledTask& task)
{
    const Ref<ScheduledTask> updated = makeRef<ScheduledTask>(task);
    const QString monthKey = monthKeyOf(task.scheduledTime);
    emitChanged([&](PlannedCreationState& s) {
        // Replacing in place keeps the order. A task that is not among those on show is not added
        // to them.
        ScheduledTaskList tasks;
        for (const Ref<ScheduledTask>& old : s.tasks)
            tasks.append(old->id == task.id ? updated : old);
        s.tasks = tasks;

        // The task leaves the month it was planned in and joins its new
        // month when that month is loaded.
        OrderedMap<QString, ScheduledTaskList> months;
        // A task moved from 2025-03 to 2025-04 is dropped from the first list and appended to the
        // second. If 2025-04 has no entry, the loop does not meet it, and the task arrives with
        // that month's load.
        for (const auto& [key, list] : s.tasksByMonth) {
            if (key != monthKey) {
                months.insert(key, withoutTask(list, task.id));
                continue;
            }
            ScheduledTaskList month;
            bool placed = false;
            for (const Ref<ScheduledTask>& old : list) {
                if (old->id == task.id) {
                    month.append(updated);
                    placed = true;
                } else {
                    month.append(old);
                }
            }
            if (!placed)
                month.append(updated);
            months.insert(key, month);
        }
        s.tasksByMonth = months;
    });
}

void PlannedCreationBloc::removeTaskFromStore(const QString& taskId)
{
    emitChanged([&taskId](PlannedCreationState& s) {
        s.tasks = withoutTask(s.tasks, taskId);
        // Goes through all cached months, because the id alone does not tell which of them holds
        // the task.
        OrderedMap<QString, ScheduledTaskList> months;
        for (const auto& [key, list] : s.tasksByMonth)
            months.insert(key, withoutTask(list, taskId));
        s.tasksByMonth = months;
    });
}

void PlannedCreationBloc::notifyRunnerRefresh()
{
    try {
        // An empty function is accepted and means that there is nobody to wake.
        if (wakeRunner_)
            wakeRunner_();
    } catch (const std::exception& e) {
        printStoreLine(QStringLiteral("通知 TaskRunnerController 刷新任务列表失败: ") + printedError(e));
    }
}

} // namespace mofan
