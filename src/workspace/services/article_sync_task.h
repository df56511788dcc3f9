#pragma once
// Launch task: uploads locally edited documents every 5 seconds (the first
// time 5 seconds after the run) until the task is disposed.
#include "core/launch/launch_task.h"
#include "core/launch/periodic_job.h"

#include <memory>

namespace mofan {

class Clock;
class ServiceRegistry;

class ArticleSyncTask : public LaunchTask {
public:
    static constexpr qint64 kIntervalMs = 5000;

    explicit ArticleSyncTask(Clock& clock = Clock::instance());

    QString name() const override { return QStringLiteral("ArticleSyncTask"); }
    QCoro::Task<> run(LaunchContext& context) override;
    QCoro::Task<> dispose() override;

    bool isTimerActive() const { return job_ && job_->isActive(); }
    bool isSyncRunning() const { return job_ && job_->isRunning(); }

private:
    Clock& clock_;
    std::unique_ptr<PeriodicJob> job_;
};

} // namespace mofan
