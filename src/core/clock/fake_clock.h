#pragma once
// A clock for tests: time stands still until advance() moves it, and timers
// and delays fire inside advance() in the order they fall due.
//
//   auto clock = std::make_shared<FakeClock>();
//   Clock::setInstance(clock);            // for code that uses Clock::instance()
//   service.start(*clock);
//   clock->advance(5000);                 // runs everything due within 5 s
//   Clock::setInstance(nullptr);
#include "core/clock/clock.h"

#include <cstddef>
#include <optional>

namespace mofan {

class FakeClock : public Clock {
public:
    // 2024-01-01T00:00:00Z unless told otherwise.
    static constexpr qint64 kDefaultStartMs = 1704067200000;

    explicit FakeClock(qint64 startMs = kDefaultStartMs);
    explicit FakeClock(const QDateTime& start);
    ~FakeClock() override;

    qint64 nowMs() const override;
    TimerHandle singleShot(qint64 ms, std::function<void()> fn) override;
    TimerHandle periodic(qint64 ms, std::function<void()> fn) override;

    // Moves time forward by ms, firing every timer that falls due on the way
    // at its own due time (equal due times in the order they were started).
    // Timers started by those callbacks fire too when they fall due in time.
    void advance(qint64 ms);
    // Fires what is due now (0 ms timers, resumed delays) without moving time.
    void runDue() { advance(0); }
    // Sets the wall time without firing anything (e.g. to a given day).
    void setNow(const QDateTime& time);

    std::size_t activeTimerCount() const;
    // Milliseconds from now until the earliest timer; nothing when none runs.
    std::optional<qint64> msUntilNextTimer() const;

private:
    class Host;
    std::shared_ptr<Host> host_;
};

} // namespace mofan
