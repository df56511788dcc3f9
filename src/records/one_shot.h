#pragma once
// The one awaitable for "something finishes once": a value (none for
// OneShot<>) or an error. Waiters that come after completion go on at once;
// earlier ones are resumed, in the order they came, when it completes. Copies
// share one state, so a waiter that awaits its own copy keeps the state alive
// when the owner is gone.
//
//   OneShot<int> answer;
//   int value = co_await answer;                  // rethrows a failure
//   answer.complete(42);                          // or answer.fail(std::current_exception())
//
// Why it looks like this (GCC 12):
// - There is no separate awaiter type. GCC 12 may destroy a braced temporary
//   awaiter (`co_await Awaiter{...}`) twice, which freed a shared state that a
//   waiter still used. The object is awaited as it is: a member, a local or a
//   parameter, never a temporary built at the co_await.
// - Each waiter gets its own copy of the value. Given a reference,
//   `co_return co_await shot;` would move out of the shared value (QCoro's
//   co_return moves from an lvalue) and empty it for the next waiter.
//
// By default the waiters run inside complete()/fail(). One made with
// resumingFromEventLoop() resumes them from the event loop instead, for a
// completer that may be in the middle of its own destruction.
#include <coroutine>
#include <exception>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

namespace mofan {

namespace detail {
// Posts one call that resumes the waiters in order; resumes them at once when
// there is no application object to post to.
void resumeFromEventLoop(std::vector<std::coroutine_handle<>> waiters);
} // namespace detail

template <typename T = void>
class OneShot {
    using Stored = std::conditional_t<std::is_void_v<T>, std::monostate, T>;

    struct State {
        bool fromEventLoop = false;
        bool completed = false;
        std::optional<Stored> value;
        std::exception_ptr error;
        std::vector<std::coroutine_handle<>> waiters;
    };

public:
    OneShot() : state_(std::make_shared<State>()) {}
    // Moving copies: a moved-from object stays usable, no state is ever null.
    OneShot(const OneShot&) = default;
    OneShot& operator=(const OneShot&) = default;

    static OneShot resumingFromEventLoop()
    {
        OneShot shot;
        shot.state_->fromEventLoop = true;
        return shot;
    }

    bool isCompleted() const { return state_->completed; }

    // Only the first completion or failure counts; later ones do nothing.
    void complete()
        requires std::is_void_v<T>
    {
        finish(Stored{}, nullptr);
    }
    void complete(Stored value)
        requires(!std::is_void_v<T>)
    {
        finish(std::move(value), nullptr);
    }
    void fail(std::exception_ptr error) { finish(std::nullopt, std::move(error)); }

    bool await_ready() const noexcept { return state_->completed; }
    void await_suspend(std::coroutine_handle<> waiter) const { state_->waiters.push_back(waiter); }
    T await_resume() const
    {
        if (state_->error)
            std::rethrow_exception(state_->error);
        if constexpr (!std::is_void_v<T>)
            return *state_->value;
    }

private:
    void finish(std::optional<Stored> value, std::exception_ptr error)
    {
        // A resumed waiter may drop the owner and this object with it: only
        // the local copy of the state is used from here on.
        const auto state = state_;
        if (state->completed)
            return;
        state->completed = true;
        state->value = std::move(value);
        state->error = std::move(error);
        auto waiters = std::exchange(state->waiters, {});
        if (state->fromEventLoop) {
            detail::resumeFromEventLoop(std::move(waiters));
            return;
        }
        for (auto waiter : waiters)
            waiter.resume();
    }

    std::shared_ptr<State> state_;
};

} // namespace mofan
