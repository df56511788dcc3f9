/*
 * Fetches the artifacts of one task's run in a single request and leaves reading the list to
 * knowledgeArtifactsFromJson.
 */
#include "studio_tasks/services/knowledge_api.h"

#include "studio_tasks/models/artifact_data.h"

#include "core/api/path_segment.h"

#include <optional>

namespace mofan {

QCoro::Task<QList<KnowledgeArtifact>> KnowledgeApi::fetchTaskArtifacts(QString taskId)
{
    const QString path = QString::fromLatin1(kTasksPath) + QLatin1Char('/') + encodePathSegment(taskId)
                         + QStringLiteral("/artifacts");
    auto call = api_.call("GET", path, std::nullopt, Json(), QStringLiteral("获取内容失败"), true);
    // No try block here: errors reach the caller unchanged, unlike the wrapped ones of
    // GlobalTaskApi.
    const Json data = co_await std::move(call);
    QList<KnowledgeArtifact> artifacts = knowledgeArtifactsFromJson(data);
    co_return artifacts;
}

} // namespace mofan
