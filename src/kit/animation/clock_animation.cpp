/*
 * Turns clock time into a value between 0 and 1. forward(), reverse() and repeat() hand a target
 * to run(), which notes the starting value and time and arms the timers. tick() then works the
 * value out afresh from the time passed, so late or lost frames don't slow a run. Callbacks run
 * inside tick() or setValue(), and on the caller's own stack when there is no distance to cover.
 */
#include "kit/animation/clock_animation.h"

#include "core/clock/clock.h"

#include <QPointF>

#include <algorithm>
#include <cmath>

namespace mofan {

ClockAnimation::ClockAnimation(qint64 durationMs) : durationMs_(std::max<qint64>(durationMs, 1)) {}

ClockAnimation::~ClockAnimation() = default;

void ClockAnimation::forward(std::function<void()> done)
{
    run(1.0, Status::forward, std::move(done));
}

void ClockAnimation::reverse(std::function<void()> done)
{
    run(0.0, Status::reverse, std::move(done));
}

void ClockAnimation::repeat()
{
    value_ = 0;
    run(1.0, Status::forward, {});
    // run() clears the repeat flag and arms the end timer, so both can be put right only after it
    // returns.
    endTimer_.cancel();
    repeating_ = true;
}

void ClockAnimation::stop()
{
    timer_.cancel();
    endTimer_.cancel();
    done_ = nullptr;
    repeating_ = false;
}

void ClockAnimation::setValue(double value)
{
    stop();
    value_ = std::clamp(value, 0.0, 1.0);
    status_ = value_ >= 1.0 ? Status::completed : Status::dismissed;
    if (onTick_)
        onTick_();
}

void ClockAnimation::run(double target, Status status, std::function<void()> done)
{
    timer_.cancel();
    endTimer_.cancel();
    repeating_ = false;
    done_ = std::move(done);
    from_ = value_;
    target_ = target;
    status_ = status;
    Clock& clock = Clock::instance();
    startMs_ = clock.nowMs();
    // Already there: tick() sees a span of 0 and finishes at once, so done runs before forward()
    // or reverse() returns.
    if (value_ == target) {
        tick();
        return;
    }
    timer_ = clock.periodic(kFrameMs, [this] { tick(); });
    if (!repeating_) {
        // With 300 ms and a value of 0.25, a forward run has 0.75 * 300 = 225 ms left. The 16 ms
        // frames fall at 224 and 240, so this shot lands the end on time; rounding up keeps it
        // from firing short.
        const auto remaining = qint64(std::ceil(std::abs(target - value_) * double(durationMs_)));
        endTimer_ = clock.singleShot(remaining, [this] { tick(); });
    }
}

void ClockAnimation::tick()
{
    const qint64 elapsed = Clock::instance().nowMs() - startMs_;
    if (repeating_) {
        value_ = double(elapsed % durationMs_) / double(durationMs_);
        if (onTick_)
            onTick_();
        return;
    }
    // The run covers |target - from| of the whole range in proportion to the duration.
    const double span = std::abs(target_ - from_);
    const double progress = span <= 0 ? 1.0 : std::min(1.0, double(elapsed) / (double(durationMs_) * span));
    value_ = from_ + (target_ - from_) * progress;
    if (progress >= 1.0) {
        value_ = target_;
        timer_.cancel();
        endTimer_.cancel();
        status_ = target_ >= 1.0 ? Status::completed : Status::dismissed;
        // Timers, status and done_ are settled before the callbacks, so a callback can start a new
        // run without this one clearing its done_.
        auto done = std::exchange(done_, nullptr);
        if (onTick_)
            onTick_();
        if (done)
            done();
        return;
    }
    if (onTick_)
        onTick_();
}

QEasingCurve ClockAnimation::easeInOut()
{
    QEasingCurve curve(QEasingCurve::BezierSpline);
    curve.addCubicBezierSegment(QPointF(0.42, 0.0), QPointF(0.58, 1.0), QPointF(1.0, 1.0));
    return curve;
}

QEasingCurve ClockAnimation::easeIn()
{
    QEasingCurve curve(QEasingCurve::BezierSpline);
    curve.addCubicBezierSegment(QPointF(0.42, 0.0), QPointF(1.0, 1.0), QPointF(1.0, 1.0));
    return curve;
}

QEasingCurve ClockAnimation::easeOut()
{
    QEasingCurve curve(QEasingCurve::BezierSpline);
    curve.addCubicBezierSegment(QPointF(0.0, 0.0), QPointF(0.58, 1.0), QPointF(1.0, 1.0));
    return curve;
}

} // namespace mofan
