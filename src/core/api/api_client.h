#pragma once
// Client of the server API with the stored user's token, whatever is stored:
// "" before anyone signed in. It serves the calls that must work without a
// signed-in user: sign-in, sign-up, the QR-code login, the launch's profile
// check and the version check. Calls made for the signed-in user take
// createSignedInTokenClient (core/api/token_api_client.h). Creating a client
// only reads the stored user and the app version.
#include "core/api/api_connection.h"

namespace mofan {

class ApiClient : public ApiConnection {
public:
    using ApiConnection::ApiConnection;

    // A client for the base URL with the stored user's token ("" without one).
    static QCoro::Task<ApiClient> create(QString baseUrl);
};

// An ApiClient for the app's base URL.
QCoro::Task<ApiClient> createApiClient();

} // namespace mofan
