/*
 * Loads one task's artifacts into the state, with request tickets deciding which answer may land.
 * loadForTask stores the task id and then runs loadTaskKnowledge, which reads the id back from the
 * state, so a retry needs no argument. An answer that is overtaken or arrives after closing is
 * dropped without touching the state.
 */
#include "studio_tasks/state/task_knowledge_cubit.h"

#include "studio_tasks/models/artifact_data.h"
#include "studio_tasks/services/knowledge_api.h"

#include "core/clock/clock.h"
#include "core/state/awaited_outcome.h"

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
    // Copied because another loadForTask may change the id while this load waits.
    const QString taskId = *state().taskId;
    // Taken before the await, which makes any load still waiting stale from here on.
    const RequestOrder::Ticket ticket = loadOrder_.take();
    if (!isClosed()) {
        setLoading(true);
        clearError();
    }
    auto api = api_;
    auto fetch = awaitOutcome(api->fetchTaskArtifacts(taskId));
    const AwaitedOutcome<QList<KnowledgeArtifact>> outcome = co_await std::move(fetch);
    // A refresh asked later owns the artifacts, the error and the loading flag.
    if (isClosed() || !loadOrder_.isLatest(ticket))
        co_return;
    if (outcome.value) {
        TaskKnowledgeState next = state();
        next.artifacts = newestFirst(*outcome.value);
        next.lastUpdated = Clock::instance().now();
        next.errorMessage = {};
        emit(std::move(next));
    } else {
        setError(outcome.error);
    }
    setLoading(false);
}

} // namespace mofan
