/*
 * Turns a moment and the caller's "now" into short Chinese time labels. Neither function reads the
 * clock itself, so the result depends on the two arguments and, for the history time, the local
 * time zone.
 */
#include "studio_tasks/views/task_time_texts.h"

namespace mofan {

QString formatRelativeTime(const QDateTime& time, const QDateTime& now)
{
    const qint64 seconds = time.secsTo(now);
    if (seconds < 60)
        return QStringLiteral("刚刚");
    const qint64 minutes = seconds / 60;
    const qint64 hours = minutes / 60;
    const qint64 days = hours / 24;
    // Each division drops the remainder: 90 minutes is 1 hour and 0 days, so it reads "1小时前".
    if (days == 0)
        return hours >= 1 ? QStringLiteral("%1小时前").arg(hours) : QStringLiteral("%1分钟前").arg(minutes);
    if (days < 7)
        return QStringLiteral("%1天前").arg(days);
    // From 7 to 29 days: 13 days still reads "1周前", 29 days "4周前".
    if (days < 30)
        return QStringLiteral("%1周前").arg(days / 7);
    if (days < 365)
        return QStringLiteral("%1个月前").arg(days / 30);
    // Months count as 30 days and years as 365, so 364 days reads "12个月前" and 365 days "1年前".
    return QStringLiteral("%1年前").arg(days / 365);
}

QString formatHistoryTime(const QDateTime& time, const QDateTime& now)
{
    const QDateTime local = time.toLocalTime();
    const QDateTime midnight(now.toLocalTime().date(), QTime(0, 0));
    const QString clock = local.toString(QStringLiteral("HH:mm"));
    // The comparison is strict: today at exactly 00:00:00 falls through and is shown with its day.
    if (local > midnight)
        return clock;
    const QDate day = local.date();
    if (day.year() == now.toLocalTime().date().year())
        return QStringLiteral("%1/%2 ").arg(day.month()).arg(day.day()) + clock;
    return QStringLiteral("%1/%2/%3").arg(day.year()).arg(day.month()).arg(day.day());
}

} // namespace mofan
