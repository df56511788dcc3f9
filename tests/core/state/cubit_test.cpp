// Cubit: which states reach listeners, closing, subscriptions, error reports.
#include <gtest/gtest.h>

#include "core/state/bloc_observer.h"
#include "core/state/cubit.h"

#include <string>
#include <vector>

using namespace mofan;

namespace {

class CounterCubit : public Cubit<int> {
public:
    using Cubit::Cubit;
};

struct ErrorPairObserver : BlocObserver {
    std::vector<std::pair<QString, QString>> errors;
    void onError(const QString& holderName, const QString& error) override { errors.emplace_back(holderName, error); }
};

// One run of a cubit: the states emitted, and those of them that a listener should get.
struct EmitCase {
    const char* name;
    int initial;
    std::vector<int> emits;
    std::vector<int> delivered;
};

} // namespace

TEST(Cubit, DropsStatesEqualToTheCurrentOneOnlyAfterAFirstEmit)
{
    // A state is compared with the current one only, not with all earlier ones. From 5, the emits
    // 1, 1, 2, 2, 1 deliver 1, 2, 1: the last 1 differs from the 2 before it.
    const std::vector<EmitCase> cases = {
        {"first emit equal to the initial state passes", 0, {0}, {0}},
        {"second equal emit is dropped", 0, {0, 0}, {0}},
        {"repeats dropped, changes back pass", 5, {1, 1, 2, 2, 1}, {1, 2, 1}},
        {"nothing emitted, nothing delivered", 3, {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto cubit = std::make_shared<CounterCubit>(c.initial);
        std::vector<int> seen;
        // The subscription must be held in a variable; a dropped one would end delivery at once.
        auto sub = cubit->listen([&](const int& s) { seen.push_back(s); });
        for (int s : c.emits)
            cubit->emit(s);
        EXPECT_EQ(seen, c.delivered);
        // Holds for dropped emits as well, since those equal the current state.
        EXPECT_EQ(cubit->state(), c.emits.empty() ? c.initial : c.emits.back());
    }
}

TEST(Cubit, EmitsNothingOnceClosed)
{
    auto cubit = std::make_shared<CounterCubit>(0);
    std::vector<int> seen;
    auto sub = cubit->listen([&](const int& s) { seen.push_back(s); });
    cubit->emit(1);

    auto closing = cubit->close();
    // Closing is done when the call returns, so the test need not wait for it.
    EXPECT_TRUE(closing.isReady());
    EXPECT_TRUE(cubit->isClosed());
    cubit->emit(2);
    std::vector<int> late;
    // Listening to a closed cubit is allowed but gives a subscription that is not active.
    auto lateSub = cubit->listen([&](const int& s) { late.push_back(s); });
    EXPECT_FALSE(lateSub.active());
    cubit->emit(3);
    cubit->close(); // again: harmless

    EXPECT_EQ(seen, std::vector<int>{1});
    EXPECT_TRUE(late.empty());
    // The emits of 2 and 3 changed neither the state nor the list of seen ones.
    EXPECT_EQ(cubit->state(), 1);
}

TEST(Cubit, SubscriptionsStopDeliveryWhenDestroyedOrCancelled)
{
    auto cubit = std::make_shared<CounterCubit>(0);
    std::vector<std::string> seen;
    Subscription kept = cubit->listen([&](const int& s) { seen.push_back("kept" + std::to_string(s)); });
    // Declared ahead of the assignment because the callback refers to this variable to cancel
    // itself.
    Subscription selfCancelling;
    selfCancelling = cubit->listen([&](const int& s) {
        seen.push_back("once" + std::to_string(s));
        // Cancelling in the middle of a delivery does not disturb the others: the scoped listener,
        // added later, still gets 1.
        selfCancelling.cancel();
    });
    {
        // This subscription ends with the block, so 2 reaches only the kept listener.
        auto scoped = cubit->listen([&](const int& s) { seen.push_back("scoped" + std::to_string(s)); });
        cubit->emit(1);
    }
    cubit->emit(2);
    // Moving hands the delivery over to the new variable, so 3 still arrives. Assigning an empty
    // subscription then ends it, and 4 reaches nobody.
    Subscription moved = std::move(kept);
    cubit->emit(3);
    moved = Subscription();
    cubit->emit(4);

    EXPECT_EQ(seen, (std::vector<std::string>{"kept1", "once1", "scoped1", "kept2", "kept3"}));
}

TEST(Cubit, ListenersSeeStatesInEmitOrderWhenOneEmitsFromItsCallback)
{
    auto cubit = std::make_shared<CounterCubit>(0);
    std::vector<int> first;
    std::vector<int> second;
    // The first listener emits 2 while 1 is still being delivered. If that were passed on straight
    // away, the second listener would see 2 before 1; it has to wait until 1 has reached
    // everybody.
    auto a = cubit->listen([&](const int& s) {
        first.push_back(s);
        if (s == 1)
            cubit->emit(2);
    });
    auto b = cubit->listen([&](const int& s) { second.push_back(s); });
    cubit->emit(1);

    EXPECT_EQ(first, (std::vector<int>{1, 2}));
    EXPECT_EQ(second, (std::vector<int>{1, 2}));
    EXPECT_EQ(cubit->state(), 2);
}

TEST(Cubit, ReportsErrorsToTheObserverInstalledWhenItWasMade)
{
    // Made before the observer is installed, so its "lost" error is never recorded.
    auto before = std::make_shared<CounterCubit>(0);
    auto observer = std::make_shared<ErrorPairObserver>();
    setBlocObserver(observer);
    auto after = std::make_shared<CounterCubit>(0);

    before->addError("lost");
    after->addError("seen");
    setBlocObserver(nullptr);
    // Removing the observer affects only cubits made later; this one keeps the observer it started
    // with.
    after->addError("still seen");

    ASSERT_EQ(observer->errors.size(), 2u);
    // The holder's name is its class name, without a namespace.
    EXPECT_EQ(observer->errors[0], std::make_pair(QString("CounterCubit"), QString("seen")));
    EXPECT_EQ(observer->errors[1].second, "still seen");
}
