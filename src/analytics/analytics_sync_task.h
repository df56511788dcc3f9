#pragma once
// Launch task: reports the analytics once at once and then every hour until
// the task is disposed; an hourly tick is skipped while the previous one runs.
// Disposing it also stops a sync under way before its next account or report.
#include "analytics/runners/task_runner.h"
#include "core/clock/clock.h"
#include "core/launch/launch_task.h"
#include "core/launch/periodic_job.h"

#include <functional>
#include <memory>

namespace mofan {

class AnalyticsSyncTask : public LaunchTask {
public:
    static constexpr qint64 kIntervalMs = 60 * 60 * 1000;
    using Sync = std::function<QCoro::Task<>()>;

    // By default the sync is syncAllData with the cookie store and this
    // task's stop.
    explicit AnalyticsSyncTask(Clock& clock = Clock::instance(), Sync sync = {},
                               std::shared_ptr<CookieStore> cookies = {});

    QString name() const override { return QStringLiteral("AnalyticsSyncTask"); }
    QCoro::Task<> run(LaunchContext& context) override;
    QCoro::Task<> dispose() override;

    bool isTimerActive() const { return job_ && job_->isActive(); }
    std::shared_ptr<const AnalyticsSyncStop> stop() const { return stop_; }

private:
    Clock& clock_;
    std::shared_ptr<AnalyticsSyncStop> stop_ = std::make_shared<AnalyticsSyncStop>();
    Sync sync_;
    std::unique_ptr<PeriodicJob> job_;
};

} // namespace mofan
