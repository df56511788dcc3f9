/*
 * Builds the JSON bodies for starting a creation and for sending back crawled page texts, and
 * opens the creation's stream. postCreationRequest is a plain function, not a coroutine, so it has
 * finished reading the request by the time it returns the generator.
 */
#include "instant_creation/engine/services/creation_request.h"

#include "core/api/token_api_client.h"
#include "records/json_read.h"

namespace mofan {

Json creationRequestBody(const CreationRequest& request)
{
    Json body = Json::object();
    body["q"] = jsonText(request.topic.trimmed());
    // Written after the topic and before the options on purpose: the options come last and win, so
    // an option "q" would replace the trimmed topic with its own value, untrimmed.
    body["creation_mode"] = jsonText(request.creationMode);
    body["enable_image_generation"] = request.enableImageGeneration;
    // An unset id or text still gets its key, with null as the value, so the body has the same ten
    // keys before the options are added.
    body["role_id"] = jsonNullableText(request.roleId);
    body["template_id"] = jsonNullableText(request.templateId);
    body["memories"] = jsonNullableText(request.memories);
    body["domain_and_sub_domain_and_track"] = jsonNullableText(request.domainAndSubDomainAndTrack);
    body["domain_id"] = jsonNullableText(request.domainId);
    body["sub_domain_id"] = jsonNullableText(request.subDomainId);
    body["track_id"] = jsonNullableText(request.trackId);
    // An ordered object keeps a replaced key where it stood.
    if (request.options.is_object())
        for (const auto& [key, value] : request.options.items())
            body[key] = value;
    return body;
}

QCoro::AsyncGenerator<QString> postCreationRequest(const TokenApiClient& client, const CreationRequest& request,
                                                   StreamedPostOptions options)
{
    return client.postStream(kCreationRequestPath, creationRequestBody(request), std::move(options));
}

Json crawlResultsBody(const QString& requestId, const Json& texts)
{
    Json body = Json::object();
    body["request_id"] = jsonText(requestId);
    // Null or any other value that is not an object is sent as {}, so "data" is an object in every
    // case.
    body["data"] = texts.is_object() ? texts : Json::object();
    return body;
}

} // namespace mofan
