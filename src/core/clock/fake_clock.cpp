/*
 * Runs timers by moving a stored time forward instead of waiting. Single shots and periodic timers
 * both become an entry with a due time, an interval and a sequence number; advance takes the
 * earliest entry again and again, sets the time to its due time and calls it. The host sits behind
 * a shared_ptr so that handles can refer to it weakly and a callback may drop the clock during
 * advance.
 */
#include "core/clock/fake_clock.h"

#include <algorithm>
#include <map>

namespace mofan {

class FakeClock::Host : public TimerHandle::Host, public std::enable_shared_from_this<FakeClock::Host> {
public:
    explicit Host(qint64 start) : now(start) {}

    TimerHandle start(qint64 ms, qint64 interval, std::function<void()> fn)
    {
        const quint64 id = ++lastId_;
        // A negative delay counts as due now.
        entries_[id] = Entry{now + std::max<qint64>(ms, 0), interval, ++lastSeq_, std::move(fn)};
        return TimerHandle(weak_from_this(), id);
    }

    void cancelTimer(quint64 id) override { entries_.erase(id); }
    bool isTimerActive(quint64 id) const override { return entries_.contains(id); }

    void advance(qint64 ms)
    {
        auto keepAlive = shared_from_this();
        const qint64 target = now + std::max<qint64>(ms, 0);
        while (true) {
            // Looked up afresh each round, because the callback may have started or cancelled
            // timers.
            auto next = earliest();
            if (next == entries_.end() || next->second.due > target)
                break;
            // An entry can be overdue after setNow jumped past it; time must not run back to its
            // due time.
            now = std::max(now, next->second.due);
            std::function<void()> fn;
            if (next->second.interval > 0) {
                // Rescheduled before the call, so the callback can still cancel it. A 1000 ms
                // timer started at 0 fires at 1000 and 2000 during advance(2500), is next due at
                // 3000, and time ends at 2500.
                next->second.due += next->second.interval;
                next->second.seq = ++lastSeq_;
                // Copied, since a callback that cancels its own timer erases the entry holding the
                // function.
                fn = next->second.fn;
            } else {
                fn = std::move(next->second.fn);
                // Gone before the call, so its handle already reads inactive inside the callback.
                entries_.erase(next);
            }
            fn();
        }
        // A callback may itself have moved time beyond the target.
        now = std::max(now, target);
    }

    std::optional<qint64> msUntilNext() const
    {
        auto next = const_cast<Host*>(this)->earliest();
        if (next == entries_.end())
            return std::nullopt;
        return std::max<qint64>(next->second.due - now, 0);
    }

    std::size_t count() const { return entries_.size(); }

    qint64 now;

private:
    struct Entry {
        qint64 due;
        qint64 interval; // 0 for single shots
        quint64 seq;
        std::function<void()> fn;
    };

    std::map<quint64, Entry>::iterator earliest()
    {
        return std::min_element(entries_.begin(), entries_.end(), [](const auto& a, const auto& b) {
            return std::pair(a.second.due, a.second.seq) < std::pair(b.second.due, b.second.seq);
        });
    }

    std::map<quint64, Entry> entries_;
    quint64 lastId_ = 0;
    quint64 lastSeq_ = 0;
};

FakeClock::FakeClock(qint64 startMs) : host_(std::make_shared<Host>(startMs)) {}

FakeClock::FakeClock(const QDateTime& start) : FakeClock(start.toMSecsSinceEpoch()) {}

FakeClock::~FakeClock() = default;

qint64 FakeClock::nowMs() const { return host_->now; }

TimerHandle FakeClock::singleShot(qint64 ms, std::function<void()> fn) { return host_->start(ms, 0, std::move(fn)); }

TimerHandle FakeClock::periodic(qint64 ms, std::function<void()> fn)
{
    // A 0 ms period would never let time move on.
    return host_->start(ms, std::max<qint64>(ms, 1), std::move(fn));
}

void FakeClock::advance(qint64 ms) { host_->advance(ms); }

void FakeClock::setNow(const QDateTime& time) { host_->now = time.toMSecsSinceEpoch(); }

std::size_t FakeClock::activeTimerCount() const { return host_->count(); }

std::optional<qint64> FakeClock::msUntilNextTimer() const { return host_->msUntilNext(); }

} // namespace mofan
