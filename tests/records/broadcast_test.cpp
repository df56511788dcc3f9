#include "records/broadcast.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace mofan {
namespace {

TEST(Broadcast, DeliversToListenersInOrderUntilEachIsCancelled)
{
    Broadcast<int> broadcast;
    std::vector<std::string> seen;
    auto a = broadcast.listen([&](int v) { seen.push_back("a" + std::to_string(v)); });
    auto b = broadcast.listen([&](int v) { seen.push_back("b" + std::to_string(v)); });
    broadcast.emit(1);
    a.cancel();
    EXPECT_FALSE(a.active());
    broadcast.emit(2);
    {
        Subscription moved = std::move(b);
        broadcast.emit(3);
    } // the moved-to handle cancels
    broadcast.emit(4);
    EXPECT_EQ(seen, (std::vector<std::string>{"a1", "b1", "b2", "b3"}));
    EXPECT_EQ(broadcast.listenerCount(), 0u);
}

// Cubits and the editor state emit from inside listeners' reactions: a view
// that subscribes while a state is being delivered must not get that state
// twice or half-way.
TEST(Broadcast, AListenerAddedDuringDeliveryHearsOnlyLaterValues)
{
    Broadcast<int> broadcast;
    std::vector<int> late;
    std::optional<Subscription> lateSub;
    auto first = broadcast.listen([&](int) {
        if (!lateSub)
            lateSub = broadcast.listen([&](int v) { late.push_back(v); });
    });
    broadcast.emit(1);
    EXPECT_TRUE(late.empty());
    broadcast.emit(2);
    EXPECT_EQ(late, (std::vector<int>{2}));
}

TEST(Broadcast, AListenerRemovedDuringDeliveryIsNotCalledAgain)
{
    Broadcast<int> broadcast;
    std::vector<std::string> seen;
    Subscription second;
    Subscription self;
    self = broadcast.listen([&](int v) {
        seen.push_back("self" + std::to_string(v));
        self.cancel(); // a listener may end its own subscription while it runs
    });
    auto first = broadcast.listen([&](int v) {
        seen.push_back("first" + std::to_string(v));
        second.cancel();
    });
    second = broadcast.listen([&](int v) { seen.push_back("second" + std::to_string(v)); });
    broadcast.emit(1);
    broadcast.emit(2);
    EXPECT_EQ(seen, (std::vector<std::string>{"self1", "first1", "first2"}));
    EXPECT_EQ(broadcast.listenerCount(), 1u);
}

TEST(Broadcast, ABroadcastDestroyedByAListenerStopsDeliveringAndLeavesHandlesSafe)
{
    auto broadcast = std::make_unique<Broadcast<int>>();
    std::vector<std::string> seen;
    auto killer = broadcast->listen([&](int v) {
        seen.push_back("killer" + std::to_string(v));
        broadcast.reset();
        seen.push_back("after reset"); // the running listener itself stays intact
    });
    auto later = broadcast->listen([&](int v) { seen.push_back("later" + std::to_string(v)); });
    broadcast->emit(7);
    EXPECT_EQ(seen, (std::vector<std::string>{"killer7", "after reset"}));
    EXPECT_TRUE(later.active());
    later.cancel(); // the broadcast is gone: cancelling must not touch it
    killer.cancel();
    EXPECT_FALSE(killer.active());
}

} // namespace
} // namespace mofan
