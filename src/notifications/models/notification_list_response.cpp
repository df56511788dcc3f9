/*
 * Converts a page of notifications between JSON and the record, leaving each entry to
 * Notification's own conversion. Absent paging members read as the first page of 20 with nothing
 * more to come.
 */
#include "notifications/models/notification_list_response.h"

#include "records/json_read.h"

namespace mofan {

NotificationListResponse NotificationListResponse::fromJson(const Json& json)
{
    NotificationListResponse page;
    if (const Json* list = findMember(json, "notifications")) {
        if (list->is_object()) {
            page.notifications.append(Notification::fromJson(*list));
        } else if (list->is_array()) {
            for (const Json& item : *list) {
                // One bad item fails the whole page: the exception leaves the function, and the
                // entries already read are lost with it.
                if (!item.is_object())
                    throw JsonReadError("notifications", "holds an item that is not an object");
                page.notifications.append(Notification::fromJson(item));
            }
        }
    }
    // A fraction is dropped, so 21.9 reads as 21.
    page.totalCount = optionalWholeNumber(json, "total_count").valueOr(0);
    page.unreadCount = optionalWholeNumber(json, "unread_count").valueOr(0);
    page.currentPage = optionalWholeNumber(json, "current_page").valueOr(1);
    page.pageSize = optionalWholeNumber(json, "page_size").valueOr(20);
    page.hasMore = optionalBool(json, "has_more").valueOr(false);
    return page;
}

Json NotificationListResponse::toJson() const
{
    // Starts as an array, so a page without notifications writes [] and not null.
    Json list = Json::array();
    for (const Notification& notification : notifications)
        list.push_back(notification.toJson());
    return Json{
        {"notifications", list},
        {"total_count", totalCount},
        {"unread_count", unreadCount},
        {"current_page", currentPage},
        {"page_size", pageSize},
        {"has_more", hasMore},
    };
}

} // namespace mofan
