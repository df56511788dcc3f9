#pragma once
// The task detail's time texts: how long ago ("刚刚", "5分钟前", "3天前",
// "2周前", "4个月前", "1年前"; a time later than now reads "刚刚"), and the
// history's absolute time in local time ("09:05" after today's midnight,
// "3/7 09:05" earlier this year, "2024/12/31" before).
#include <QDateTime>
#include <QString>

namespace mofan {

QString formatRelativeTime(const QDateTime& time, const QDateTime& now);
QString formatHistoryTime(const QDateTime& time, const QDateTime& now);

} // namespace mofan
