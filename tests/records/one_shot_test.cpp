/*
 * Checks that a one-shot keeps its first outcome and hands it to every coroutine that waits,
 * whether it began to wait before or after completion. The note() coroutines run as soon as they
 * are called, up to their co_await, and write to a shared list once resumed, so that list shows
 * who went on and in which order. The later tests cover shared state, an owner destroyed during
 * completion, and resuming from the event loop.
 */
#include <gtest/gtest.h>

#include "records/one_shot.h"
#include "support/async.h"

#include <QCoro/QCoroTask>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

using namespace mofan;

namespace {

using Seen = std::vector<std::string>;

// Notes "<id>=<value>" or "<id>!<error>" once the wait ends.
QCoro::Task<> note(OneShot<int> shot, Seen& seen, std::string id)
{
    try {
        // A failed one-shot throws its error out of co_await, so a failure "gone" seen by waiter
        // "a" is noted as "a!gone", a value 7 as "a=7".
        const int value = co_await shot;
        seen.push_back(id + "=" + std::to_string(value));
    } catch (const std::exception& e) {
        seen.push_back(id + "!" + e.what());
    }
}

QCoro::Task<> note(OneShot<> shot, Seen& seen, std::string id)
{
    try {
        co_await shot;
        // There is no value to show here, so success notes the id alone.
        seen.push_back(id);
    } catch (const std::exception& e) {
        seen.push_back(id + "!" + e.what());
    }
}

std::exception_ptr failure(const char* what)
{
    // The error derives from std::exception, which is what note() catches; another type would
    // escape its handler.
    return std::make_exception_ptr(std::runtime_error(what));
}

TEST(OneShot, EarlierWaitersGoOnInOrderLaterOnesAtOnceAndOnlyTheFirstOutcomeCounts)
{
    struct Case {
        const char* name;
        std::function<void(OneShot<int>&)> first;
        std::function<void(OneShot<int>&)> second;
        std::string outcome; // what each waiter sees after its id
    };
    const std::vector<Case> cases = {
        {"value", [](auto& s) { s.complete(7); }, [](auto& s) { s.complete(8); }, "=7"},
        {"error", [](auto& s) { s.fail(failure("gone")); }, [](auto& s) { s.complete(8); }, "!gone"},
        {"value then error", [](auto& s) { s.complete(7); }, [](auto& s) { s.fail(failure("late")); }, "=7"},
    };
    for (const auto& c : cases) {
        Seen seen;
        OneShot<int> shot;
        auto a = note(shot, seen, "a");
        auto b = note(shot, seen, "b");
        // Both coroutines have started by now, so an empty list means that they are suspended in
        // co_await.
        EXPECT_TRUE(seen.empty()) << c.name;
        EXPECT_FALSE(shot.isCompleted()) << c.name;

        // The waiters resume inside this call, so the list can be checked next without running an
        // event loop.
        c.first(shot);
        EXPECT_TRUE(shot.isCompleted()) << c.name;
        EXPECT_EQ(seen, (Seen{"a" + c.outcome, "b" + c.outcome})) << c.name;

        c.second(shot);
        EXPECT_EQ(seen.size(), 2u) << c.name << ": a second outcome resumes nobody again";

        auto late = note(shot, seen, "late");
        EXPECT_EQ(seen.back(), "late" + c.outcome) << c.name;
    }
}

TEST(OneShot, CopiesAndMovesShareOneStateThatOutlivesTheOwner)
{
    Seen seen;
    auto copy = std::make_unique<OneShot<int>>();
    OneShot<int> original = *copy;
    auto waiting = note(*copy, seen, "w");

    OneShot<int> moved = std::move(original);
    // Destroys the object the waiter was started from; the state lives on in the remaining
    // handles.
    copy.reset();
    original.complete(3); // a moved-from object is still the same one-shot
    EXPECT_EQ(seen, (Seen{"w=3"}));
    EXPECT_TRUE(moved.isCompleted());
}

TEST(OneShot, AWaiterMayDropTheOwnerWhileBeingResumed)
{
    struct Owner {
        OneShot<> ready;
    };
    auto owner = std::make_shared<Owner>();
    Seen seen;
    // The lambda captures nothing and takes all it needs as parameters, which the coroutine keeps.
    // The holder is a reference to the test's own pointer, so resetting it destroys the Owner.
    auto dropping = [](OneShot<> ready, std::shared_ptr<Owner>& holder, Seen& seen) -> QCoro::Task<> {
        co_await ready;
        holder.reset();
        seen.push_back("dropped");
    };
    auto first = dropping(owner->ready, owner, seen);
    auto second = note(owner->ready, seen, "second");

    // The first waiter destroys the very object this call runs on, yet the second one must still
    // be resumed.
    owner->ready.complete();
    EXPECT_EQ(owner, nullptr);
    EXPECT_EQ(seen, (Seen{"dropped", "second"}));
}

TEST(OneShot, ResumingFromTheEventLoopLetsTheCompleterFinishFirst)
{
    // The completer is torn down while it completes, as a widget taken down
    // with its window would be.
    struct Completer {
        OneShot<> done;
        Seen* seen;
        ~Completer()
        {
            // Completing comes before the note, so a waiter resumed inside complete() would appear
            // ahead of "destroyed".
            done.complete();
            seen->push_back("destroyed");
        }
    };
    Seen seen;
    auto done = OneShot<>::resumingFromEventLoop();
    auto a = note(done, seen, "a");
    auto b = note(done, seen, "b");
    delete new Completer{done, &seen};

    EXPECT_TRUE(done.isCompleted());
    EXPECT_EQ(seen, (Seen{"destroyed"})) << "nobody resumed inside complete()";
    // The waiters go on only here, in the order in which they began to wait.
    test::processPendingEvents();
    EXPECT_EQ(seen, (Seen{"destroyed", "a", "b"}));

    auto late = note(done, seen, "late");
    EXPECT_EQ(seen.back(), "late") << "a waiter after completion still goes on at once";
}

} // namespace
