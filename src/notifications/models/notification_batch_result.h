#pragma once
// The server's answer to a change of several notifications.
#include "records/json_fwd.h"
#include "records/record.h"

#include <QStringList>

#include <cstdint>

namespace mofan {

struct NotificationBatchResult {
    std::int64_t successCount = 0;
    std::int64_t failureCount = 0;
    Nullable<QStringList> errors;

    // The counts must be integers and "errors" a list of texts; throws
    // JsonReadError otherwise.
    static NotificationBatchResult fromJson(const Json& json);
    Json toJson() const;
};
MOFAN_RECORD(NotificationBatchResult, successCount, failureCount, errors)

} // namespace mofan
