/*
 * Keeps one periodic job that uploads local edits. The job is built at the first run and survives
 * dispose, which only cancels it, so a later run starts the same job again.
 */
#include "workspace/services/article_sync_task.h"

#include "core/database/database_manager.h"
#include "core/launch/launch_context.h"
#include "core/registry/service_registry.h"
#include "workspace/services/article_sync.h"

namespace mofan {

ArticleSyncTask::ArticleSyncTask(Clock& clock) : clock_(clock) {}

QCoro::Task<> ArticleSyncTask::run(LaunchContext& context)
{
    if (!job_) {
        ServiceRegistry* registry = context.registry;
        // This lambda is no coroutine: it passes on the sync's own task, so its capture is not
        // read after a suspension.
        job_ = std::make_unique<PeriodicJob>(kIntervalMs, [registry]() -> QCoro::Task<> {
            return syncLocalDocuments(registry->get<DatabaseManager>());
        });
    }
    job_->start(clock_);
    co_return;
}

QCoro::Task<> ArticleSyncTask::dispose()
{
    if (job_)
        job_->cancel();
    co_return;
}

} // namespace mofan
