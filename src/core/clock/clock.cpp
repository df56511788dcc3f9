/*
 * Holds the process-wide clock and builds the current time and coroutine delays on nowMs and
 * singleShot, so a delay follows whichever clock it is called on.
 */
#include "core/clock/clock.h"

#include "core/clock/system_clock.h"
#include "records/one_shot.h"

#include <algorithm>

namespace mofan {

namespace {

std::shared_ptr<Clock>& processClock()
{
    static std::shared_ptr<Clock> clock;
    return clock;
}

} // namespace

QDateTime Clock::now() const { return QDateTime::fromMSecsSinceEpoch(nowMs()); }

qint64 elapsedMsSince(const QDateTime& time, const QDateTime& now)
{
    return std::max<qint64>(0, now.toMSecsSinceEpoch() - time.toMSecsSinceEpoch());
}

QCoro::Task<> Clock::delay(qint64 ms)
{
    OneShot<> elapsed;
    // The handle has to stay in this frame until the await ends: its destructor would cancel the
    // timer and the delay would never complete.
    const TimerHandle timer = singleShot(ms, [elapsed]() mutable { elapsed.complete(); });
    co_await elapsed;
}

// The reference owns nothing; hold sharedInstance() instead to keep a clock across a setInstance.
Clock& Clock::instance() { return *sharedInstance(); }

std::shared_ptr<Clock> Clock::sharedInstance()
{
    auto& clock = processClock();
    // Also true after setInstance(nullptr), which is how the system clock comes back.
    if (!clock)
        clock = std::make_shared<SystemClock>();
    return clock;
}

void Clock::setInstance(std::shared_ptr<Clock> clock) { processClock() = std::move(clock); }

} // namespace mofan
