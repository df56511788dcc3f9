#include "clock.h"

#include "core/clock/system_clock.h"

#include <coroutine>
#include <utility>

namespace mofan {

namespace {

std::shared_ptr<Clock>& processClock()
{
    static std::shared_ptr<Clock> clock;
    return clock;
}

struct DelayAwaiter {
    Clock& clock;
    qint64 ms;
    TimerHandle timer;

    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> waiting)
    {
        timer = clock.singleShot(ms, [waiting] { waiting.resume(); });
    }
    void await_resume() const noexcept {}
};

} // namespace

QDateTime Clock::now() const { return QDateTime::fromMSecsSinceEpoch(nowMs()); }

QCoro::Task<> Clock::delay(qint64 ms)
{
    // Named first: GCC 12 destroys a braced temporary awaited in place twice.
    DelayAwaiter awaiter{*this, ms, {}};
    co_await std::move(awaiter);
}

Clock& Clock::instance() { return *sharedInstance(); }

std::shared_ptr<Clock> Clock::sharedInstance()
{
    auto& clock = processClock();
    if (!clock)
        clock = std::make_shared<SystemClock>();
    return clock;
}

void Clock::setInstance(std::shared_ptr<Clock> clock) { processClock() = std::move(clock); }

} // namespace mofan
