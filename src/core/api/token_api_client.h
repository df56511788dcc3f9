#pragma once
// Client of the server API with a token given by the caller; besides GET and
// POST it offers PUT, DELETE and streamed POST.
#include "core/api/api_connection.h"

#include <qcoro/qcoroasyncgenerator.h>

namespace mofan {

class TokenApiClient : public ApiConnection {
public:
    using ApiConnection::ApiConnection;

    static QCoro::Task<TokenApiClient> create(QString baseUrl, QString token);

    QCoro::Task<Result<ApiResult>> put(const QString& path, const Json& body) const;
    QCoro::Task<Result<ApiResult>> delete_(const QString& path) const;
    // POST with a JSON body; the reply is read as a stream of text blocks (streamedPost).
    QCoro::AsyncGenerator<QString> postStream(const QString& path, const Json& body) const;
};

// A TokenApiClient for the app's base URL with the given token.
QCoro::Task<TokenApiClient> createTokenApiClient(QString token);

// A TokenApiClient for the signed-in user's token. Throws ServiceError
// (core/api/service_error.h) when no user is signed in or the user has no
// token.
QCoro::Task<TokenApiClient> createSignedInTokenClient();

} // namespace mofan
