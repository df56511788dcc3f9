/*
 * Builds the requests about bound accounts and returns the server's answers as Result values. Each
 * call assembles its query or body, waits for a signed-in token client, and then sends. Only the
 * page request interprets the reply's data; deletion and status update pass the ApiResult through.
 * The class has no fields, so overlapping calls share nothing here.
 */
#include "accounts/services/platform_account_api.h"

#include "core/api/token_api_client.h"
#include "records/json_read.h"

namespace mofan {

namespace {

// Keeps "no filter" apart from "empty filter" in the query. PlatformBloc uses both: its initial
// load passes absent values, its paging an empty platform.
QString platformAccountQueryValue(const Nullable<QString>& value)
{
    return value ? *value : QStringLiteral("null");
}

Json platformAccountStatusBatch(const QList<PlatformAccountStatus>& batch)
{
    // Starts as an array so that an empty batch is sent as [] and not as null. One invalid account
    // "a" gives [{"id": "a", "is_invalid": true}], and the entries keep the batch's order.
    Json entries = Json::array();
    for (const PlatformAccountStatus& status : batch) {
        Json entry = Json::object();
        entry["id"] = jsonText(status.id);
        entry["is_invalid"] = status.isInvalid;
        entries.push_back(std::move(entry));
    }
    Json body = Json::object();
    body["user_cookie_update_batch"] = std::move(entries);
    return body;
}

} // namespace

QCoro::Task<Result<PaginatedList>> PlatformAccountApi::fetchPlatformAccounts(std::int64_t page, std::int64_t size,
                                                                             Nullable<QString> platform,
                                                                             Nullable<QString> username,
                                                                             Nullable<QString> invalid) const
{
    QueryParameters query;
    // Page -1 is sent as 0 and page 3 as 3; the size goes out as given, without a range check.
    query.insert(QStringLiteral("page"), QString::number(page < 0 ? 0 : page));
    query.insert(QStringLiteral("size"), QString::number(size));
    query.insert(QStringLiteral("platform"), platformAccountQueryValue(platform));
    query.insert(QStringLiteral("username"), platformAccountQueryValue(username));
    query.insert(QStringLiteral("invalid"), platformAccountQueryValue(invalid));
    const std::optional<QueryParameters> parameters = query;
    const TokenApiClient client = co_await createSignedInTokenClient();
    const Result<ApiResult> reply = co_await client.get(QStringLiteral("/api/v1/user-platforms"), parameters);
    if (reply.isLeft())
        co_return Result<PaginatedList>::left(reply.failure());
    // Absent data is handed on as JSON null, so PaginatedList::fromJson decides about it. What
    // that throws is not caught here; PlatformBloc::loadInitial turns it into its request-failed
    // message.
    const Json data = reply.value().data.valueOr(Json());
    co_return Result<PaginatedList>::right(PaginatedList::fromJson(data));
}

QCoro::Task<Result<ApiResult>> PlatformAccountApi::deletePlatformAccount(QString id) const
{
    Json body = Json::object();
    body["id"] = jsonText(id);
    const TokenApiClient client = co_await createSignedInTokenClient();
    const Result<ApiResult> reply = co_await client.postJson(QStringLiteral("/api/v1/delete-user-platform"), body);
    co_return Result<ApiResult>(reply);
}

QCoro::Task<Result<ApiResult>> PlatformAccountApi::updateAccountStatuses(QList<PlatformAccountStatus> batch) const
{
    const Json body = platformAccountStatusBatch(batch);
    const TokenApiClient client = co_await createSignedInTokenClient();
    const Result<ApiResult> reply = co_await client.postJson(QStringLiteral("/api/v1/update-cookie"), body);
    co_return Result<ApiResult>(reply);
}

} // namespace mofan
