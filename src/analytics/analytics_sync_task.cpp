#include "analytics/analytics_sync_task.h"

#include "analytics/sync_all_data.h"
#include "core/state/run_detached.h"

namespace mofan {

AnalyticsSyncTask::AnalyticsSyncTask(Clock& clock, Sync sync)
    : clock_(clock), sync_(sync ? std::move(sync) : Sync([] { return syncAllData(); }))
{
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
    if (job_)
        job_->cancel();
    co_return;
}

} // namespace mofan
