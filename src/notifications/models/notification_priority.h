#pragma once
// How pressing a notification is; a missing or unknown wire text reads as
// normal.
#include "records/enum.h"
#include "records/wire_names.h"

#include <QString>

namespace mofan {

enum class NotificationPriority { low, normal, high, urgent };
MOFAN_ENUM(NotificationPriority, low, normal, high, urgent)

// The server's texts; read with readWireEnum(obj, key, kNotificationPriorityWire, NotificationPriority::normal).
inline constexpr WireName<NotificationPriority> kNotificationPriorityWire[] = {
    {NotificationPriority::low, "low"},
    {NotificationPriority::normal, "normal"},
    {NotificationPriority::high, "high"},
    {NotificationPriority::urgent, "urgent"},
};

QString notificationPriorityLabel(NotificationPriority priority);

} // namespace mofan
