#include "notifications/models/unread_count_query.h"

#include "records/json_read.h"

namespace mofan {

UnreadCountQuery UnreadCountQuery::fromJson(const Json& json)
{
    return UnreadCountQuery{optionalText(json, "last_notification_id")};
}

Json UnreadCountQuery::toJson() const
{
    return Json{{"last_notification_id", jsonNullableText(lastNotificationId)}};
}

} // namespace mofan
