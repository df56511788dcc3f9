#pragma once
// The knowledge service of the server: the artifacts a studio task's run
// produced. A refusal, or a success without data, throws ServiceError with
// the reply's message ("获取内容失败" without one); a reply that is no list
// of objects throws JsonReadError. Keep the object alive across the call
// (its holder owns it by shared_ptr).
#include "studio_tasks/models/task_records.h"

#include "studio/services/studio_api_client.h"

#include <QList>
#include <QString>

#include <qcoro/qcorotask.h>

namespace mofan {

class KnowledgeApi {
public:
    static constexpr const char* kTasksPath = "/api/v1/ai/knowledge/tasks";

    // In the server's order; the task id is one encoded path segment.
    QCoro::Task<QList<KnowledgeArtifact>> fetchTaskArtifacts(QString taskId);

private:
    StudioApiClient api_;
};

} // namespace mofan
