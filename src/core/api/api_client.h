#pragma once
// Client of the server API with the stored user's token. Services create one
// per operation; creating it only reads the stored user and the app version.
#include "core/api/api_connection.h"

namespace mofan {

class ApiClient {
public:
    ApiClient(QString baseUrl, QString token, QString appVersion);

    // A client for the base URL with the stored user's token ("" without one).
    static QCoro::Task<ApiClient> create(QString baseUrl);

    const QString& baseUrl() const { return connection_.baseUrl(); }
    const QString& token() const { return connection_.token().value(); }
    const QString& appVersion() const { return connection_.appVersion(); }

    QCoro::Task<Result<ApiResult>> get(const QString& path,
                                       const std::optional<QueryParameters>& query = std::nullopt) const;
    QCoro::Task<Result<ApiResult>> postJson(const QString& path, const Json& body) const;

    static Result<ApiResult> parseResponse(const HttpReply& reply);

private:
    ApiConnection connection_;
};

// An ApiClient for the app's base URL.
QCoro::Task<ApiClient> createApiClient();

} // namespace mofan
