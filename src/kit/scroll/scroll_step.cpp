#include "kit/scroll/scroll_step.h"

#include "kit/animation/clock_animation.h"
#include "records/one_shot.h"

#include <QPointer>
#include <QScrollBar>

#include <algorithm>

namespace mofan {

QCoro::Task<> animateScrollTo(QScrollBar* bar, int offset, qint64 durationMs, QEasingCurve curve)
{
    const QPointer<QScrollBar> target(bar);
    if (!target)
        co_return;
    const int from = target->value();
    const int to = std::max(0, offset);
    // Resumed from the event loop: the end is reported from inside the
    // animation's own timer callback, and resuming here at once would destroy
    // the animation under it.
    OneShot<> finished = OneShot<>::resumingFromEventLoop();
    ClockAnimation animation(durationMs);
    animation.setOnTick([&animation, &curve, target, from, to, finished]() mutable {
        if (!target) {
            animation.stop();
            finished.complete();
            return;
        }
        target->setValue(from + qRound((to - from) * curve.valueForProgress(animation.value())));
    });
    animation.forward([finished]() mutable { finished.complete(); });
    co_await finished;
}

} // namespace mofan
