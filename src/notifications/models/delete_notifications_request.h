#pragma once
// The notifications to delete. Its JSON form is {"notification_ids": [...]}.
#include "records/json_fwd.h"
#include "records/record.h"

#include <QStringList>

namespace mofan {

struct DeleteNotificationsRequest {
    QStringList notificationIds;

    // Ids must be texts; throws JsonReadError otherwise.
    static DeleteNotificationsRequest fromJson(const Json& json);
    Json toJson() const;
};
MOFAN_RECORD(DeleteNotificationsRequest, notificationIds)

} // namespace mofan
