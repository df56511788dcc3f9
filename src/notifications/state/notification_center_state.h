#pragma once
// Everything the notification centre shows: the loaded notifications, the
// paging position, the read filter, the unread count and whether newer
// notifications wait on the server.
#include "notifications/models/notification.h"
#include "notifications/models/notification_query.h"

#include "records/base_state.h"

#include <QList>

#include <cstdint>

namespace mofan {

struct NotificationCenterState : BaseState {
    QList<Notification> notifications; // newest first, as the server sends them
    std::int64_t currentPage = 1;      // the last page loaded
    std::int64_t pageSize = NotificationQuery::kPageSize;
    std::int64_t totalCount = 0;
    bool hasMore = true;
    bool isLoadingMore = false;
    std::int64_t unreadCount = 0;
    // Absent: all notifications; false: unread ones only; true: read ones only.
    Nullable<bool> readFilter;
    bool hasNew = false;
    // The newest notification of the last unfiltered first page.
    Nullable<QString> lastNotificationId;

    bool isEmpty() const { return notifications.isEmpty(); }

    // The copy every change starts from: its error cleared (an error lives
    // only in the state that reports it), 20 to a page.
    NotificationCenterState copy() const;

    PropList props() const override
    {
        return {isLoading,   errorMessage, notifications, currentPage, pageSize,          totalCount,
                hasMore,     isLoadingMore, unreadCount,  readFilter,  hasNew,            lastNotificationId};
    }
};
MOFAN_RECORD(NotificationCenterState, isLoading, errorMessage, notifications, currentPage, pageSize, totalCount,
             hasMore, isLoadingMore, unreadCount, readFilter, hasNew, lastNotificationId)

} // namespace mofan
