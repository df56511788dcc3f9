#pragma once
// The one source of time: the current time, single-shot and periodic timers,
// and delays for coroutines. Code takes a Clock (or uses Clock::instance())
// instead of QTimer/QDateTime directly, so tests can run it on a FakeClock and
// move time forward by hand.
//
// Timers run on the thread that owns the clock's event loop (the GUI thread).
#include <QDateTime>
#include <QtGlobal>

#include <QCoro/QCoroTask>

#include <functional>
#include <memory>

#include "core/clock/timer_handle.h"

namespace mofan {

class Clock {
public:
    virtual ~Clock() = default;

    // Milliseconds since 1970-01-01T00:00:00Z.
    virtual qint64 nowMs() const = 0;
    // The current local time.
    QDateTime now() const;

    // Calls fn once after ms milliseconds. The timer stops when the handle dies.
    [[nodiscard]] virtual TimerHandle singleShot(qint64 ms, std::function<void()> fn) = 0;
    // Calls fn every ms milliseconds until the handle dies or is cancelled.
    [[nodiscard]] virtual TimerHandle periodic(qint64 ms, std::function<void()> fn) = 0;

    // Completes after ms milliseconds: `co_await clock.delay(3000);`.
    // The clock must outlive the delay.
    QCoro::Task<> delay(qint64 ms);

    // The process-wide clock, a SystemClock unless a test installed another.
    static Clock& instance();
    static std::shared_ptr<Clock> sharedInstance();
    // Installs the process-wide clock; nullptr goes back to the system clock.
    static void setInstance(std::shared_ptr<Clock> clock);
};

// Milliseconds from `time` to `now`; 0 for a time ahead of `now`, so a server
// clock running ahead reads as just now, never as a negative age.
qint64 elapsedMsSince(const QDateTime& time, const QDateTime& now);

} // namespace mofan
