/*
 * Sends requests through one client made on demand and reduces replies to plain data or a
 * ServiceError. call() rests on send(), which rests on getApiClient(), so the first request also
 * makes the client. A refusal is a value from send() but an exception from call().
 */
#include "studio/services/studio_api_client.h"

#include "core/api/service_error.h"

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

QCoro::Task<Result<ApiResult>> StudioApiClient::send(QByteArray method, QString path,
                                                     std::optional<QueryParameters> query, Json body)
{
    const TokenApiClient client = co_await getApiClient();
    // Only GET passes the query on, and only POST and PUT the body; a method other than these
    // three goes out as DELETE.
    if (method == "GET")
        co_return co_await client.get(path, query);
    if (method == "POST")
        co_return co_await client.postJson(path, body);
    if (method == "PUT")
        co_return co_await client.put(path, body);
    co_return co_await client.delete_(path);
}

QCoro::Task<Json> StudioApiClient::call(QByteArray method, QString path, std::optional<QueryParameters> query,
                                        Json body, QString fixed, bool needsData)
{
    auto sent = send(std::move(method), std::move(path), std::move(query), std::move(body));
    const Result<ApiResult> reply = co_await std::move(sent);
    if (reply.isLeft())
        throw ServiceError(reply.failure().msg.isEmpty() ? fixed : reply.failure().msg);
    const ApiResult& result = reply.value();
    // A JSON null counts as no data; when none is needed, the caller gets a null Json.
    const bool hasData = result.data && !result.data->is_null();
    if (!result.success || (needsData && !hasData))
        throw ServiceError(result.msg.isEmpty() ? fixed : result.msg);
    Json data = hasData ? *result.data : Json();
    co_return data;
}

} // namespace mofan
