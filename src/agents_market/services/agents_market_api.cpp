/*
 * Sends the market's requests for categories, run history and task records, and turns the replies
 * into models. Each request first obtains a signed-in client. A failed request comes back as the
 * failure inside the Result, whereas a reply whose data has the wrong shape throws JsonReadError
 * out of the coroutine, so callers have to be ready for both.
 */
#include "agents_market/services/agents_market_api.h"

#include "core/api/token_api_client.h"
#include "records/json_read.h"

namespace mofan {

namespace {

// The client is a local of this coroutine, so it stays alive until the awaited request has
// finished.
QCoro::Task<Result<ApiResult>> postForAgentsMarket(QString path, Json body)
{
    const TokenApiClient client = co_await createSignedInTokenClient();
    co_return co_await client.postJson(path, body);
}

// Gives back a reference into the reply, or to a shared null value when the reply has no data. The
// null then fails the callers' checks for a list or an object, so absent data is reported like
// data of a wrong kind.
const Json& agentsMarketReplyData(const ApiResult& reply)
{
    static const Json none;
    return reply.data ? reply.data.value() : none;
}

} // namespace

QCoro::Task<Result<QList<AICategory>>> AgentsMarketApi::categories() const
{
    const QString path = QString::fromLatin1(kCategoriesPath);
    const TokenApiClient client = co_await createSignedInTokenClient();
    const Result<ApiResult> reply = co_await client.get(path);
    if (reply.isLeft())
        co_return Result<QList<AICategory>>(reply.failure());
    co_return categoriesFromJson(agentsMarketReplyData(reply.value()));
}

QCoro::Task<Result<QList<TDWIMAiCardCallRecord>>> AgentsMarketApi::history(QString cardId,
                                                                            std::int64_t beforeId) const
{
    Json body = Json::object();
    body["card_id"] = jsonText(cardId);
    body["before_id"] = beforeId;
    body["limit"] = kHistoryPageSize;
    const Result<ApiResult> reply = co_await postForAgentsMarket(QString::fromLatin1(kHistoryPath), std::move(body));
    if (reply.isLeft())
        co_return Result<QList<TDWIMAiCardCallRecord>>(reply.failure());
    // Refers into reply, which therefore has to stay alive until the loop is done.
    const Json& data = agentsMarketReplyData(reply.value());
    if (!data.is_array())
        throw JsonReadError("data", "is not a list");
    QList<TDWIMAiCardCallRecord> records;
    for (const Json& record : data) {
        if (!record.is_object())
            throw JsonReadError("data", "holds an element that is not an object");
        records.append(callRecordFromJson(record));
    }
    co_return records;
}

QCoro::Task<Result<ApiResult>> AgentsMarketApi::deleteHistory(QString recordId) const
{
    Json body = Json::object();
    body["id"] = jsonText(recordId);
    // The reply is passed on as it is; its data is not looked at.
    co_return co_await postForAgentsMarket(QString::fromLatin1(kDeleteHistoryPath), std::move(body));
}

QCoro::Task<Result<TDWIMAiCardCallRecord>> AgentsMarketApi::taskRecord(QString taskId) const
{
    Json body = Json::object();
    body["task_id"] = jsonText(taskId);
    const Result<ApiResult> reply = co_await postForAgentsMarket(QString::fromLatin1(kTaskRecordPath),
                                                                 std::move(body));
    if (reply.isLeft())
        co_return Result<TDWIMAiCardCallRecord>(reply.failure());
    const Json& data = agentsMarketReplyData(reply.value());
    // A single record is expected here, not a list as in history.
    if (!data.is_object())
        throw JsonReadError("data", "is not an object");
    co_return callRecordFromJson(data);
}

// Reads the id as a decimal number: "42" gives 42, while empty text, "abc" or a number too large
// for 64 bits gives 0.
std::int64_t historyIdNumber(const QString& recordId)
{
    bool ok = false;
    const qlonglong number = recordId.toLongLong(&ok);
    return ok ? std::int64_t(number) : 0;
}

} // namespace mofan
