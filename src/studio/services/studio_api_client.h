#pragma once
// The API client of a studio-family service: made on first use with the
// stored user's token ("" without one, which the server then refuses) and
// kept for the service object's life, so a new page reads the token again.
#include "core/api/token_api_client.h"

#include <qcoro/qcorotask.h>

#include <optional>

namespace mofan {

class StudioApiClient {
public:
    // The stored client, made first when there is none yet.
    QCoro::Task<TokenApiClient> getApiClient();

private:
    std::optional<TokenApiClient> client_;
};

} // namespace mofan
