#pragma once
// An animation controller driven by the application Clock: a value that runs
// from 0 to 1 (forward) or back (reverse) over a duration, or repeats 0 to 1.
// Frames come from a periodic clock timer, so tests move animations with a
// FakeClock like any other timer. The completion callback of forward() or
// reverse() runs only when that run reaches its end; a run that is
// interrupted (another run, stop(), destruction) never completes.
#include "core/clock/timer_handle.h"

#include <QEasingCurve>
#include <functional>

namespace mofan {

class ClockAnimation {
public:
    enum class Status { dismissed, forward, reverse, completed };
    static constexpr qint64 kFrameMs = 16;

    explicit ClockAnimation(qint64 durationMs);
    ClockAnimation(const ClockAnimation&) = delete;
    ClockAnimation& operator=(const ClockAnimation&) = delete;
    ~ClockAnimation();

    qint64 duration() const { return durationMs_; }
    // Called after every change of the value.
    void setOnTick(std::function<void()> fn) { onTick_ = std::move(fn); }

    double value() const { return value_; }
    Status status() const { return status_; }
    bool isAnimating() const { return timer_.isActive(); }

    void forward(std::function<void()> done = {});
    void reverse(std::function<void()> done = {});
    void repeat();
    void stop();
    // Jumps to a value without animating (stops a run).
    void setValue(double value);

    // The curves the controls use.
    static QEasingCurve easeInOut(); // cubic (0.42, 0.0, 0.58, 1.0)
    static QEasingCurve easeOut();   // cubic (0.0, 0.0, 0.58, 1.0)
    static QEasingCurve easeIn();    // cubic (0.42, 0.0, 1.0, 1.0)

private:
    void run(double target, Status status, std::function<void()> done);
    void tick();

    qint64 durationMs_;
    double value_ = 0;
    Status status_ = Status::dismissed;
    bool repeating_ = false;
    double from_ = 0;
    double target_ = 1;
    qint64 startMs_ = 0;
    TimerHandle timer_;
    TimerHandle endTimer_; // lands the last frame exactly at the end
    std::function<void()> done_;
    std::function<void()> onTick_;
};

} // namespace mofan
