#pragma once
// The studio task interface of the server. Every failure throws ServiceError
// whose message is the operation's fixed text, ": " and the printed inner
// error ("删除全局任务失败: Exception: 任务不存在"). Task ids go into paths as
// one encoded segment. A call uses the object after its awaits: keep the
// service alive (the task list holder owns it by shared_ptr).
#include "studio_tasks/models/task_records.h"

#include "studio/services/studio_api_client.h"

#include <QString>

#include <qcoro/qcorotask.h>

namespace mofan {

class GlobalTaskApi {
public:
    static constexpr const char* kTasksPath = "/api/v1/ai/global-tasks/tasks";

    // Parameters in the order page, page_size, status, type, priority,
    // complexity, assigned_studio_id, search, is_primary_model; unset ones
    // and an empty search left out.
    QCoro::Task<GlobalTaskPage> fetchTaskPage(GlobalTaskQuery query);
    QCoro::Task<GlobalTask> fetchTask(QString taskId);
    QCoro::Task<GlobalTask> createTask(CreateGlobalTaskRequest request);
    QCoro::Task<> deleteTask(QString taskId);
    QCoro::Task<> changeTaskStatus(QString taskId, GlobalTaskStatus status);
    QCoro::Task<> startTask(QString taskId);

private:
    StudioApiClient api_;
};

} // namespace mofan
