#pragma once
// The wait of a launch step that must not compete with the first frame: done
// once the frame is on screen, or after `limitMs` on the clock when it never
// comes (a window that is not shown). No frame given: done at once.
#include "records/one_shot.h"

#include <QtGlobal>

#include <optional>

namespace QCoro {
template <typename T>
class Task;
}

namespace mofan {

class Clock;

// Long enough for any first frame, short enough that work waiting behind a
// window that never paints still starts.
inline constexpr qint64 kFirstFrameWaitLimitMs = 3000;

QCoro::Task<void> afterFirstFrame(std::optional<OneShot<>> frame, Clock& clock,
                                  qint64 limitMs = kFirstFrameWaitLimitMs);

} // namespace mofan
