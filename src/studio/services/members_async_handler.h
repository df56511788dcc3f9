#pragma once
// Runs one members load of the members panel under a 30-second limit on the
// app clock; any failure, the time-out included, is written to the debug
// console as a MembersErrorInfo and raised again.
#include <QString>

#include <qcoro/qcorotask.h>

namespace mofan {

class Clock;

inline constexpr qint64 kMembersLoadLimitMs = 30000;

QCoro::Task<> runMembersAsync(Clock& clock, QCoro::Task<> load);

} // namespace mofan
