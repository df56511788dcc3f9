#pragma once
// A state holder whose methods are called directly. It hands out immutable
// states: a method copies state(), changes fields and emits the copy.
//
// emit() is ignored once the holder is closed. A state equal to the current
// one is dropped, but only after a first state has been emitted: the very
// first emit goes out even when it equals the initial state.
#include "core/state/state_holder.h"
#include "records/broadcast.h"

#include <deque>
#include <functional>
#include <memory>
#include <utility>

namespace mofan {

template <typename S>
class Cubit : public StateHolder {
public:
    using State = S;

    explicit Cubit(S initial) : state_(std::move(initial)), changes_(std::make_unique<Broadcast<S>>()) {}

    const S& state() const { return state_; }

    // Called with every new state until the subscription dies or the holder closes.
    [[nodiscard]] Subscription listen(std::function<void(const S&)> listener)
    {
        if (isClosed())
            return {};
        return changes_->listen(std::move(listener));
    }

    void emit(S next)
    {
        if (isClosed())
            return;
        if (emitted_ && next == state_)
            return;
        state_ = std::move(next);
        emitted_ = true;
        // A listener that emits while states are being delivered queues its
        // state behind the current one, so every listener sees the states in
        // the order they were emitted and ends on the current one.
        pending_.push_back(state_);
        if (delivering_)
            return;
        auto self = keepAlive(); // a listener may drop the last owner
        delivering_ = true;
        struct Reset {
            Cubit* cubit;
            ~Reset()
            {
                cubit->delivering_ = false;
                cubit->pending_.clear();
            }
        } reset{this};
        while (!pending_.empty()) {
            const S current = std::move(pending_.front());
            pending_.pop_front();
            changes_->emit(current);
        }
    }

protected:
    void onClosed() override
    {
        // Drops the listeners (and whatever they hold); their subscriptions go inert.
        changes_ = std::make_unique<Broadcast<S>>();
        pending_.clear();
    }

private:
    S state_;
    bool emitted_ = false;
    bool delivering_ = false;
    std::deque<S> pending_;
    std::unique_ptr<Broadcast<S>> changes_;
};

} // namespace mofan
