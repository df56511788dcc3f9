/*
 * Converts the work list's two records from JSON and back under the same keys, with the require
 * helpers guarding each field on the way in.
 */
#include "analytics/models/analytics_work_list.h"

#include "records/json_read.h"

namespace mofan {

AnalyticsTask AnalyticsTask::fromJson(const Json& json)
{
    // Braces evaluate left to right, so when both fields are bad the error raised is the one for
    // platformId.
    return AnalyticsTask {requireWholeNumber(json, "platformId"), requireText(json, "type")};
}

Json AnalyticsTask::toJson() const
{
    return Json {{"platformId", platformId}, {"type", jsonText(type)}};
}

AnalyticsAccount AnalyticsAccount::fromJson(const Json& json)
{
    AnalyticsAccount account;
    account.platformId = requireWholeNumber(json, "platformId");
    account.platformUsername = requireText(json, "platformUsername");
    account.platform = requireText(json, "platform");
    account.cookie = requireText(json, "cookie");
    return account;
}

Json AnalyticsAccount::toJson() const
{
    return Json {{"platformId", platformId},
                 {"platformUsername", jsonText(platformUsername)},
                 {"platform", jsonText(platform)},
                 {"cookie", jsonText(cookie)}};
}

} // namespace mofan
