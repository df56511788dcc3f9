#pragma once
// A job run on a periodic timer of the app clock. A tick while the previous
// run is still going does nothing; an error of a run is logged with logDebug
// as "Error during sync: " and the error, and the next tick tries again.
// Cancelling (or destroying the job) stops the timer; a run already going
// finishes on its own.
#include "core/clock/clock.h"

#include <QString>

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>

namespace mofan {

class PeriodicJob {
public:
    using Job = std::function<QCoro::Task<>()>;

    PeriodicJob(qint64 intervalMs, Job job);
    ~PeriodicJob();
    PeriodicJob(const PeriodicJob&) = delete;
    PeriodicJob& operator=(const PeriodicJob&) = delete;

    // Starts the timer unless it is already active; the first run comes one
    // interval later.
    void start(Clock& clock = Clock::instance());
    void cancel();
    bool isActive() const { return timer_.isActive(); }
    bool isRunning() const;

private:
    struct State;
    static QCoro::Task<> tick(std::shared_ptr<State> state);

    qint64 intervalMs_;
    std::shared_ptr<State> state_;
    TimerHandle timer_;
};

} // namespace mofan
