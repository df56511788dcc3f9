/*
 * Runs timers on Qt's event loop through one QObject that receives their events. The host gives
 * each timer an id of its own and keeps two maps, from that id to the entry and from Qt's timer id
 * back to it, which must change together. An event goes from the dispatcher to fire, which finds
 * the entry and runs its callback; cancelling goes from a handle to the host and on to Qt.
 */
#include "core/clock/system_clock.h"

#include <QCoreApplication>
#include <QObject>
#include <QPointer>
#include <QTimerEvent>

#include <algorithm>
#include <chrono>
#include <unordered_map>

namespace mofan {

namespace {

// Receives the Qt timer events of one clock.
class TimerDispatcher : public QObject {
public:
    explicit TimerDispatcher(std::function<void(int)> onTimer) : onTimer_(std::move(onTimer)) {}

protected:
    void timerEvent(QTimerEvent* event) override { onTimer_(event->timerId()); }

private:
    std::function<void(int)> onTimer_;
};

} // namespace

class SystemClock::Host : public TimerHandle::Host, public std::enable_shared_from_this<SystemClock::Host> {
public:
    // The pointer is null when the application has already deleted the dispatcher as its child,
    // and deleting null does nothing.
    ~Host() override { delete dispatcher_.data(); }

    TimerHandle start(qint64 ms, bool periodic, std::function<void()> fn)
    {
        // Counted up and not reused, while Qt may give a freed timer id out again; an old handle
        // therefore cannot stop a newer timer.
        const quint64 id = ++lastId_;
        const int qtId = dispatcher()->startTimer(std::chrono::milliseconds(std::max<qint64>(ms, 0)));
        // Qt could not start the timer: the caller gets an empty, inactive handle and fn is never
        // called.
        if (qtId == 0)
            return {};
        entries_[id] = Entry{qtId, periodic, std::move(fn)};
        byQtId_[qtId] = id;
        return TimerHandle(weak_from_this(), id);
    }

    void cancelTimer(quint64 id) override
    {
        auto it = entries_.find(id);
        if (it == entries_.end())
            return;
        if (dispatcher_)
            dispatcher_->killTimer(it->second.qtId);
        byQtId_.erase(it->second.qtId);
        entries_.erase(it);
    }

    bool isTimerActive(quint64 id) const override { return entries_.contains(id); }

private:
    struct Entry {
        int qtId;
        bool periodic;
        std::function<void()> fn;
    };

    TimerDispatcher* dispatcher()
    {
        if (!dispatcher_) {
            // A strong pointer would keep the host alive for good, since the dispatcher holding it
            // is deleted by the host's destructor.
            std::weak_ptr<Host> weak = weak_from_this();
            dispatcher_ = new TimerDispatcher([weak](int qtId) {
                if (auto self = weak.lock())
                    self->fire(qtId);
            });
            // Dies with the application at the latest, before the event loop goes.
            if (auto* app = QCoreApplication::instance(); app && app->thread() == dispatcher_->thread())
                dispatcher_->setParent(app);
        }
        return dispatcher_;
    }

    void fire(int qtId)
    {
        auto keepAlive = shared_from_this(); // a callback may destroy the clock
        auto it = byQtId_.find(qtId);
        if (it == byQtId_.end())
            return;
        auto entry = entries_.find(it->second);
        std::function<void()> fn;
        if (entry->second.periodic) {
            // Copied, because the callback may cancel its own timer and so erase the stored
            // function while it runs.
            fn = entry->second.fn;
        } else {
            // Qt timers repeat, so a single shot is killed at its first event. Both map entries go
            // before the call, so the handle reads inactive in the callback and cancelling it
            // there does nothing.
            dispatcher_->killTimer(qtId);
            fn = std::move(entry->second.fn);
            entries_.erase(entry);
            byQtId_.erase(it);
        }
        fn();
    }

    QPointer<TimerDispatcher> dispatcher_;
    std::unordered_map<quint64, Entry> entries_;
    std::unordered_map<int, quint64> byQtId_;
    quint64 lastId_ = 0;
};

SystemClock::SystemClock() : host_(std::make_shared<Host>()) {}

SystemClock::~SystemClock() = default;

qint64 SystemClock::nowMs() const { return QDateTime::currentMSecsSinceEpoch(); }

TimerHandle SystemClock::singleShot(qint64 ms, std::function<void()> fn) { return host_->start(ms, false, std::move(fn)); }

TimerHandle SystemClock::periodic(qint64 ms, std::function<void()> fn) { return host_->start(ms, true, std::move(fn)); }

} // namespace mofan
