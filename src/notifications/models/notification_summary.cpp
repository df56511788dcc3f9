#include "notifications/models/notification_summary.h"

#include "records/json_read.h"

namespace mofan {

NotificationSummary NotificationSummary::fromJson(const Json& json)
{
    NotificationSummary summary;
    summary.totalUnread = optionalInt(json, "total_unread").valueOr(0);
    summary.studioUnread = optionalInt(json, "studio_unread").valueOr(0);
    summary.highPriorityUnread = optionalInt(json, "high_priority_unread").valueOr(0);
    summary.hasNew = optionalBool(json, "has_new").valueOr(false);
    return summary;
}

Json NotificationSummary::toJson() const
{
    return Json{
        {"total_unread", totalUnread},
        {"studio_unread", studioUnread},
        {"high_priority_unread", highPriorityUnread},
        {"has_new", hasNew},
    };
}

} // namespace mofan
