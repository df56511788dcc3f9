#pragma once
// What a notification is about. The server names each kind by a wire text;
// a missing or unknown one reads as systemAlert.
#include "records/enum.h"
#include "records/wire_names.h"

#include <QString>

namespace mofan {

enum class NotificationType {
    taskStatusChanged,
    taskAssigned,
    taskCompleted,
    taskFailed,
    taskDeadlineWarning,
    taskStarted,
    taskPaused,
    taskCancelled,
    memberJoinedStudio,
    memberLeftStudio,
    studioCreated,
    studioUpdated,
    systemAlert,
    capabilityUsed,
};
MOFAN_ENUM(NotificationType, taskStatusChanged, taskAssigned, taskCompleted, taskFailed, taskDeadlineWarning,
           taskStarted, taskPaused, taskCancelled, memberJoinedStudio, memberLeftStudio, studioCreated, studioUpdated,
           systemAlert, capabilityUsed)

// The server's texts; read with readWireEnum(obj, key, kNotificationTypeWire, NotificationType::systemAlert).
inline constexpr WireName<NotificationType> kNotificationTypeWire[] = {
    {NotificationType::taskStatusChanged, "task_status_changed"},
    {NotificationType::taskAssigned, "task_assigned"},
    {NotificationType::taskCompleted, "task_completed"},
    {NotificationType::taskFailed, "task_failed"},
    {NotificationType::taskDeadlineWarning, "task_deadline_warning"},
    {NotificationType::taskStarted, "task_started"},
    {NotificationType::taskPaused, "task_paused"},
    {NotificationType::taskCancelled, "task_cancelled"},
    {NotificationType::memberJoinedStudio, "member_joined_studio"},
    {NotificationType::memberLeftStudio, "member_left_studio"},
    {NotificationType::studioCreated, "studio_created"},
    {NotificationType::studioUpdated, "studio_updated"},
    {NotificationType::systemAlert, "system_alert"},
    {NotificationType::capabilityUsed, "capability_used"},
};

// What the detail dialog calls the kind ("任务完成").
QString notificationTypeLabel(NotificationType type);

} // namespace mofan
