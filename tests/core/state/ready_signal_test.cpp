/*
 * Checks a signal that coroutines can wait for: completing it resumes the waiting ones in order,
 * and later ones do not wait at all. Copies share one signal, so any copy can complete it.
 */
#include <gtest/gtest.h>

#include "core/state/ready_signal.h"
#include "support/async.h"

#include <QCoro/QCoroTask>

#include <memory>
#include <vector>

using namespace mofan;

namespace {

// The coroutine holds its own copy of the signal, but seen is a reference and must outlive it.
QCoro::Task<> waitThenNote(ReadySignal signal, std::vector<int>& seen, int id)
{
    co_await signal;
    seen.push_back(id);
}

} // namespace

TEST(ReadySignal, EarlierWaitersGoOnInOrderWhenItCompletesLaterOnesAtOnce)
{
    std::vector<int> seen;
    {
        ReadySignal signal;
        auto first = waitThenNote(signal, seen, 1);
        auto second = waitThenNote(signal, seen, 2);
        EXPECT_TRUE(seen.empty());
        EXPECT_FALSE(signal.isCompleted());

        // The owner may be gone by then: the waiters share the signal.
        ReadySignal copy = signal;
        { ReadySignal dropped = std::move(signal); }
        copy.complete();
        EXPECT_EQ(seen, (std::vector<int>{1, 2}));
        copy.complete();
        EXPECT_EQ(seen.size(), 2u) << "a second completion resumes nobody again";

        auto late = waitThenNote(copy, seen, 3);
        EXPECT_EQ(seen, (std::vector<int>{1, 2, 3}));
    }
}
