#pragma once
// A stream with many listeners. Listening returns a Subscription; destroying
// (or cancelling) the subscription stops delivery. Emitting while a listener
// subscribes or cancels is safe: listeners added during an emit see the next
// value, listeners removed during an emit are not called again.
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace mofan {

class Subscription {
public:
    Subscription() = default;
    explicit Subscription(std::function<void()> cancel) : cancel_(std::move(cancel)) {}
    Subscription(const Subscription&) = delete;
    Subscription& operator=(const Subscription&) = delete;
    Subscription(Subscription&& o) noexcept : cancel_(std::exchange(o.cancel_, nullptr)) {}
    Subscription& operator=(Subscription&& o) noexcept
    {
        if (this != &o) {
            cancel();
            cancel_ = std::exchange(o.cancel_, nullptr);
        }
        return *this;
    }
    ~Subscription() { cancel(); }

    void cancel()
    {
        if (auto c = std::exchange(cancel_, nullptr))
            c();
    }
    bool active() const { return static_cast<bool>(cancel_); }

private:
    std::function<void()> cancel_;
};

template <typename T>
class Broadcast {
public:
    using Listener = std::function<void(const T&)>;

    Broadcast() : core_(std::make_shared<Core>()) {}
    Broadcast(const Broadcast&) = delete;
    Broadcast& operator=(const Broadcast&) = delete;
    ~Broadcast() { core_->closed = true; }

    [[nodiscard]] Subscription listen(Listener fn)
    {
        auto entry = std::make_shared<Entry>(Entry{std::move(fn), true});
        core_->entries.push_back(entry);
        std::weak_ptr<Core> weak = core_;
        return Subscription([weak, entry] {
            entry->alive = false;
            if (auto core = weak.lock())
                std::erase(core->entries, entry);
        });
    }

    void emit(const T& value)
    {
        auto core = core_; // keep alive if a listener destroys the broadcast
        auto snapshot = core->entries;
        for (auto& e : snapshot) {
            if (core->closed)
                return;
            if (e->alive)
                e->fn(value);
        }
    }

    std::size_t listenerCount() const { return core_->entries.size(); }

private:
    struct Entry {
        Listener fn;
        bool alive;
    };
    struct Core {
        std::vector<std::shared_ptr<Entry>> entries;
        bool closed = false;
    };
    std::shared_ptr<Core> core_;
};

} // namespace mofan
