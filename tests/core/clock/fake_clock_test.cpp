// FakeClock drives timers and delays by virtual time; SystemClock runs the
// same interface on Qt's event loop.
#include <gtest/gtest.h>

#include "core/clock/fake_clock.h"
#include "core/clock/system_clock.h"
#include "support/async.h"

#include <string>
#include <vector>

using namespace mofan;

TEST(FakeClock, FiresTimersInDueOrderIncludingOnesStartedOnTheWay)
{
    FakeClock clock;
    const qint64 start = clock.nowMs();
    std::vector<std::string> log;
    auto note = [&](std::string what) { log.push_back(what + "@" + std::to_string(clock.nowMs() - start)); };

    TimerHandle late = clock.singleShot(300, [&] { note("late"); });
    // Due at 100 like tieA: timers due at the same time fire in the order they were started.
    TimerHandle tieA = clock.singleShot(100, [&] { note("tieA"); });
    TimerHandle tieB = clock.singleShot(100, [&] { note("tieB"); });
    // Lives outside the callback because dropping a handle cancels its timer: a local handle would
    // stop the 200 ms timer as soon as the callback returned.
    TimerHandle chained;
    TimerHandle early = clock.singleShot(50, [&] {
        note("early");
        // Due at 50+200=250 (within this advance), and after a later start.
        chained = clock.singleShot(200, [&] { note("chained"); });
    });
    TimerHandle beyond = clock.singleShot(1000, [&] { note("beyond"); });

    clock.advance(299);
    // Each callback sees the clock at its own due time, not at the 299 where the advance ends.
    EXPECT_EQ(log, (std::vector<std::string>{"early@50", "tieA@100", "tieB@100", "chained@250"}));
    EXPECT_EQ(clock.nowMs() - start, 299);
    EXPECT_TRUE(late.isActive());
    EXPECT_FALSE(early.isActive());
    EXPECT_EQ(clock.activeTimerCount(), 2u);
    EXPECT_EQ(clock.msUntilNextTimer(), 1);

    // The end of an advance is included: a timer due exactly at 300 fires.
    clock.advance(1);
    EXPECT_EQ(log.back(), "late@300");
    EXPECT_EQ(clock.now(), QDateTime::fromMSecsSinceEpoch(start + 300));
}

TEST(FakeClock, PeriodicTimersRepeatUntilCancelled)
{
    FakeClock clock;
    int ticks = 0;
    int oneShots = 0;
    TimerHandle every = clock.periodic(1000, [&] { ++ticks; });
    TimerHandle once = clock.singleShot(2500, [&] { ++oneShots; });

    clock.advance(3500);
    // Ticks came at 1000, 2000 and 3000; the next is due at 4000, after this advance.
    EXPECT_EQ(ticks, 3);
    EXPECT_EQ(oneShots, 1);
    EXPECT_TRUE(every.isActive());

    every.cancel();
    EXPECT_FALSE(every.isActive());
    clock.advance(5000);
    EXPECT_EQ(ticks, 3);
    EXPECT_EQ(clock.activeTimerCount(), 0u);
}

TEST(FakeClock, CancellingAndDroppingHandlesStopsTimers)
{
    FakeClock clock;
    int fired = 0;
    {
        TimerHandle dropped = clock.singleShot(10, [&] { ++fired; });
    }
    TimerHandle cancelled = clock.singleShot(10, [&] { ++fired; });
    cancelled.cancel();
    TimerHandle moved = clock.periodic(10, [&] { ++fired; });
    // The timer moves with the handle: it goes on under target, and moved becomes inactive.
    TimerHandle target = std::move(moved);
    EXPECT_FALSE(moved.isActive());
    EXPECT_EQ(clock.activeTimerCount(), 1u);

    // A periodic callback that cancels itself runs exactly once.
    TimerHandle selfStopping;
    int selfRuns = 0;
    // selfStopping is captured by reference and already holds its handle when the callback runs,
    // because the timers fire only during advance.
    selfStopping = clock.periodic(5, [&] {
        ++selfRuns;
        selfStopping.cancel();
    });

    clock.advance(30);
    // Only target's timer counts, at 10, 20 and 30. Without its cancel, selfStopping would run six
    // times.
    EXPECT_EQ(fired, 3);
    EXPECT_EQ(selfRuns, 1);
    // Assigning over a handle stops the timer it held.
    target = TimerHandle();
    EXPECT_EQ(clock.activeTimerCount(), 0u);
}

TEST(FakeClock, HandleOutlivingTheClockIsInert)
{
    TimerHandle handle;
    {
        FakeClock clock;
        handle = clock.singleShot(10, [] {});
        EXPECT_TRUE(handle.isActive());
    }
    EXPECT_FALSE(handle.isActive());
    // Must do nothing, as the clock it belonged to is gone.
    handle.cancel();
}

namespace {
// Runs up to the first delay as soon as it is called. clock and steps are not copied and must
// outlive the task.
QCoro::Task<int> waitThenAnswer(Clock& clock, std::vector<int>* steps)
{
    steps->push_back(1);
    co_await clock.delay(3000);
    steps->push_back(2);
    co_await clock.delay(0);
    steps->push_back(3);
    co_return 42;
}
} // namespace

TEST(FakeClock, DelaysResumeWhenTimeIsAdvanced)
{
    FakeClock clock;
    std::vector<int> steps;
    auto task = waitThenAnswer(clock, &steps);

    EXPECT_EQ(steps, std::vector<int>{1});
    clock.advance(2999);
    EXPECT_EQ(steps, std::vector<int>{1});
    clock.advance(1);
    // The zero delay ends within the same advance that ended the first one.
    EXPECT_EQ(steps, (std::vector<int>{1, 2, 3}));
    ASSERT_TRUE(task.isReady());
    EXPECT_EQ(test::runTask(std::move(task)), 42);
    EXPECT_EQ(clock.activeTimerCount(), 0u);
}

TEST(Clock, ProcessWideInstanceCanBeReplaced)
{
    auto fake = std::make_shared<FakeClock>(1000);
    Clock::setInstance(fake);
    EXPECT_EQ(Clock::instance().nowMs(), 1000);
    // Null brings back the system clock, which also keeps the fake out of later tests in the same
    // process.
    Clock::setInstance(nullptr);
    EXPECT_NE(dynamic_cast<SystemClock*>(&Clock::instance()), nullptr);
}

TEST(SystemClock, RunsTimersAndDelaysOnTheEventLoop)
{
    SystemClock clock;
    std::vector<std::string> log;
    TimerHandle first = clock.singleShot(0, [&] { log.push_back("first"); });
    TimerHandle second = clock.singleShot(20, [&] { log.push_back("second"); });
    TimerHandle never = clock.singleShot(0, [&] { log.push_back("never"); });
    // Cancelled before the event loop runs, so even a delay of 0 must not fire; the log below
    // would show it.
    never.cancel();
    int ticks = 0;
    TimerHandle tick;
    tick = clock.periodic(1, [&] {
        if (++ticks == 3)
            tick.cancel();
    });

    ASSERT_TRUE(test::pumpUntil([&] { return log.size() == 2 && ticks == 3; }));
    EXPECT_EQ(log, (std::vector<std::string>{"first", "second"}));
    EXPECT_FALSE(first.isActive());
    EXPECT_FALSE(tick.isActive());

    const qint64 before = clock.nowMs();
    test::runTask(clock.delay(5));
    // One millisecond less than the delay is still accepted.
    EXPECT_GE(clock.nowMs() - before, 4);
}
