#pragma once
// Where a notification stands on the server; a missing or unknown wire text
// reads as active.
#include "records/enum.h"
#include "records/wire_names.h"

#include <QString>

namespace mofan {

enum class NotificationStatus { active, read, expired, deleted, archived };
MOFAN_ENUM(NotificationStatus, active, read, expired, deleted, archived)

// The server's texts; read with readWireEnum(obj, key, kNotificationStatusWire, NotificationStatus::active).
inline constexpr WireName<NotificationStatus> kNotificationStatusWire[] = {
    {NotificationStatus::active, "active"},
    {NotificationStatus::read, "read"},
    {NotificationStatus::expired, "expired"},
    {NotificationStatus::deleted, "deleted"},
    {NotificationStatus::archived, "archived"},
};

QString notificationStatusLabel(NotificationStatus status);

} // namespace mofan
