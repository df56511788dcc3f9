#pragma once
// The editor's scroll step: the scroll position glides to an offset.
#include <QCoro/QCoroTask>

#include <QEasingCurve>

class QScrollBar;

namespace mofan {

inline constexpr qint64 kScrollStepMs = 150;

// Moves the scroll bar's value to the offset (a negative one to 0) in 150 ms
// on a linear curve, unless told another duration and curve; finishes when it
// arrives or the scroll bar is gone. The caller limits the offset to the
// bar's range.
QCoro::Task<> animateScrollTo(QScrollBar* bar, int offset, qint64 durationMs = kScrollStepMs,
                              QEasingCurve curve = QEasingCurve(QEasingCurve::Linear));

} // namespace mofan
