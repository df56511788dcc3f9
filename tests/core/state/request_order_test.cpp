// RequestOrder: which answers of overlapping requests a holder takes.
#include <gtest/gtest.h>

#include "core/state/request_order.h"

#include <vector>

using namespace mofan;

TEST(RequestOrder, OnlyTheNewestRequestIsLatest)
{
    // isLatest is decided by which tickets were taken, not by which answers came: no answer lands
    // in this test, yet taking the second ticket alone turns the first one stale.
    RequestOrder order;
    const auto first = order.take();
    EXPECT_TRUE(order.isLatest(first));
    const auto second = order.take();
    EXPECT_FALSE(order.isLatest(first)) << "a later request owns the state";
    EXPECT_TRUE(order.isLatest(second));
    EXPECT_TRUE(order.isLatest(second)) << "asking again changes nothing";
}

TEST(RequestOrder, LandTakesEveryAnswerNewerThanTheNewestTaken)
{
    struct Case {
        const char* name;
        std::vector<int> answerOrder; // indexes of the tickets, as their answers arrive
        std::vector<bool> landed;
    };
    const std::vector<Case> cases = {
        {"in order, every answer lands", {0, 1, 2}, {true, true, true}},
        {"a late older answer after a newer one changes nothing", {1, 0, 2}, {true, false, true}},
        {"the newest first leaves the rest out", {2, 0, 1}, {true, false, false}},
        {"one answer lands once", {0, 0}, {true, false}},
    };
    for (const auto& c : cases) {
        RequestOrder order;
        // The three requests overlap, since their tickets are all taken before an answer lands. A
        // braced list is evaluated left to right, so index 0 holds the oldest ticket.
        const RequestOrder::Ticket tickets[] = {order.take(), order.take(), order.take()};
        // land records what it takes, so the order of the calls matters. For {1, 0, 2}: ticket 1
        // lands, ticket 0 is older and is refused, ticket 2 is newer and lands.
        for (size_t i = 0; i < c.answerOrder.size(); ++i)
            EXPECT_EQ(order.land(tickets[c.answerOrder[i]]), c.landed[i]) << c.name << ", answer " << i;
    }
}

TEST(RequestOrder, SupersedeMakesEveryEarlierTicketStale)
{
    RequestOrder order;
    const auto before = order.take();
    order.supersede();
    EXPECT_FALSE(order.isLatest(before));
    EXPECT_FALSE(order.land(before));

    const auto after = order.take();
    EXPECT_TRUE(order.isLatest(after)) << "a request taken after the change is current";
    EXPECT_TRUE(order.land(after));

    // This ticket has already landed; superseding still ends its standing as the latest.
    order.supersede();
    order.supersede();
    EXPECT_FALSE(order.isLatest(after));
    const auto next = order.take();
    EXPECT_TRUE(order.isLatest(next)) << "superseding twice leaves the next ticket current";
}
