/*
 * Sends the profile change as one signed-in POST and reduces the reply to true or its failure.
 */
#include "core/account/user_profile_service.h"

#include "core/api/token_api_client.h"
#include "records/json_read.h"

namespace mofan {

QCoro::Task<Result<bool>> UserProfileService::updateUserProfile(Option<QString> name, Option<QString> iconUrl)
{
    Json body = Json::object();
    body["username"] = jsonText(name.valueOr(QString()));
    body["icon_url"] = jsonText(iconUrl.valueOr(QString()));
    // Throws when nobody is signed in, so nothing has been sent by then; this coroutine lets that
    // reach its caller.
    const TokenApiClient client = co_await createSignedInTokenClient();
    const Result<ApiResult> reply = co_await client.postJson(kUpdatePath, body);
    if (reply.isLeft())
        co_return reply.failure();
    co_return true;
}

} // namespace mofan
