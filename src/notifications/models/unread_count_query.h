#pragma once
// What the unread summary is asked about: the newest notification the centre
// has seen, when it has seen one.
#include "records/json_fwd.h"
#include "records/record.h"

#include <QString>

namespace mofan {

struct UnreadCountQuery {
    Nullable<QString> lastNotificationId;

    static UnreadCountQuery fromJson(const Json& json);
    Json toJson() const;
};
MOFAN_RECORD(UnreadCountQuery, lastNotificationId)

} // namespace mofan
