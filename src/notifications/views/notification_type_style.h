#pragma once
// How the views mark a kind of notification: a Material icon and a hue.
#include "notifications/models/notification_type.h"

#include <QColor>

namespace mofan {

struct FixedColors;

// A code point of kit/icons/material_icon.h.
int notificationTypeIcon(NotificationType type);
QColor notificationTypeColor(NotificationType type, const FixedColors& colors);

} // namespace mofan
