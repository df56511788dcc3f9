#pragma once
// The age of a notification as its views show it, by the app clock, in whole
// units: "刚刚" under a minute (and for a time in the future), then "N分钟前",
// "N小时前", "N天前", and from 7 days on the month and day of its creation
// ("3/7") in the zone its time was given in.
#include <QString>

namespace mofan {

struct Notification;

QString formatNotificationTime(const Notification& notification);

} // namespace mofan
