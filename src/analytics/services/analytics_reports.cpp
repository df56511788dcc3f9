/*
 * Posts account reports and cookie invalidations to the server as coroutines and fetches the
 * analytics overview. Each call creates its own signed-in client, so the calls share no state and
 * need no order among themselves. The three posts drop their reply, while the overview fetch turns
 * a failed one into an exception.
 */
#include "analytics/services/analytics_reports.h"

#include "core/api/service_error.h"
#include "core/api/token_api_client.h"
#include "core/logging/log.h"
#include "records/json_read.h"

namespace mofan {

// The report is taken by value so that the coroutine frame owns it; a reference could dangle once
// the call suspends at the first co_await.
QCoro::Task<> reportContents(std::int64_t platformId, ContentReport report)
{
    const Json printed = report.toJson();
    Json body = Json::object();
    body["platform_id"] = platformId;
    body["scopes"] = printed["scopes"];
    body["contents"] = printed["contents"];
    const auto client = co_await createSignedInTokenClient();
    const auto reply = co_await client.postJson(QStringLiteral("/api/v1/data-analytics/contents/report"), body);
    (void)reply;
    logDebug(QStringLiteral("reportedContents: ") + jsonToText(printed));
}

QCoro::Task<> reportPlatformData(std::int64_t platformId, PlatformDataReport report)
{
    // Serialised once, for both the body and the log line after the post. The value is const, so
    // indexing does not add missing keys: toJson must supply "scopes" and "values".
    const Json printed = report.toJson();
    Json body = Json::object();
    body["platform_id"] = platformId;
    body["scopes"] = printed["scopes"];
    body["values"] = printed["values"];
    const auto client = co_await createSignedInTokenClient();
    const auto reply = co_await client.postJson(QStringLiteral("/api/v1/data-analytics/platform/report"), body);
    (void)reply;
    logDebug(QStringLiteral("reportedPlatformData: ") + jsonToText(printed));
}

QCoro::Task<> markCookieInvalid(std::int64_t platformId)
{
    Json entry = Json::object();
    // The id travels as text here, 42 as "42", whereas the two reports send platform_id as a
    // number.
    entry["id"] = std::to_string(platformId);
    entry["is_invalid"] = true;
    const Json body = Json {{"user_cookie_update_batch", Json::array({entry})}};
    const auto client = co_await createSignedInTokenClient();
    const auto reply = co_await client.postJson(QStringLiteral("/api/v1/update-cookie"), body);
    (void)reply;
}

QCoro::Task<std::optional<Json>> loadAnalyticsOverview()
{
    const auto client = co_await createSignedInTokenClient();
    const auto reply = co_await client.get(QStringLiteral("/api/v1/data-analytics/overview"));
    // The transport result is checked first, because value() may be read only when a reply
    // arrived.
    if (!reply.isRight() || !reply.value().success)
        throw ServiceError(QStringLiteral("Failed to load overview data"));
    const auto& data = reply.value().data;
    // Absent data and a JSON null both end as nullopt, which lets the caller tell an empty
    // overview from a failed one.
    if (!data.hasValue() || data.value().is_null())
        co_return std::nullopt;
    std::optional<Json> out = data.value();
    co_return out;
}

} // namespace mofan
