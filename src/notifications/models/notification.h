#pragma once
// One notification of the signed-in user about the work of AI studios.
#include "notifications/models/notification_priority.h"
#include "notifications/models/notification_status.h"
#include "notifications/models/notification_studio_brief.h"
#include "notifications/models/notification_task_brief.h"
#include "notifications/models/notification_type.h"
#include "notifications/models/task_assignment_brief.h"

#include "records/json.h"
#include "records/record.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

namespace mofan {

struct Notification {
    QString id;
    QString userId;
    Nullable<QString> studioId;
    Nullable<QString> taskId;
    Nullable<QString> assignmentId;
    NotificationType type = NotificationType::systemAlert;
    NotificationPriority priority = NotificationPriority::normal;
    QString title;
    QString content;
    Json data = Json::object();
    QStringList channels;
    bool isRead = false;
    Nullable<QDateTime> readAt;
    Nullable<QDateTime> expiresAt;
    Nullable<QString> actionUrl;
    QString relatedEntityType;
    Nullable<QString> relatedEntityId;
    NotificationStatus status = NotificationStatus::active;
    QDateTime createdAt;
    QDateTime updatedAt;
    Nullable<NotificationStudioBrief> studio;
    Nullable<NotificationTaskBrief> task;
    Nullable<TaskAssignmentBrief> assignment;

    // The ids and "channels" take values of any kind; a missing type,
    // priority or status (or an unknown wire text) reads as systemAlert,
    // normal and active; missing times are the time of reading. Throws
    // JsonReadError for any other member of the wrong kind or a time that
    // does not parse.
    static Notification fromJson(const Json& json);
    Json toJson() const;

    // The same notification, read at `time`.
    Notification markedRead(const QDateTime& time) const;
};
MOFAN_RECORD(Notification, id, userId, studioId, taskId, assignmentId, type, priority, title, content, data, channels,
             isRead, readAt, expiresAt, actionUrl, relatedEntityType, relatedEntityId, status, createdAt, updatedAt,
             studio, task, assignment)

} // namespace mofan
