#pragma once
// Client of the server API with the stored user's token. Services create one
// per operation; creating it only reads the stored user and the app version.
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
