/*
 * Turns the ids of a delete request into JSON and back; when no list can be read, the request
 * holds an empty one.
 */
#include "notifications/models/delete_notifications_request.h"

#include "records/json_read.h"

namespace mofan {

DeleteNotificationsRequest DeleteNotificationsRequest::fromJson(const Json& json)
{
    return DeleteNotificationsRequest{optionalTextList(json, "notification_ids").valueOr(QStringList())};
}

Json DeleteNotificationsRequest::toJson() const
{
    return Json{{"notification_ids", jsonTextList(notificationIds)}};
}

} // namespace mofan
