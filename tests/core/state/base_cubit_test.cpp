// BaseCubit: the field setters and safeAsync's states, callbacks and console lines.
#include <gtest/gtest.h>

#include "core/clock/fake_clock.h"
#include "core/state/base_cubit.h"
#include "records/base_state.h"
#include "support/async.h"
#include "support/console_capture.h"

#include <QStringList>

#include <stdexcept>

using namespace mofan;

// GoogleTest finds PrintTo through the argument's own namespace. QString lives in the global one,
// so this must stay outside the unnamed namespace below; failures then show readable text.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

struct ItemsState : BaseState {
    QList<QString> items;

    ItemsState() = default;
    ItemsState(bool isLoading, Nullable<QString> errorMessage, QList<QString> items)
        : BaseState(isLoading, std::move(errorMessage)), items(std::move(items))
    {
    }
    // The inherited fields are listed again because this override does not call the base class's
    // list.
    PropList props() const override { return {isLoading, errorMessage, items}; }
};
MOFAN_RECORD(ItemsState, isLoading, errorMessage, items)

class ItemsCubit : public BaseCubit<ItemsState> {
public:
    ItemsCubit() : BaseCubit(ItemsState(false, {}, {"a"})) {}
    // Counts the calls and then does the normal work. If safeAsync went past the virtual setter,
    // the count would stay 0 while the states still looked right.
    void setError(Nullable<QString> message) override
    {
        ++setErrorCalls;
        BaseCubit::setError(std::move(message));
    }
    int setErrorCalls = 0;
};

// "L" when loading, then the error message, then the items: "L|boom|a".
QString brief(const ItemsState& s)
{
    // A missing message and an empty one look the same here: both give "L||a".
    return QString(s.isLoading ? "L" : "-") + "|" + s.errorMessage.valueOr(QString()) + "|" + s.items.join(",");
}

// Each test starts an operation on the fake clock, moves the clock by hand to the moment it ends,
// and then takes the result with runTask. The listener records every delivered state in short
// form, so a test can compare the whole sequence and not just the final state.
class SafeAsyncTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The clock must be in place before the first safeAsync call, since the console lines
        // carry its time.
        Clock::setInstance(clock);
        sub = cubit->listen([this](const ItemsState& s) { states.append(brief(s)); });
    }
    // Without this, later tests in the same process would go on with this test's stopped clock.
    void TearDown() override { Clock::setInstance(nullptr); }

    QString line(const QString& text) const
    {
        // Each "#" gets the clock's start time behind it. That fits only operations begun before
        // the clock is advanced: their lines keep the time of the call, even those written after
        // the wait.
        return QString(text).replace("#", "#" + QString::number(FakeClock::kDefaultStartMs));
    }

    // An operation that waits on the fake clock, then gives `value` or throws `error`.
    static auto after(std::shared_ptr<FakeClock> clock, qint64 ms, int value, std::string error = {})
    {
        // value and error are read from the closure after the wait, not from the coroutine's own
        // frame, so whoever runs the operation must keep the closure alive until it ends. The
        // clock is captured as a shared pointer and lives as long.
        return [clock, ms, value, error]() -> QCoro::Task<int> {
            co_await clock->delay(ms);
            if (!error.empty())
                throw std::runtime_error(error);
            co_return value;
        };
    }

    std::shared_ptr<FakeClock> clock = std::make_shared<FakeClock>();
    std::shared_ptr<ItemsCubit> cubit = std::make_shared<ItemsCubit>();
    // Declared before sub and so destroyed after it: the subscription's callback writes into this
    // list.
    QStringList states;
    Subscription sub;
    test::ConsoleCapture console;
};

} // namespace

