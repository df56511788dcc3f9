#pragma once
// The server's notification endpoints, each call with a fresh client of the
// signed-in user. A call gives its record or throws std::runtime_error whose
// text is what the notification centre shows: the operation's failure text
// followed by the server's message when the server refused or sent no data
// object, "网络请求失败: " followed by the error when no reply came, nobody is
// signed in or the data could not be read. Calls may overlap; keep the service
// in a shared_ptr while one runs.
#include "notifications/models/delete_notifications_request.h"
#include "notifications/models/mark_notifications_read_request.h"
#include "notifications/models/notification_batch_result.h"
#include "notifications/models/notification_list_response.h"
#include "notifications/models/notification_query.h"
#include "notifications/models/notification_summary.h"
#include "notifications/models/unread_count_query.h"

#include "core/api/api_connection.h"

#include <QByteArray>
#include <QString>

#include <qcoro/qcorotask.h>

namespace mofan {

class NotificationService {
public:
    static constexpr const char* kListPath = "/api/v1/notifications";
    static constexpr const char* kMarkReadPath = "/api/v1/notifications/mark-read";
    static constexpr const char* kDeletePath = "/api/v1/notifications/delete";
    static constexpr const char* kMarkAllReadPath = "/api/v1/notifications/mark-all-as-read";
    static constexpr const char* kUnreadCountPath = "/api/v1/notifications/unread-count";

    // GET with "page", "page_size", "is_read" (only when asked), "sort_by", "sort_order".
    QCoro::Task<NotificationListResponse> fetchNotifications(NotificationQuery query);
    // POST {"notification_ids": [...]}.
    QCoro::Task<NotificationBatchResult> markNotificationsRead(MarkNotificationsReadRequest request);
    QCoro::Task<NotificationBatchResult> deleteNotifications(DeleteNotificationsRequest request);
    // POST {}.
    QCoro::Task<NotificationBatchResult> markAllNotificationsRead();
    // GET with "last_notification_id" only when there is one.
    QCoro::Task<NotificationSummary> fetchUnreadSummary(UnreadCountQuery query);

private:
    // One round trip: the reply's data object, else the failure thrown.
    QCoro::Task<Json> call(QByteArray method, QString path, QueryParameters query, Json body, QString failure);
};

} // namespace mofan
