#pragma once
// Client of the server API with a token given by the caller; besides GET and
// POST it offers PUT, DELETE and streamed POST.
#include "core/api/api_connection.h"
#include "core/api/stream/streamed_post.h"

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
    // The same with a say in how it ends: failures raised, cancelling from outside.
    QCoro::AsyncGenerator<QString> postStream(const QString& path, const Json& body,
                                              StreamedPostOptions options) const;
};

// A TokenApiClient for the app's base URL with the given token, for a caller
// that holds a token of its own.
QCoro::Task<TokenApiClient> createTokenApiClient(QString token);

// A TokenApiClient with the stored user's token, or "" when nobody is signed
// in or the user has no token; never throws. Only for the studio family's
// services, which keep one client per service object and let the server
// refuse a missing token; every other signed-in call takes
// createSignedInTokenClient.
QCoro::Task<TokenApiClient> createTokenApiClient();

// The one way a service gets a client for a call made for the signed-in user
// (GET, POST, PUT, DELETE and streamed POST alike): a TokenApiClient for the
// app's base URL with the stored user's token, made afresh for each
// operation, so no call carries the token of an earlier sign-in. Throws
// ServiceError "用户未登录" (core/api/service_error.h) before any request when
// nobody is signed in or the stored user has no token. Calls that must work
// without a signed-in user take createApiClient (core/api/api_client.h).
QCoro::Task<TokenApiClient> createSignedInTokenClient();

} // namespace mofan
