/*
 * Races the frame signal against a clock timer: both complete one shared one-shot, and the caller
 * resumes on whichever comes first.
 */
#include "core/launch/first_frame_wait.h"

#include "core/clock/clock.h"
#include "core/clock/timer_handle.h"
#include "core/state/run_detached.h"

#include <qcoro/qcorotask.h>

namespace mofan {

namespace {

QCoro::Task<> completeWhenDone(OneShot<> first, OneShot<> then)
{
    co_await first;
    then.complete();
}

} // namespace

QCoro::Task<void> afterFirstFrame(std::optional<OneShot<>> frame, Clock& clock, qint64 limitMs)
{
    if (!frame || frame->isCompleted())
        co_return;
    auto ready = OneShot<>::resumingFromEventLoop();
    // The handle must stay alive until the wait ends, as dropping it would stop the timer.
    const TimerHandle limit = clock.singleShot(limitMs, [ready]() mutable { ready.complete(); });
    runDetached(completeWhenDone(*frame, ready));
    co_await ready;
}

} // namespace mofan