TEST_F(SafeAsyncTest, FailureAfterCloseSkipsStateButStillTellsOnError)
{
    QStringList errors;
    auto run = cubit->safeAsync(after(clock, 100, 1, "boom"), nullptr,
                                [&](const QString& e) { errors.append(e); });
    // The operation has started before anyone waits for run: loading is already on. Clearing the
    // error after that changes nothing, so there is one state and not two.
    EXPECT_EQ(states, QStringList{"L||a"});
    // Closed while the operation still waits; it fails 100 ms later, when no state can be emitted
    // any more. Loading therefore stays on in the last state.
    cubit->close();
    clock->advance(100);

    // A failure is turned into an empty result and not thrown at the caller; the message goes to
    // the callback.
    EXPECT_EQ(test::runTask(std::move(run)), std::nullopt);
    EXPECT_EQ(errors, QStringList{"boom"});
    EXPECT_EQ(states, QStringList{"L||a"});
    EXPECT_EQ(console.texts(), (QStringList{line("[BaseCubit] 开始安全执行异步操作 #"),
                                             line("[BaseCubit] - 操作 # 失败: boom"),
                                             line("[BaseCubit] - Cubit已关闭，跳过设置错误 #"),
                                             line("[BaseCubit] - 调用错误回调 #")}));
}

TEST_F(SafeAsyncTest, FailureOnAnOpenCubitStoresTheErrorThroughTheOverriddenSetter)
{
    QStringList errors;
    auto run = cubit->safeAsync(after(clock, 10, 1, "网络错误"), nullptr,
                                [&](const QString& e) { errors.append(e + "@" + brief(cubit->state())); });
    clock->advance(10);

    EXPECT_EQ(test::runTask(std::move(run)), std::nullopt);
    // The error callback runs after the error is stored, before loading goes off.
    EXPECT_EQ(errors, QStringList{"网络错误@L|网络错误|a"});
    // Loading on, message stored, loading off: each setter changes one field, and the items stay
    // throughout.
    EXPECT_EQ(states, (QStringList{"L||a", "L|网络错误|a", "-|网络错误|a"}));
    EXPECT_EQ(cubit->setErrorCalls, 2); // clearError at the start goes through it too
    EXPECT_EQ(console.texts(), (QStringList{line("[BaseCubit] 开始安全执行异步操作 #"),
                                             line("[BaseCubit] - 操作 # 失败: 网络错误"),
                                             line("[BaseCubit] - 设置错误信息 #"),
                                             line("[BaseCubit] - 调用错误回调 #")}));
}

