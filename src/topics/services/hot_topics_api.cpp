/*
 * Builds the requests of the hot topics and hands back their tasks. The public methods only put
 * together a path with a query or a body; the coroutines get and post then obtain a signed-in
 * client for that one call and send the request. Failures are not handled here, so an exception
 * reaches whoever awaits the task.
 */
#include "topics/services/hot_topics_api.h"

#include "core/api/token_api_client.h"
#include "records/json_read.h"

namespace mofan {

namespace {

// Path and query are taken by value: the calling method returns while the request still runs, so
// references to its locals would dangle.
QCoro::Task<Result<ApiResult>> get(QString path, std::optional<QueryParameters> query)
{
    const TokenApiClient client = co_await createSignedInTokenClient();
    co_return co_await client.get(path, query);
}

QCoro::Task<Result<ApiResult>> post(QString path, Json body)
{
    const TokenApiClient client = co_await createSignedInTokenClient();
    co_return co_await client.postJson(path, body);
}

} // namespace

QCoro::Task<Result<ApiResult>> HotTopicsApi::hotData() const
{
    return get(QString::fromLatin1(kHotDataPath), std::nullopt);
}

// The page number goes out as given, so the first page is 0; the size is fixed by kPageSize.
QCoro::Task<Result<ApiResult>> HotTopicsApi::hotPage(QString platform, std::int64_t page) const
{
    QueryParameters query;
    query.insert(QStringLiteral("platform"), platform);
    query.insert(QStringLiteral("page"), QString::number(page));
    query.insert(QStringLiteral("size"), QString::number(kPageSize));
    return get(QString::fromLatin1(kHotDataPath), std::move(query));
}

QCoro::Task<Result<ApiResult>> HotTopicsApi::collections(std::int64_t page) const
{
    QueryParameters query;
    query.insert(QStringLiteral("page"), QString::number(page));
    query.insert(QStringLiteral("size"), QString::number(kCollectionsPageSize));
    return get(QString::fromLatin1(kCollectionsPath), std::move(query));
}

QCoro::Task<Result<ApiResult>> HotTopicsApi::createCollection(NewHotCollection item) const
{
    Json body = Json::object();
    body["platform"] = jsonText(item.platform);
    body["hot_item_id"] = jsonText(item.hotItemID);
    body["title"] = jsonText(item.title);
    body["cover"] = jsonText(item.cover);
    body["url"] = jsonText(item.url);
    // Sent as a JSON number, unlike the text fields above.
    body["hot_value"] = item.hotValue;
    return post(QString::fromLatin1(kCreateCollectionPath), std::move(body));
}

QCoro::Task<Result<ApiResult>> HotTopicsApi::deleteCollection(QString id) const
{
    Json body = Json::object();
    body["id"] = jsonText(id);
    return post(QString::fromLatin1(kDeleteCollectionPath), std::move(body));
}

} // namespace mofan
