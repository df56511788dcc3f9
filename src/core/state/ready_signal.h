#pragma once
// A one-time signal that something has finished setting itself up. Waiters
// that come after completion go on at once; earlier ones are resumed, in the
// order they came, when it completes. Copies share one signal, so a waiter
// keeps it alive while the owner is gone.
#include <coroutine>
#include <memory>
#include <utility>
#include <vector>

namespace mofan {

class ReadySignal {
    struct State {
        bool completed = false;
        std::vector<std::coroutine_handle<>> waiters;
    };

public:
    ReadySignal() : state_(std::make_shared<State>()) {}

    bool isCompleted() const { return state_->completed; }

    // Later calls do nothing.
    void complete()
    {
        if (state_->completed)
            return;
        state_->completed = true;
        // A resumed waiter may wait again or drop the owner: work on a copy.
        const auto state = state_;
        const auto waiters = std::exchange(state->waiters, {});
        for (auto waiter : waiters)
            waiter.resume();
    }

    // Awaited as it is: `co_await signal;` (no temporary awaiter, which
    // GCC 12 may destroy twice).
    bool await_ready() const noexcept { return state_->completed; }
    void await_suspend(std::coroutine_handle<> waiter) const { state_->waiters.push_back(waiter); }
    void await_resume() const noexcept {}

private:
    std::shared_ptr<State> state_;
};

} // namespace mofan
