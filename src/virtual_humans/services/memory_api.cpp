#include "virtual_humans/services/memory_api.h"

#include "core/api/token_api_client.h"
#include "records/json_read.h"

namespace mofan {

namespace {

// The data of any reply, refused ones included; null when there is none.
Json replyData(const Result<ApiResult>& reply)
{
    const ApiResult& result = reply.isLeft() ? static_cast<const ApiResult&>(reply.failure()) : reply.value();
    return result.data.valueOr(Json());
}

} // namespace

QCoro::Task<MemoryDocumentPage> MemoryApi::documentsPage(QString virtualHumanId, std::int64_t page) const
{
    QueryParameters query;
    query.insert(QStringLiteral("virtual_human_id"), virtualHumanId);
    query.insert(QStringLiteral("page"), QString::number(page));
    query.insert(QStringLiteral("limit"), QString::number(kPageSize));
    const TokenApiClient client = co_await createSignedInTokenClient();
    const Result<ApiResult> reply = co_await client.get(QString::fromLatin1(kDocumentsPath), query);
    co_return memoryDocumentPageFromJson(replyData(reply));
}

QCoro::Task<MemorySegmentList> MemoryApi::segments(QString documentId, QString virtualHumanId) const
{
    QueryParameters query;
    query.insert(QStringLiteral("document_id"), documentId);
    query.insert(QStringLiteral("virtual_human_id"), virtualHumanId);
    const TokenApiClient client = co_await createSignedInTokenClient();
    const Result<ApiResult> reply = co_await client.get(QString::fromLatin1(kSegmentsPath), query);
    co_return memorySegmentListFromJson(replyData(reply));
}

QCoro::Task<Result<ApiResult>> MemoryApi::deleteDocument(QString documentId, QString virtualHumanId) const
{
    Json body = Json::object();
    body["document_id"] = jsonText(documentId);
    body["virtual_human_id"] = jsonText(virtualHumanId);
    const TokenApiClient client = co_await createSignedInTokenClient();
    co_return co_await client.postJson(QString::fromLatin1(kDeletePath), body);
}

} // namespace mofan
