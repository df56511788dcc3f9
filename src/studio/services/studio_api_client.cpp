#include "studio/services/studio_api_client.h"

namespace mofan {

QCoro::Task<TokenApiClient> StudioApiClient::getApiClient()
{
    if (!client_) {
        TokenApiClient made = co_await createTokenApiClient();
        // Two first calls may both have made one; the first kept wins.
        if (!client_)
            client_ = std::move(made);
    }
    TokenApiClient client = *client_;
    co_return client;
}

} // namespace mofan
