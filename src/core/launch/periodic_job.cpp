/*
 * Runs an asynchronous job from a clock timer, one run at a time. The job and its running flag
 * live in a shared state, which the timer callback holds weakly and a going run strongly, so the
 * owner may be destroyed in mid-run.
 */
#include "core/launch/periodic_job.h"

#include "core/logging/log.h"
#include "core/logging/log_text.h"
#include "core/state/run_detached.h"

namespace mofan {

struct PeriodicJob::State {
    Job job;
    bool running = false;
};

PeriodicJob::PeriodicJob(qint64 intervalMs, Job job) : intervalMs_(intervalMs), state_(std::make_shared<State>())
{
    state_->job = std::move(job);
}

PeriodicJob::~PeriodicJob() = default;

void PeriodicJob::start(Clock& clock)
{
    if (timer_.isActive())
        return;
    std::weak_ptr<State> weak = state_;
    timer_ = clock.periodic(intervalMs_, [weak] {
        if (auto state = weak.lock())
            runDetached(tick(std::move(state)));
    });
}

void PeriodicJob::cancel()
{
    timer_.cancel();
}

bool PeriodicJob::isRunning() const
{
    return state_->running;
}

QCoro::Task<> PeriodicJob::tick(std::shared_ptr<State> state)
{
    if (state->running)
        co_return;
    state->running = true;
    try {
        co_await state->job();
    } catch (...) {
        logDebug(QStringLiteral("Error during sync: ") + describeException(std::current_exception()));
    }
    // Reached after an error as well; a flag left set would make each later tick return at once.
    state->running = false;
}

} // namespace mofan
