/*
 * Sends the history requests and reads their replies into creations. Detail and delete go through
 * the client's postJson, whereas the history page sends its request itself to get at the raw
 * reply, which ragCreationHistoryPageFromReply then reads. The page reader is written once as a
 * template over both JSON forms.
 */
#include "instant_creation/engine/services/rag_creation_history_api.h"

#include "core/api/api_envelope.h"
#include "core/api/token_api_client.h"
#include "records/json_dom_read.h"
#include "records/json_read.h"

#include <QNetworkRequest>

namespace mofan {

namespace {

// This overload and the next let readRagCreationHistoryPage read an item by the same call,
// whichever JSON form it comes in.
TDWIMAiRagCreation ragCreationOf(const Json& item)
{
    return ragCreationFromJson(item);
}

TDWIMAiRagCreation ragCreationOf(simdjson::dom::element item)
{
    return ragCreationFromDom(item);
}

// Value is either a simdjson element or Json. Without a list the page has no creations, and
// without "has_more" it says that there are no more, so a caller that pages by this flag ends
// there.
template <class Value>
RagCreationHistoryPage readRagCreationHistoryPage(const Value& data)
{
    RagCreationHistoryPage page;
    if (const auto creations = optionalList(data, "data")) {
        page.creations.reserve(qsizetype(creations->size()));
        for (const auto& item : *creations)
            page.creations.append(ragCreationOf(item));
    }
    page.hasMore = optionalBool(data, "has_more").valueOr(false);
    return page;
}

} // namespace

Result<RagCreationHistoryPage> ragCreationHistoryPageFromReply(const HttpReply& reply)
{
    RagCreationHistoryPage page;
    // The readers fill `page` through the reference while the envelope is parsed. A simdjson
    // element points into its parser's memory, so the page has to be built inside the callback and
    // the element not kept for later.
    const ApiDataReader readPage{
        [&page](const simdjson::dom::element& data) { page = readRagCreationHistoryPage(data); },
        [&page](const Json& data) { page = readRagCreationHistoryPage(data); }};
    const Result<ApiResult> result = parseApiEnvelope(reply, readPage);
    // The parse result is used only to tell a refusal; the creations themselves are already in
    // `page`.
    if (result.isLeft())
        return result.failure();
    return page;
}

QCoro::Task<Result<RagCreationHistoryPage>> RagCreationHistoryApi::fetchRagCreationHistory(std::int64_t beforeId) const
{
    Json body = Json::object();
    body["before_id"] = beforeId;
    const QString path = kHistoryPath;
    const QByteArray sent = jsonToUtf8(body);
    const QByteArray method = QByteArrayLiteral("POST");
    const TokenApiClient client = co_await createSignedInTokenClient();
    QNetworkRequest request = client.request(path);
    // Uses exchange instead of postJson because the page reader needs the HttpReply itself, not
    // data that has already been parsed.
    const HttpReply reply = co_await ApiConnection::exchange(method, std::move(request), sent);
    const Result<RagCreationHistoryPage> page = ragCreationHistoryPageFromReply(reply);
    co_return page;
}

QCoro::Task<Result<TDWIMAiRagCreation>> RagCreationHistoryApi::fetchRagCreationDetail(QString id) const
{
    Json body = Json::object();
    body["id"] = jsonText(id);
    const QString path = kDetailPath;
    const TokenApiClient client = co_await createSignedInTokenClient();
    const Result<ApiResult> reply = co_await client.postJson(path, body);
    if (reply.isLeft()) {
        // The failure is carried over into a Result of the creation type, since the reply's own
        // Result holds an ApiResult.
        const Result<TDWIMAiRagCreation> refused = reply.failure();
        co_return refused;
    }
    const Nullable<Json>& data = reply.value().data;
    // An accepted reply without data is passed on as a null Json, so ragCreationFromJson decides
    // what becomes of it.
    const Result<TDWIMAiRagCreation> creation = ragCreationFromJson(data ? *data : Json());
    co_return creation;
}

QCoro::Task<Result<ApiResult>> RagCreationHistoryApi::deleteRagCreation(QString id) const
{
    Json body = Json::object();
    body["id"] = jsonText(id);
    const QString path = kDeletePath;
    const TokenApiClient client = co_await createSignedInTokenClient();
    const Result<ApiResult> reply = co_await client.postJson(path, body);
    // Handed on as it came, so the caller sees a refusal and a success alike and has to tell them
    // apart.
    co_return reply;
}

} // namespace mofan
