#include "studio_tasks/state/global_task_cubit.h"

#include "studio_tasks/services/global_task_api.h"

#include "core/state/awaited_outcome.h"
#include "core/state/run_detached.h"

#include <exception>
#include <optional>

namespace mofan {

// Every task is named before it is awaited: GCC 12 destroys the temporaries
// of an awaited call's arguments twice (here the lambdas and their captures).

GlobalTaskCubit::GlobalTaskCubit(std::shared_ptr<GlobalTaskApi> service)
    : BaseCubit(GlobalTaskListState{}), service_(std::move(service))
{
}

void GlobalTaskCubit::setLoading(bool loading)
{
    if (isClosed())
        return;
    GlobalTaskListState next = state();
    next.isLoading = loading;
    next.errorMessage = {};
    emit(std::move(next));
}

QCoro::Task<> GlobalTaskCubit::loadTasks(bool refresh)
{
    auto self = keepAlive();
    // A page continues the list as it stands: none is asked while a read
    // that replaces the list is on its way.
    if (!refresh && listPending_)
        co_return;
    const GlobalTaskListState before = state();
    const GlobalTaskQuery query = before.query.valueOr(GlobalTaskQuery{}).atPage(refresh ? 0 : before.page + 1);
    const RequestOrder::Ticket ticket = listOrder_.take();
    listPending_ = true;
    if (!isClosed())
        setLoading(true);
    auto service = service_;
    auto fetch = awaitOutcome(service->fetchTaskPage(query));
    const AwaitedOutcome<GlobalTaskPage> outcome = co_await std::move(fetch);
    // A later read owns the list, its loading flag and its errors.
    if (isClosed() || !listOrder_.isLatest(ticket))
        co_return;
    listPending_ = false;
    const std::optional<GlobalTaskPage>& reply = outcome.value;
    if (!reply) {
        // The failure as it came, then the list's wording of it, each shown in turn.
        setError(outcome.error);
        setError(QStringLiteral("网络错误：") + outcome.error);
        setLoading(false);
        co_return;
    }
    GlobalTaskListState next = state();
    // A further page goes after the list as it is now, with what polls and
    // removals changed meanwhile.
    next.items = refresh ? reply->tasks : next.items + reply->tasks;
    next.page = reply->page;
    next.pageSize = reply->pageSize;
    next.totalCount = reply->totalCount;
    next.hasMore = reply->hasMore;
    next.statusCounts = reply->statusCounts;
    next.query = query;
    next.isLoading = false;
    next.isLoadingMore = false;
    next.errorMessage = {};
    emit(std::move(next));
}

QCoro::Task<> GlobalTaskCubit::loadMoreTasks()
{
    auto self = keepAlive();
    if (!state().hasMore || state().isLoading || state().isLoadingMore || state().isWriting)
        co_return;
    auto load = loadTasks(false);
    co_await std::move(load);
}

QCoro::Task<> GlobalTaskCubit::applyFilters(Nullable<GlobalTaskStatus> status, Nullable<TaskType> type,
                                            Nullable<TaskPriority> priority, Nullable<TaskComplexity> complexity,
                                            Nullable<QString> assignedStudioId, Nullable<QString> search,
                                            Nullable<bool> isPrimaryModel)
{
    auto self = keepAlive();
    GlobalTaskQuery query;
    query.status = status;
    query.type = type;
    query.priority = priority;
    query.complexity = complexity;
    query.assignedStudioId = assignedStudioId;
    if (search && !search->isEmpty())
        query.search = search;
    query.isPrimaryModel = isPrimaryModel;
    if (!isClosed()) {
        GlobalTaskListState next = state();
        next.query = query;
        next.errorMessage = {};
        emit(std::move(next));
    }
    auto load = loadTasks(true);
    co_await std::move(load);
}

QCoro::Task<> GlobalTaskCubit::clearFilters()
{
    auto self = keepAlive();
    if (!isClosed()) {
        GlobalTaskListState next = state();
        next.query = GlobalTaskQuery{};
        next.errorMessage = {};
        emit(std::move(next));
    }
    auto load = loadTasks(true);
    co_await std::move(load);
}

// Not in an unnamed namespace: GCC warns of a coroutine frame holding a type without linkage.
template <class Op>
auto GlobalTaskCubit::keepingFailure(std::shared_ptr<std::exception_ptr> slot, Op op)
{
    return [slot, op]() -> QCoro::Task<> {
        try {
            auto call = op();
            co_await std::move(call);
        } catch (...) {
            *slot = std::current_exception();
            throw;
        }
    };
}

void GlobalTaskCubit::countWrite(int change)
{
    writesOnTheirWay_ += change;
    if (isClosed())
        return;
    GlobalTaskListState next = state();
    next.isWriting = writesOnTheirWay_ > 0;
    next.errorMessage = {};
    emit(std::move(next));
}

// Without safeAsync's loading flag: that one is the list read's, and a write
// that turned it off would end the loading of a read still on its way.
QCoro::Task<> GlobalTaskCubit::runWrite(std::function<QCoro::Task<>()> call, std::function<void()> onSuccess,
                                        std::function<void(const QString&)> onError)
{
    auto self = keepAlive();
    auto failure = std::make_shared<std::exception_ptr>();
    countWrite(1);
    auto run = safeAsync(keepingFailure(failure, std::move(call)), std::move(onSuccess), std::move(onError), false);
    co_await std::move(run);
    countWrite(-1);
    if (*failure)
        std::rethrow_exception(*failure);
}

QCoro::Task<> GlobalTaskCubit::deleteTask(QString taskId)
{
    auto self = keepAlive();
    auto service = service_;
    auto run = runWrite(
        [service, taskId] { return service->deleteTask(taskId); },
        [this, taskId] {
            GlobalTaskListState next = state();
            const auto before = next.items.size();
            next.items.removeIf([&taskId](const GlobalTask& task) { return task.id == taskId; });
            next.totalCount += next.items.size() - before;
            next.errorMessage = {};
            emit(std::move(next));
            // A read asked before the removal would bring the task back: a
            // refresh in its place overtakes it.
            if (listPending_)
                runDetached(loadTasks(true));
        },
        [this](const QString& error) {
            if (!isClosed())
                setError(QStringLiteral("删除任务时发生错误：") + error);
        });
    co_await std::move(run);
}

QCoro::Task<> GlobalTaskCubit::changeTaskStatus(QString taskId, GlobalTaskStatus status)
{
    auto self = keepAlive();
    auto service = service_;
    auto run = runWrite([service, taskId, status] { return service->changeTaskStatus(taskId, status); },
                        [this] { runDetached(loadTasks(true)); },
                        [this](const QString& error) {
                            if (!isClosed())
                                setError(QStringLiteral("更新任务状态时发生错误：") + error);
                        });
    co_await std::move(run);
}

QCoro::Task<> GlobalTaskCubit::startTask(QString taskId)
{
    auto self = keepAlive();
    auto service = service_;
    auto run = runWrite([service, taskId] { return service->startTask(taskId); },
                        [this] { runDetached(loadTasks(true)); }, nullptr);
    co_await std::move(run);
}

QCoro::Task<GlobalTask> GlobalTaskCubit::createTask(CreateGlobalTaskRequest request)
{
    auto self = keepAlive();
    auto service = service_;
    auto call = service->createTask(std::move(request));
    GlobalTask created = co_await std::move(call);
    co_return created;
}

void GlobalTaskCubit::replaceTask(const GlobalTask& task, const std::function<bool(const GlobalTask&)>& matches)
{
    if (isClosed())
        return;
    GlobalTaskListState next = state();
    for (GlobalTask& item : next.items)
        if (matches(item))
            item = task;
    next.errorMessage = {};
    emit(std::move(next));
}

} // namespace mofan
