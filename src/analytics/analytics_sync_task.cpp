/*
 * Drives one sync function in two ways: run() starts a periodic job with it and also launches it
 * once directly, while dispose() marks the shared stop and cancels the job.
 */
#include "analytics/analytics_sync_task.h"

#include "analytics/sync_all_data.h"
#include "core/state/run_detached.h"

namespace mofan {

AnalyticsSyncTask::AnalyticsSyncTask(Clock& clock, Sync sync, std::shared_ptr<CookieStore> cookies)
    : clock_(clock), sync_(std::move(sync))
{
    if (!sync_) {
        // Sharing stop_ with the context lets dispose() reach a sync that has already started.
        AnalyticsRunnerContext context {std::move(cookies), &clock_, stop_};
        sync_ = [context] { return syncAllData(context); };
    }
}

QCoro::Task<> AnalyticsSyncTask::run(LaunchContext&)
{
    if (!job_)
        job_ = std::make_unique<PeriodicJob>(kIntervalMs, sync_);
    job_->start(clock_);
    // The first report runs now, apart from the hourly ticks.
    runDetached(sync_());
    co_return;
}

QCoro::Task<> AnalyticsSyncTask::dispose()
{
    stop_->disposed = true;
    if (job_)
        job_->cancel();
    co_return;
}

} // namespace mofan
