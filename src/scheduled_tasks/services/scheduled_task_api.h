#pragma once
// The server's planned-task calls under "/api/v1/ai/", for the signed-in user.
// A task id goes into the path as one percent-encoded segment, so an id can
// never reach another endpoint.
//
// Two families with two failure rules:
// - the runner's calls never throw: every failure gives none or false after
//   its console line;
// - the planned-task store's calls throw an error naming the operation
//   (ServiceError "创建任务失败: <server message>", JsonReadError for a
//   success with malformed data, TransportError when no reply came).
#include "scheduled_tasks/models/scheduled_task.h"

#include "core/result/result.h"
#include "records/maybe.h"

#include <QList>
#include <QString>

#include <qcoro/qcorotask.h>

#include <optional>

namespace mofan {

class ScheduledTaskApi {
public:
    // GET today's tasks; none when the list could not be had (signed out, no
    // reply, a refusal), so a caller can keep what it has. Data that is not a
    // list gives no tasks; elements that are not objects are skipped
    // silently, one that does not read is skipped with
    // "解析任务数据出错: <error>".
    QCoro::Task<std::optional<QList<ScheduledTask>>> fetchTodayTasks() const;
    // GET one task: its status on the server, none on any failure.
    QCoro::Task<Nullable<TaskStatus>> verifyTaskStatus(QString taskId) const;
    // POST {"status", "executionResult"} (null without a result); the reply's
    // success flag.
    QCoro::Task<bool> updateTaskStatus(QString taskId, TaskStatus status, Nullable<Json> result = {}) const;
    // POST an empty object to the delete call; the reply's success flag.
    QCoro::Task<bool> deleteRunnerTask(QString taskId) const;

    // GET a month's tasks ("month" = "yyyy-MM"). None when nobody is signed
    // in (nothing is sent); the failure when the server refused; throws when
    // the data is not a list of readable task objects (one bad element fails
    // the whole month).
    QCoro::Task<std::optional<Result<QList<ScheduledTask>>>> fetchMonthTasks(QString monthKey) const;
    // POST createTaskBody; the server's copy of the new task (with its id).
    QCoro::Task<ScheduledTask> createTask(ScheduledTask task) const;
    // POST updateTaskBody; the server's copy of the task.
    QCoro::Task<ScheduledTask> updateTask(ScheduledTask task) const;
    // POST an empty object to the delete call.
    QCoro::Task<> deleteTask(QString taskId) const;
};

} // namespace mofan
