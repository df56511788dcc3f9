/*
 * Builds the JSON body, waits for a client that carries the sign-in, then posts; an exception from
 * either wait reaches the caller, saveAiScore.
 */
#include "instant_creation/result/services/ai_score_api.h"

#include "core/api/token_api_client.h"
#include "records/json.h"

namespace mofan {

QCoro::Task<> postAiScore(QString creationId, qint64 score)
{
    const Json body{{"id", creationId.toStdString()}, {"score", std::to_string(score)}};
    const TokenApiClient client = co_await createSignedInTokenClient();
    [[maybe_unused]] const Result<ApiResult> reply = co_await client.postJson(kCreateAiScorePath, body);
}

} // namespace mofan
