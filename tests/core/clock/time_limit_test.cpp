// An await with a time limit on a fake clock: the outcome within the limit,
// TimeLimitError past it, and a late outcome dropped.
#include "core/clock/time_limit.h"

#include "core/clock/fake_clock.h"
#include "support/async.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

using namespace mofan;
using namespace mofan::test;

namespace {

QCoro::Task<int> answerAfter(FakeClock* clock, qint64 ms, int value)
{
    co_await clock->delay(ms);
    co_return value;
}

QCoro::Task<> failAfter(FakeClock* clock, qint64 ms)
{
    co_await clock->delay(ms);
    throw std::runtime_error("boom");
}

TEST(TimeLimit, GivesTheOutcomeWithinTheLimitAndATimeOutPastIt)
{
    FakeClock clock;
    auto quick = awaitWithin(clock, 1000, answerAfter(&clock, 999, 7));
    clock.advance(999);
    EXPECT_EQ(runTask(std::move(quick)), 7);

    auto failing = awaitWithin(clock, 1000, failAfter(&clock, 10));
    clock.advance(10);
    EXPECT_THROW(runTask(std::move(failing)), std::runtime_error) << "the task's own error passes";

    auto slow = awaitWithin(clock, 1000, answerAfter(&clock, 5000, 8));
    clock.advance(1000);
    try {
        runTask(std::move(slow));
        FAIL() << "no time-out";
    } catch (const TimeLimitError& e) {
        EXPECT_EQ(e.limitMs(), 1000);
    }
    clock.advance(4000); // the late answer goes nowhere
}

} // namespace
