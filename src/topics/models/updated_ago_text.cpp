/*
 * Turns the gap between a batch time in seconds and a clock in milliseconds into a Chinese label,
 * in whole units rounded down.
 */
#include "topics/models/updated_ago_text.h"

#include <algorithm>

namespace mofan {

namespace {
constexpr qint64 kMinuteMs = 60'000;
constexpr qint64 kHourMs = 60 * kMinuteMs;
constexpr qint64 kDayMs = 24 * kHourMs;
constexpr qint64 kHoursBeforeDays = 23;
} // namespace

std::optional<QString> updatedAgoText(std::int64_t batchSeconds, qint64 nowMs)
{
    if (batchSeconds == 0)
        return std::nullopt;
    // A clock behind the server's must not read as a negative age.
    const qint64 age = std::max<qint64>(0, nowMs - batchSeconds * 1000);
    const qint64 minutes = age / kMinuteMs;
    if (minutes == 0)
        return QStringLiteral("刚刚更新");
    if (minutes < 60)
        return QString::number(minutes) + QStringLiteral("分钟前更新");
    const qint64 hours = age / kHourMs;
    // 47 hours is above 23, and its age divided by kDayMs gives 1, so it reads "1天前更新".
    if (hours > kHoursBeforeDays)
        return QString::number(age / kDayMs) + QStringLiteral("天前更新");
    return QString::number(hours) + QStringLiteral("小时前更新");
}

} // namespace mofan
