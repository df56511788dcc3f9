/*
 * Reads and writes the success and failure counts and the errors of a batch change; absent counts
 * read as 0.
 */
#include "notifications/models/notification_batch_result.h"

#include "records/json_read.h"

namespace mofan {

NotificationBatchResult NotificationBatchResult::fromJson(const Json& json)
{
    NotificationBatchResult result;
    result.successCount = optionalInt(json, "success_count").valueOr(0);
    result.failureCount = optionalInt(json, "failure_count").valueOr(0);
    // Kept nullable, so an absent list stays distinct from an empty one and is written back as
    // null.
    result.errors = optionalTextList(json, "errors");
    return result;
}

Json NotificationBatchResult::toJson() const
{
    return Json{
        {"success_count", successCount},
        {"failure_count", failureCount},
        {"errors", errors ? jsonTextList(*errors) : Json()},
    };
}

} // namespace mofan
