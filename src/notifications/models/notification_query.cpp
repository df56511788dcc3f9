/*
 * Builds the request for a page of notifications and converts it to and from JSON.
 */
#include "notifications/models/notification_query.h"

#include "records/json_read.h"

namespace mofan {

// Sets only the page and the filter; size and sorting keep the defaults from the header.
NotificationQuery NotificationQuery::newestFirst(std::int64_t page, Nullable<bool> isRead)
{
    NotificationQuery query;
    query.page = page;
    query.isRead = isRead;
    return query;
}

NotificationQuery NotificationQuery::fromJson(const Json& json)
{
    NotificationQuery query;
    query.page = optionalInt(json, "page").valueOr(1);
    query.pageSize = optionalInt(json, "page_size").valueOr(kPageSize);
    query.isRead = optionalBool(json, "is_read");
    // Falls back to the values the new query already holds, so the sorting defaults are stated in
    // one place.
    query.sortBy = optionalText(json, "sort_by").valueOr(query.sortBy);
    query.sortOrder = optionalText(json, "sort_order").valueOr(query.sortOrder);
    return query;
}

Json NotificationQuery::toJson() const
{
    return Json{
        {"page", page},
        {"page_size", pageSize},
        {"is_read", jsonNullable(isRead)},
        {"sort_by", jsonText(sortBy)},
        {"sort_order", jsonText(sortOrder)},
    };
}

} // namespace mofan
