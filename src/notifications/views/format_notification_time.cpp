#include "notifications/views/format_notification_time.h"

#include "notifications/models/notification.h"

#include "core/clock/clock.h"

namespace mofan {

namespace {
constexpr qint64 kMinuteMs = 60 * 1000;
constexpr qint64 kHourMs = 60 * kMinuteMs;
constexpr qint64 kDayMs = 24 * kHourMs;
constexpr qint64 kWeekMs = 7 * kDayMs;
} // namespace

QString formatNotificationTime(const Notification& notification)
{
    const QDateTime& created = notification.createdAt;
    const qint64 elapsed = Clock::instance().nowMs() - created.toMSecsSinceEpoch();
    if (elapsed < kMinuteMs)
        return QStringLiteral("刚刚");
    if (elapsed < kHourMs)
        return QString::number(elapsed / kMinuteMs) + QStringLiteral("分钟前");
    if (elapsed < kDayMs)
        return QString::number(elapsed / kHourMs) + QStringLiteral("小时前");
    if (elapsed < kWeekMs)
        return QString::number(elapsed / kDayMs) + QStringLiteral("天前");
    const QDate date = created.date();
    return QStringLiteral("%1/%2").arg(date.month()).arg(date.day());
}

} // namespace mofan
