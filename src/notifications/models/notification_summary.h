#pragma once
// The unread summary the notification button polls for.
#include "records/json_fwd.h"
#include "records/record.h"

#include <cstdint>

namespace mofan {

struct NotificationSummary {
    std::int64_t totalUnread = 0;
    std::int64_t studioUnread = 0;
    std::int64_t highPriorityUnread = 0;
    // The server has notifications newer than the one the centre saw last.
    bool hasNew = false;

    // The counts must be integers; throws JsonReadError otherwise.
    static NotificationSummary fromJson(const Json& json);
    Json toJson() const;
};
MOFAN_RECORD(NotificationSummary, totalUnread, studioUnread, highPriorityUnread, hasNew)

} // namespace mofan
