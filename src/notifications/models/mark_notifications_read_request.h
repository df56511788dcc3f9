#pragma once
// The notifications to mark read. Its JSON form is {"notification_ids": [...]}.
#include "records/json_fwd.h"
#include "records/record.h"

#include <QStringList>

namespace mofan {

struct MarkNotificationsReadRequest {
    QStringList notificationIds;

    // Ids must be texts; throws JsonReadError otherwise.
    static MarkNotificationsReadRequest fromJson(const Json& json);
    Json toJson() const;
};
MOFAN_RECORD(MarkNotificationsReadRequest, notificationIds)

} // namespace mofan
