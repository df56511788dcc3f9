#pragma once
// One page of the user's notifications.
#include "notifications/models/notification.h"

#include <QList>

#include <cstdint>

namespace mofan {

struct NotificationListResponse {
    QList<Notification> notifications;
    std::int64_t totalCount = 0;
    std::int64_t unreadCount = 0;
    std::int64_t currentPage = 1;
    std::int64_t pageSize = 20;
    bool hasMore = false;

    bool isEmpty() const { return notifications.isEmpty(); }

    // "notifications" is a list of objects or a single object (a page of
    // one); missing or of another kind it gives no notifications, while a
    // list item that is no object throws JsonReadError. The counts take any
    // number and drop its fraction.
    static NotificationListResponse fromJson(const Json& json);
    Json toJson() const;
};
MOFAN_RECORD(NotificationListResponse, notifications, totalCount, unreadCount, currentPage, pageSize, hasMore)

} // namespace mofan
