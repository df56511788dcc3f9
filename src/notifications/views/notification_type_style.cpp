#include "notifications/views/notification_type_style.h"

#include "kit/icons/material_icon.h"
#include "kit/theme/app_theme.h"
#include "kit/theme/secondary_text.h"
#include "kit/theme/fixed_colors.h"

namespace mofan {

int notificationTypeIcon(NotificationType type)
{
    switch (type) {
    case NotificationType::taskStatusChanged:
        return material::kSync;
    case NotificationType::taskAssigned:
        return material::kAssignmentInd;
    case NotificationType::taskCompleted:
        return material::kCheckCircle;
    case NotificationType::taskFailed:
        return material::kError;
    case NotificationType::taskDeadlineWarning:
        return material::kAlarm;
    case NotificationType::taskStarted:
        return material::kPlayCircle;
    case NotificationType::taskPaused:
        return material::kPauseCircle;
    case NotificationType::taskCancelled:
        return material::kCancel;
    case NotificationType::memberJoinedStudio:
        return material::kPersonAdd;
    case NotificationType::memberLeftStudio:
        return material::kPersonRemove;
    case NotificationType::studioCreated:
        return material::kAddBusiness;
    case NotificationType::studioUpdated:
        return material::kEdit;
    case NotificationType::systemAlert:
        return material::kWarning;
    case NotificationType::capabilityUsed:
        return material::kBolt;
    }
    return material::kNotificationsNone;
}

QColor notificationTypeColor(NotificationType type, const FixedColors& colors)
{
    switch (type) {
    case NotificationType::taskStatusChanged:
    case NotificationType::studioUpdated:
        return colors.notificationAccent;
    case NotificationType::taskAssigned:
        return colors.notificationIndigo;
    case NotificationType::taskCompleted:
    case NotificationType::memberJoinedStudio:
        return colors.notificationGreen;
    case NotificationType::taskFailed:
    case NotificationType::systemAlert:
        return colors.notificationRed;
    case NotificationType::taskDeadlineWarning:
    case NotificationType::taskPaused:
        return colors.notificationOrange;
    case NotificationType::taskStarted:
        return colors.notificationTeal;
    case NotificationType::taskCancelled:
    case NotificationType::memberLeftStudio:
        return colors.notificationGrey;
    case NotificationType::studioCreated:
    case NotificationType::capabilityUsed:
        return colors.notificationPurple;
    }
    return colors.notificationAccent;
}

QColor notificationMutedText(const AppTheme& theme)
{
    return secondaryTextColor(theme);
}

} // namespace mofan
