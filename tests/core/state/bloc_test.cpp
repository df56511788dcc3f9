// Bloc: events run their handlers side by side; failures go to the observer.
#include <gtest/gtest.h>

#include "core/clock/fake_clock.h"
#include "core/state/bloc.h"
#include "core/state/bloc_observer.h"

#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

using namespace mofan;

namespace {

struct Load {
    int ms;
    std::string tag;
};
struct Fail {
    bool afterAwait;
};
struct Bump {};
using DemoEvent = std::variant<Load, Fail, Bump>;

struct Unhandled {};
using OtherEvent = std::variant<Bump, Unhandled>;

// Keeps each step twice: in a plain log that is always written, and in the state, which changes
// only while the bloc is open. Comparing the two shows what ran and what was emitted.
class DemoBloc : public Bloc<DemoEvent, std::vector<std::string>> {
public:
    explicit DemoBloc(std::shared_ptr<FakeClock> clock) : Bloc({}), clock_(std::move(clock))
    {
        // Handlers may return a task or, as for Bump, finish at once without one.
        on<Load>([this](const Load& e) { return onLoad(e); });
        on<Fail>([this](const Fail& e) { return onFail(e); });
        on<Bump>([this](const Bump&) { note("bump"); });
    }

    std::vector<std::string> log;

private:
    void note(const std::string& what)
    {
        log.push_back(what);
        // Works on a copy, as listeners get whole new states; the current one is not changed in
        // place.
        auto next = state();
        next.push_back(what);
        emit(next);
    }

    // Takes the event by value: the coroutine keeps its own copy, so e.tag can still be read after
    // the wait, when the event handed to the handler may be gone.
    QCoro::Task<> onLoad(Load e)
    {
        note("start " + e.tag);
        co_await clock_->delay(e.ms);
        note("end " + e.tag);
    }

    QCoro::Task<> onFail(Fail e)
    {
        // Covers both moments of failure: before the first wait, and 1 ms later, when add has long
        // returned.
        if (e.afterAwait)
            co_await clock_->delay(1);
        throw std::runtime_error(e.afterAwait ? "late failure" : "early failure");
    }

    std::shared_ptr<FakeClock> clock_;
};

// Has no handler for Unhandled, though its event type allows it; that can show only at run time,
// as a report to the observer.
class PartialBloc : public Bloc<OtherEvent, int> {
public:
    PartialBloc() : Bloc(0)
    {
        on<Bump>([this](const Bump&) { emit(state() + 1); });
    }
};

struct RecordingObserver : BlocObserver {
    std::vector<std::string> errors;
    void onError(const QString& holderName, const QString& error) override
    {
        errors.push_back((holderName + ": " + error).toStdString());
    }
};

class BlocTest : public ::testing::Test {
protected:
    // Must come before a test makes its bloc, since a bloc reports to the observer that was
    // installed at that time.
    void SetUp() override { setBlocObserver(observer); }
    void TearDown() override { setBlocObserver(nullptr); }

    std::shared_ptr<RecordingObserver> observer = std::make_shared<RecordingObserver>();
    std::shared_ptr<FakeClock> clock = std::make_shared<FakeClock>();
};

} // namespace

TEST_F(BlocTest, ANewEventDoesNotWaitForARunningHandler)
{
    auto bloc = std::make_shared<DemoBloc>(clock);
    bloc->add(Load{100, "a"});
    bloc->add(Load{30, "b"});
    bloc->add(Bump{});
    EXPECT_EQ(bloc->log, (std::vector<std::string>{"start a", "start b", "bump"}));

    // Both waits end within this one step, in the order they are due: b at 30, then a at 100,
    // although a started first.
    clock->advance(100);
    EXPECT_EQ(bloc->log, (std::vector<std::string>{"start a", "start b", "bump", "end b", "end a"}));
    EXPECT_EQ(bloc->state(), bloc->log);
}

TEST_F(BlocTest, HandlerFailuresGoToTheObserverAndTheBlocGoesOn)
{
    auto bloc = std::make_shared<DemoBloc>(clock);
    bloc->add(Fail{false});
    bloc->add(Fail{true});
    // Lets the second failure happen; the first was reported without any wait. Errors therefore
    // arrive in the order the test expects.
    clock->advance(1);
    bloc->add(Bump{});

    auto partial = std::make_shared<PartialBloc>();
    partial->add(Unhandled{});
    partial->add(Bump{});

    ASSERT_EQ(observer->errors.size(), 3u);
    EXPECT_EQ(observer->errors[0], "DemoBloc: early failure");
    EXPECT_EQ(observer->errors[1], "DemoBloc: late failure");
    EXPECT_TRUE(observer->errors[2].starts_with("PartialBloc: no handler for the event"));
    // The Bump after two failures still ran, so a failed handler does not stop the bloc.
    EXPECT_EQ(bloc->log, std::vector<std::string>{"bump"});
    EXPECT_EQ(partial->state(), 1);
}

TEST_F(BlocTest, ClosingStopsEventsAndLateEmitsButRunningHandlersFinishSafely)
{
    auto bloc = std::make_shared<DemoBloc>(clock);
    // A weak pointer watches the bloc without keeping it alive itself.
    std::weak_ptr<DemoBloc> watch = bloc;
    bloc->add(Load{50, "a"});
    bloc->close();
    bloc->add(Bump{});
    bloc.reset(); // the running handler keeps the bloc alive

    ASSERT_FALSE(watch.expired());
    clock->advance(50);
    // The handler held the last reference and let it go on finishing. Its late emit on the closed
    // bloc was ignored and not reported as an error.
    EXPECT_TRUE(watch.expired());
    EXPECT_TRUE(observer->errors.empty());
}

TEST_F(BlocTest, ClosedBlocKeepsItsLastState)
{
    auto bloc = std::make_shared<DemoBloc>(clock);
    bloc->add(Load{50, "a"});
    bloc->close();
    clock->advance(50);
    // The handler ran to its end, but its second emit came after close: the log has two entries,
    // the state one.
    EXPECT_EQ(bloc->log, (std::vector<std::string>{"start a", "end a"}));
    EXPECT_EQ(bloc->state(), std::vector<std::string>{"start a"});
}
