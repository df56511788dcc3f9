#pragma once
// Launch task: reports the analytics once at once and then every hour until
// the task is disposed; an hourly tick is skipped while the previous one runs.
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

    // By default the sync is syncAllData.
    explicit AnalyticsSyncTask(Clock& clock = Clock::instance(), Sync sync = {});

    QString name() const override { return QStringLiteral("AnalyticsSyncTask"); }
    QCoro::Task<> run(LaunchContext& context) override;
    QCoro::Task<> dispose() override;

    bool isTimerActive() const { return job_ && job_->isActive(); }

private:
    Clock& clock_;
    Sync sync_;
    std::unique_ptr<PeriodicJob> job_;
};

} // namespace mofan