TEST_F(SafeAsyncTest, SuccessGivesTheResultAndClearsLoading)
{
    struct Case {
        const char* name;
        bool withCallback;
        bool showLoading;
        QStringList states;
    };
    const std::vector<Case> cases = {
        {"without onSuccess", false, true, {"L||a", "-||a"}},
        {"with onSuccess", true, true, {"L||a", "L||a,b", "-||a,b"}},
        // The first emit (clearError) passes although it equals the initial state.
        {"without loading", true, false, {"-||a", "-||a,b"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh cubit for each row, because the very first emit passes even when nothing
        // changes; a used cubit would drop it and the third row would fail.
        cubit = std::make_shared<ItemsCubit>();
        states.clear();
        // Assigning the new subscription ends the one to the previous row's cubit.
        sub = cubit->listen([this](const ItemsState& s) { states.append(brief(s)); });
        // Left empty in the first row, which shows that safeAsync copes with a callback that is
        // not set.
        std::function<void(const int&)> onSuccess;
        // The callback takes over the current loading flag, so its own state "L||a,b" still shows
        // loading; safeAsync turns it off afterwards as a separate state.
        if (c.withCallback)
            onSuccess = [this](const int& v) { cubit->emit(ItemsState(cubit->state().isLoading, {}, {"a", "b"})); };

        auto run = cubit->safeAsync(after(clock, 5, 7), onSuccess, nullptr, c.showLoading);
        clock->advance(5);
        EXPECT_EQ(test::runTask(std::move(run)), 7);
        EXPECT_EQ(states, c.states);
    }
}

// Unlike the error callback, the success callback is skipped on a closed cubit. The caller still
// gets the value, 3.
TEST_F(SafeAsyncTest, SuccessAfterCloseSkipsTheCallbackButGivesTheResult)
{
    bool called = false;
    auto run = cubit->safeAsync(after(clock, 5, 3), [&](const int&) { called = true; });
    cubit->close();
    clock->advance(5);

    EXPECT_EQ(test::runTask(std::move(run)), 3);
    EXPECT_FALSE(called);
    EXPECT_EQ(states, QStringList{"L||a"});
    EXPECT_EQ(console.texts().last(), line("[BaseCubit] - Cubit已关闭，跳过成功回调 #"));
}

TEST_F(SafeAsyncTest, NextCallClearsThePreviousErrorAtItsStart)
{
    auto failing = cubit->safeAsync(after(clock, 5, 0, "boom"));
    clock->advance(5);
    // The first call must be completely over before the list is cleared, or its last states would
    // mix with those of the next one.
    test::runTask(std::move(failing));
    states.clear();

    auto next = cubit->safeAsync([]() -> QCoro::Task<> { co_return; });
    // An operation without a value still gives a result that tells success, so it can be tested as
    // true.
    EXPECT_TRUE(test::runTask(std::move(next)));
    // Loading goes on first, while the old message is still there; only then is the message
    // cleared. That is why "L|boom|a" shows up for a moment.
    EXPECT_EQ(states, (QStringList{"L|boom|a", "L||a", "-||a"}));
}

// Loading is a plain flag and not a count of running calls. At 10 ms the fast call ends and
// switches it off, although the slow one runs until 20 ms. Both still give their own results.
TEST_F(SafeAsyncTest, OverlappingCallsTurnLoadingOffWhenTheFirstEnds)
{
    auto slow = cubit->safeAsync(after(clock, 20, 1));
    auto fast = cubit->safeAsync(after(clock, 10, 2));
    clock->advance(10);
    EXPECT_FALSE(cubit->state().isLoading);
    clock->advance(10);
    EXPECT_EQ(test::runTask(std::move(slow)), 1);
    EXPECT_EQ(test::runTask(std::move(fast)), 2);
}

// When the error callback itself throws, its exception reaches the caller in place of the empty
// result. The message was stored before the callback ran, and loading is still switched off on the
// way out.
TEST_F(SafeAsyncTest, FailingErrorCallbackStillClearsLoadingAndReachesTheCaller)
{
    auto run = cubit->safeAsync(after(clock, 5, 0, "boom"), nullptr,
                                [](const QString&) { throw std::logic_error("callback broke"); });
    clock->advance(5);
    EXPECT_THROW(test::runTask(std::move(run)), std::logic_error);
    EXPECT_EQ(brief(cubit->state()), "-|boom|a");
}

TEST(BaseCubitSetters, EmitOnlyWhenTheCopyDiffers)
{
    struct Step {
        const char* action; // "error:<text>", "clear", "loading", "close"
        QStringList emitted;
    };
    struct Case {
        const char* name;
        std::vector<Step> steps;
        QString finalState;
    };
    // Every row starts from "-||a". In the second, "loading" emits "L||a"; "clear" then finds no
    // message, its copy equals the current state, and as an emit has already happened it is
    // dropped. In the fourth the same "clear" comes first and passes.
    const std::vector<Case> cases = {
        {"same message again emits nothing", {{"error:x", {"-|x|a"}}, {"error:x", {}}}, "-|x|a"},
        {"clear without message after an emit emits nothing", {{"loading", {"L||a"}}, {"clear", {}}}, "L||a"},
        {"clear after an error emits once", {{"error:x", {"-|x|a"}}, {"clear", {"-||a"}}, {"clear", {}}}, "-||a"},
        {"first clear passes although nothing changes", {{"clear", {"-||a"}}}, "-||a"},
        {"closed holder ignores both", {{"close", {}}, {"error:x", {}}, {"loading", {}}}, "-||a"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto cubit = std::make_shared<BaseCubit<ItemsState>>(ItemsState(false, {}, {"a"}));
        for (const auto& step : c.steps) {
            SCOPED_TRACE(step.action);
            QStringList emitted;
            // A new subscription for each step, so emitted holds that step's states only.
            // Listening does not replay the current state, or the steps that expect nothing would
            // fail.
            auto sub = cubit->listen([&](const ItemsState& s) { emitted.append(brief(s)); });
            const QString action = step.action;
            // mid(6) cuts off the six characters of "error:"; an action not named in this chain
            // counts as "close".
            if (action.startsWith("error:"))
                cubit->setError(action.mid(6));
            else if (action == "clear")
                cubit->clearError();
            else if (action == "loading")
                cubit->setLoading(true);
            else
                cubit->close();
            EXPECT_EQ(emitted, step.emitted);
        }
        EXPECT_EQ(brief(cubit->state()), c.finalState);
    }
}
