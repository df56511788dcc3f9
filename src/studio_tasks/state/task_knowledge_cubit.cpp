#include "studio_tasks/state/task_knowledge_cubit.h"

#include "studio_tasks/models/artifact_data.h"
#include "studio_tasks/services/knowledge_api.h"

#include "core/clock/clock.h"

namespace mofan {

TaskKnowledgeCubit::TaskKnowledgeCubit() : TaskKnowledgeCubit(std::make_shared<KnowledgeApi>())
{
}

TaskKnowledgeCubit::TaskKnowledgeCubit(std::shared_ptr<KnowledgeApi> api)
    : BaseCubit(TaskKnowledgeState{}), api_(std::move(api))
{
}

QCoro::Task<> TaskKnowledgeCubit::loadForTask(QString taskId)
{
    auto self = keepAlive();
    TaskKnowledgeState next = state();
    next.taskId = taskId;
    next.errorMessage = {};
    emit(std::move(next));
    auto load = loadTaskKnowledge();
    co_await std::move(load);
}

QCoro::Task<> TaskKnowledgeCubit::loadTaskKnowledge()
{
    auto self = keepAlive();
    if (!state().taskId)
        co_return;
    const QString taskId = *state().taskId;
    auto api = api_;
    // Named before the await: GCC 12 destroys an awaited call's lambda arguments twice.
    auto fetch = [api, taskId]() -> QCoro::Task<QList<KnowledgeArtifact>> {
        co_return co_await api->fetchTaskArtifacts(taskId);
    };
    auto store = [this](const QList<KnowledgeArtifact>& artifacts) {
        TaskKnowledgeState next = state();
        next.artifacts = newestFirst(artifacts);
        next.lastUpdated = Clock::instance().now();
        next.errorMessage = {};
        emit(std::move(next));
    };
    auto run = safeAsync(fetch, store);
    co_await std::move(run);
}

} // namespace mofan
