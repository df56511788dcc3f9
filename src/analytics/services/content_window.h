#pragma once
// The six-day window of recent works and the time texts of the platforms.
// The window begins six days before the clock's current local time, taken
// afresh at each call.
#include "core/clock/clock.h"
#include "records/json.h"

#include <QDateTime>
#include <QString>

#include <cstdint>
#include <optional>

namespace mofan {

inline constexpr qint64 kContentWindowMs = 6LL * 24 * 60 * 60 * 1000;

// The member at the dotted path ("article_attr.create_time"); nothing when a
// step is not an object or the member is absent or null.
std::optional<Json> valueAtPath(const Json& item, const QString& path);

// A text with "-" as an ISO date-time (a blank may stand for the "T"; local
// without a zone); otherwise milliseconds since the epoch, 10 characters
// meaning seconds. Throws std::invalid_argument on anything else.
QDateTime parsePlatformTime(const Json& value);

QDateTime contentWindowStart(const Clock& clock = Clock::instance());

// Whether an item's time at the path is earlier than the window's start;
// items without one are passed over. Throws what parsePlatformTime throws.
bool hasItemBeforeWindow(const Json& items, const QString& path, const Clock& clock = Clock::instance());
// The items, in order, whose time at the path is later than the window's start.
Json keepItemsInWindow(const Json& items, const QString& path, const Clock& clock = Clock::instance());

// "yyyy-MM-dd HH:mm:ss" in local time of seconds (or milliseconds) since the epoch.
QString formatTimestamp(std::int64_t value, bool seconds = true);

} // namespace mofan
