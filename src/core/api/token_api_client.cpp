#include "core/api/token_api_client.h"

#include "core/api/api_envelope.h"
#include "core/config/app_settings.h"
#include "records/json_read.h"

namespace mofan {

TokenApiClient::TokenApiClient(QString baseUrl, QString token, QString appVersion)
    : connection_(std::move(baseUrl), Secret(std::move(token)), std::move(appVersion))
{
}

QCoro::Task<TokenApiClient> TokenApiClient::create(QString baseUrl, QString token)
{
    co_return TokenApiClient(std::move(baseUrl), std::move(token), AppSettings::instance().appVersion());
}

QCoro::Task<Result<ApiResult>> TokenApiClient::get(const QString& path,
                                                   const std::optional<QueryParameters>& query) const
{
    return ApiConnection::send("GET", connection_.request(path, query));
}

QCoro::Task<Result<ApiResult>> TokenApiClient::postJson(const QString& path, const Json& body) const
{
    return ApiConnection::send("POST", connection_.request(path), jsonToUtf8(body));
}

QCoro::Task<Result<ApiResult>> TokenApiClient::put(const QString& path, const Json& body) const
{
    return ApiConnection::send("PUT", connection_.request(path), jsonToUtf8(body));
}

QCoro::Task<Result<ApiResult>> TokenApiClient::delete_(const QString& path) const
{
    return ApiConnection::send("DELETE", connection_.request(path));
}

Result<ApiResult> TokenApiClient::parseResponse(const HttpReply& reply)
{
    return parseApiEnvelope(reply);
}

QCoro::Task<TokenApiClient> createTokenApiClient(QString token)
{
    return TokenApiClient::create(AppSettings::instance().baseUrl(), std::move(token));
}

} // namespace mofan
