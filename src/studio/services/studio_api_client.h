#pragma once
// The API client of a studio-family service: made on first use with the
// stored user's token ("" without one, which the server then refuses) and
// kept for the service object's life, so a new page reads the token again.
#include "core/api/token_api_client.h"
#include "records/json.h"

#include <QByteArray>
#include <QString>

#include <qcoro/qcorotask.h>

#include <optional>

namespace mofan {

class StudioApiClient {
public:
    // The stored client, made first when there is none yet.
    QCoro::Task<TokenApiClient> getApiClient();

    // One request ("GET", "POST", "PUT" or "DELETE") with the stored client.
    QCoro::Task<Result<ApiResult>> send(QByteArray method, QString path, std::optional<QueryParameters> query,
                                        Json body);
    // The accepted reply's data. A refusal, or a success without data when
    // data is needed, throws ServiceError with the reply's message, or
    // `fixed` when it has none.
    QCoro::Task<Json> call(QByteArray method, QString path, std::optional<QueryParameters> query, Json body,
                           QString fixed, bool needsData);

private:
    std::optional<TokenApiClient> client_;
};

} // namespace mofan
