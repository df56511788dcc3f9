/*
 * Builds the JSON body of each call and sends both through one helper, which signs in a client,
 * posts and reduces the reply to a bool.
 */
#include "instant_creation/actions/services/output_action_api.h"

#include "core/api/token_api_client.h"
#include "records/json.h"
#include "records/json_read.h"

namespace mofan {

namespace {

// Path and body are taken by value so that they live in the coroutine while it waits for the
// client and the reply.
QCoro::Task<bool> postOutputActionRequest(QString path, Json body)
{
    const TokenApiClient client = co_await createSignedInTokenClient();
    const Result<ApiResult> reply = co_await client.postJson(path, body);
    // isRight() is tested before value() is read; a reply on the other side counts as not
    // accepted, as does one without success.
    const bool accepted = reply.isRight() && reply.value().success;
    co_return accepted;
}

} // namespace

QCoro::Task<bool> postReEditorText(QString creationId, QString text)
{
    Json body = Json::object();
    body["id"] = jsonText(creationId);
    body["re_editor_text"] = jsonText(text);
    const bool accepted = co_await postOutputActionRequest(kReEditorTextPath, std::move(body));
    co_return accepted;
}

QCoro::Task<bool> postCallRecordLike(QString recordId, qint64 like)
{
    Json body = Json::object();
    body["id"] = jsonText(recordId);
    body["like"] = like;
    const bool accepted = co_await postOutputActionRequest(kCallRecordLikePath, std::move(body));
    co_return accepted;
}

} // namespace mofan
