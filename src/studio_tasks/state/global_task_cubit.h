#pragma once
// The task page's list over the page's one GlobalTaskApi. Held by
// std::shared_ptr; operations keep the holder alive and emit nothing once it
// is closed. Every copy of the state clears the error unless it sets one.
// Of the list reads on their way only the newest one's answer lands (its
// success, failure and end of loading): a refresh overtakes the reads and
// pages before it, so the list always belongs to the last applied query; no
// further page is asked while a read that replaces the list is on its way,
// and a removal while one is on its way asks again in its place. A write
// leaves isLoading to the reads and shows as isWriting; no further page is
// asked while one is on its way.
#include "studio_tasks/state/global_task_list_state.h"

#include "core/state/base_cubit.h"
#include "core/state/request_order.h"

#include <QString>

#include <qcoro/qcorotask.h>

#include <exception>
#include <functional>
#include <memory>

namespace mofan {

class GlobalTaskApi;

class GlobalTaskCubit : public BaseCubit<GlobalTaskListState> {
public:
    explicit GlobalTaskCubit(std::shared_ptr<GlobalTaskApi> service);

    void setLoading(bool loading) override;

    // Refresh asks for page 0 and replaces the items; otherwise the server's
    // last page + 1 is appended. Never fails towards the caller.
    QCoro::Task<> loadTasks(bool refresh = false);
    // Only while more pages exist and nothing loads.
    QCoro::Task<> loadMoreTasks();
    // A new query at page 0 with exactly these filters (an empty search is none), then a refresh.
    QCoro::Task<> applyFilters(Nullable<GlobalTaskStatus> status, Nullable<TaskType> type,
                               Nullable<TaskPriority> priority, Nullable<TaskComplexity> complexity,
                               Nullable<QString> assignedStudioId, Nullable<QString> search,
                               Nullable<bool> isPrimaryModel);
    QCoro::Task<> clearFilters();

    // These three record a failure in the state and then throw it again.
    QCoro::Task<> deleteTask(QString taskId);
    // A success starts a refresh without waiting for it.
    QCoro::Task<> changeTaskStatus(QString taskId, GlobalTaskStatus status);
    QCoro::Task<> startTask(QString taskId);
    // Posts the request and gives the created task. A failure is thrown to
    // the caller, who reports it; the state stays as it is.
    QCoro::Task<GlobalTask> createTask(CreateGlobalTaskRequest request);

    void replaceTask(const GlobalTask& task, const std::function<bool(const GlobalTask&)>& matches);

private:
    // The operation's own failure, kept so that it can be thrown again after
    // safeAsync has recorded it.
    template <class Op>
    static auto keepingFailure(std::shared_ptr<std::exception_ptr> slot, Op op);
    // Runs one write through safeAsync and throws its failure again.
    QCoro::Task<> runWrite(std::function<QCoro::Task<>()> call, std::function<void()> onSuccess,
                           std::function<void(const QString&)> onError);
    void countWrite(int change);

    std::shared_ptr<GlobalTaskApi> service_;
    RequestOrder listOrder_;
    bool listPending_ = false; // the newest list read has not answered yet
    int writesOnTheirWay_ = 0;
};

} // namespace mofan
