/*
 * Gives each notification status its Chinese label.
 */
#include "notifications/models/notification_status.h"

namespace mofan {

QString notificationStatusLabel(NotificationStatus status)
{
    switch (status) {
    case NotificationStatus::active:
        return QStringLiteral("有效");
    case NotificationStatus::read:
        return QStringLiteral("已读");
    case NotificationStatus::expired:
        return QStringLiteral("已过期");
    case NotificationStatus::deleted:
        return QStringLiteral("已删除");
    case NotificationStatus::archived:
        return QStringLiteral("已归档");
    }
    // Reached only by a value outside the five enumerators, such as one cast from an integer; the
    // label is then a null string.
    return {};
}

} // namespace mofan
