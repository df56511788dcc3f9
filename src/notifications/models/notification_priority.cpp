/*
 * Gives each priority its Chinese label.
 */
#include "notifications/models/notification_priority.h"

namespace mofan {

QString notificationPriorityLabel(NotificationPriority priority)
{
    switch (priority) {
    case NotificationPriority::low:
        return QStringLiteral("低");
    case NotificationPriority::normal:
        return QStringLiteral("普通");
    case NotificationPriority::high:
        return QStringLiteral("高");
    case NotificationPriority::urgent:
        return QStringLiteral("紧急");
    }
    // Reached only by a value outside the enumerators, such as one cast from an integer; the label
    // is then a null string.
    return {};
}

} // namespace mofan
