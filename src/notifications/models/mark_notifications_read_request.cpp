/*
 * Turns the ids of a mark-as-read request into JSON and back; when no list can be read, the
 * request holds an empty one.
 */
#include "notifications/models/mark_notifications_read_request.h"

#include "records/json_read.h"

namespace mofan {

MarkNotificationsReadRequest MarkNotificationsReadRequest::fromJson(const Json& json)
{
    return MarkNotificationsReadRequest{optionalTextList(json, "notification_ids").valueOr(QStringList())};
}

Json MarkNotificationsReadRequest::toJson() const
{
    return Json{{"notification_ids", jsonTextList(notificationIds)}};
}

} // namespace mofan
