#include "core/api/api_client.h"

#include "core/api/api_envelope.h"
#include "core/config/app_settings.h"
#include "core/user/current_user.h"
#include "records/json_read.h"

namespace mofan {

ApiClient::ApiClient(QString baseUrl, QString token, QString appVersion)
    : connection_(std::move(baseUrl), Secret(std::move(token)), std::move(appVersion))
{
}

QCoro::Task<ApiClient> ApiClient::create(QString baseUrl)
{
    const Ref<UserInfo> user = co_await readCurrentUser();
    co_return ApiClient(std::move(baseUrl), user ? user->tokenText() : QString(),
                        AppSettings::instance().appVersion());
}

QCoro::Task<Result<ApiResult>> ApiClient::get(const QString& path, const std::optional<QueryParameters>& query) const
{
    return ApiConnection::send("GET", connection_.request(path, query));
}

QCoro::Task<Result<ApiResult>> ApiClient::postJson(const QString& path, const Json& body) const
{
    return ApiConnection::send("POST", connection_.request(path), jsonToUtf8(body));
}

Result<ApiResult> ApiClient::parseResponse(const HttpReply& reply)
{
    return parseApiEnvelope(reply);
}

QCoro::Task<ApiClient> createApiClient()
{
    return ApiClient::create(AppSettings::instance().baseUrl());
}

} // namespace mofan
