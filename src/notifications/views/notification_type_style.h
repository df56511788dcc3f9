#pragma once
// How the notification views mark a kind of notification (a Material icon
// and a hue) and write their secondary texts.
#include "notifications/models/notification_type.h"

#include <QColor>

namespace mofan {

struct AppTheme;
struct FixedColors;

// A code point of kit/icons/material_icon.h.
int notificationTypeIcon(NotificationType type);
QColor notificationTypeColor(NotificationType type, const FixedColors& colors);
// Ages, hints and labels: readable but quieter than the text.
QColor notificationMutedText(const AppTheme& theme);

} // namespace mofan
