#pragma once
// Client of the server API with a token given by the caller; besides GET and
// POST it offers PUT and DELETE.
#include "core/api/api_connection.h"

#include <qcoro/qcoroasyncgenerator.h>

namespace mofan {

class TokenApiClient {
public:
    TokenApiClient(QString baseUrl, QString token, QString appVersion);

    static QCoro::Task<TokenApiClient> create(QString baseUrl, QString token);

    const QString& baseUrl() const { return connection_.baseUrl(); }
    const QString& token() const { return connection_.token().value(); }
    const QString& appVersion() const { return connection_.appVersion(); }
    const ApiConnection& connection() const { return connection_; }

    QCoro::Task<Result<ApiResult>> get(const QString& path,
                                       const std::optional<QueryParameters>& query = std::nullopt) const;
    QCoro::Task<Result<ApiResult>> postJson(const QString& path, const Json& body) const;
    QCoro::Task<Result<ApiResult>> put(const QString& path, const Json& body) const;
    QCoro::Task<Result<ApiResult>> delete_(const QString& path) const;
    // POST with a JSON body; the reply is read as a stream of text blocks (streamedPost).
    QCoro::AsyncGenerator<QString> postStream(const QString& path, const Json& body) const;

    static Result<ApiResult> parseResponse(const HttpReply& reply);

private:
    ApiConnection connection_;
};

// A TokenApiClient for the app's base URL with the given token.
QCoro::Task<TokenApiClient> createTokenApiClient(QString token);

} // namespace mofan
