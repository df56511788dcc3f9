#pragma once
// Owning handle of a timer started through a Clock. Destroying the handle, or
// cancel(), stops the timer; a default handle owns nothing. A handle may
// outlive its clock (it then reports inactive) and may be destroyed from
// within the timer's own callback.
#include <QtGlobal>

#include <memory>

namespace mofan {

class TimerHandle {
public:
    // What a clock implements so that handles can stop its timers.
    class Host {
    public:
        virtual ~Host() = default;
        virtual void cancelTimer(quint64 id) = 0;
        virtual bool isTimerActive(quint64 id) const = 0;
    };

    TimerHandle() = default;
    TimerHandle(std::weak_ptr<Host> host, quint64 id);
    TimerHandle(const TimerHandle&) = delete;
    TimerHandle& operator=(const TimerHandle&) = delete;
    TimerHandle(TimerHandle&& other) noexcept;
    TimerHandle& operator=(TimerHandle&& other) noexcept;
    ~TimerHandle();

    void cancel();
    // A single-shot timer is active until it has fired; a periodic one until cancelled.
    bool isActive() const;

private:
    std::weak_ptr<Host> host_;
    quint64 id_ = 0;
};

} // namespace mofan
