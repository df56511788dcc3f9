#include "notifications/services/notification_service.h"

#include "core/api/token_api_client.h"
#include "records/json_read.h"
#include "records/text.h"

#include <exception>
#include <optional>
#include <stdexcept>

namespace mofan {

namespace {

const QString kNetworkFailure = QStringLiteral("网络请求失败: ");

[[noreturn]] void fail(const QString& text)
{
    throw std::runtime_error(toUtf8(text));
}

// The record read from the reply's data; a member it cannot read is a
// network failure like a lost reply.
template <class Record>
Record readRecord(const Json& data)
{
    try {
        return Record::fromJson(data);
    } catch (const std::exception& e) {
        fail(kNetworkFailure + QString::fromUtf8(e.what()));
    }
}

} // namespace

QCoro::Task<Json> NotificationService::call(QByteArray method, QString path, QueryParameters query, Json body,
                                            QString failure)
{
    // Named, not a conditional's temporary: GCC 12 loses those in a coroutine.
    std::optional<QueryParameters> parameters;
    if (!query.isEmpty())
        parameters = query;
    std::optional<Result<ApiResult>> reply;
    try {
        const TokenApiClient api = co_await createSignedInTokenClient();
        if (method == "GET")
            reply = co_await api.get(path, parameters);
        else
            reply = co_await api.postJson(path, body);
    } catch (const std::exception& e) {
        fail(kNetworkFailure + QString::fromUtf8(e.what()));
    }
    if (reply->isLeft())
        fail(failure + reply->failure().msg);
    const ApiResult& result = reply->value();
    if (!result.data || !result.data->is_object())
        fail(failure + result.msg);
    Json data = *result.data;
    co_return data;
}

QCoro::Task<NotificationListResponse> NotificationService::fetchNotifications(NotificationQuery query)
{
    QueryParameters parameters;
    parameters.insert(QStringLiteral("page"), QString::number(query.page));
    parameters.insert(QStringLiteral("page_size"), QString::number(query.pageSize));
    if (query.isRead)
        parameters.insert(QStringLiteral("is_read"), *query.isRead ? QStringLiteral("true") : QStringLiteral("false"));
    parameters.insert(QStringLiteral("sort_by"), query.sortBy);
    parameters.insert(QStringLiteral("sort_order"), query.sortOrder);
    auto reply = call("GET", QString::fromLatin1(kListPath), parameters, Json(), QStringLiteral("获取通知列表失败: "));
    const Json data = co_await std::move(reply);
    co_return readRecord<NotificationListResponse>(data);
}

QCoro::Task<NotificationBatchResult> NotificationService::markNotificationsRead(MarkNotificationsReadRequest request)
{
    auto reply = call("POST", QString::fromLatin1(kMarkReadPath), {}, request.toJson(),
                      QStringLiteral("标记通知已读失败: "));
    const Json data = co_await std::move(reply);
    co_return readRecord<NotificationBatchResult>(data);
}

QCoro::Task<NotificationBatchResult> NotificationService::deleteNotifications(DeleteNotificationsRequest request)
{
    auto reply = call("POST", QString::fromLatin1(kDeletePath), {}, request.toJson(), QStringLiteral("删除通知失败: "));
    const Json data = co_await std::move(reply);
    co_return readRecord<NotificationBatchResult>(data);
}

QCoro::Task<NotificationBatchResult> NotificationService::markAllNotificationsRead()
{
    auto reply = call("POST", QString::fromLatin1(kMarkAllReadPath), {}, Json::object(),
                      QStringLiteral("标记所有通知已读失败: "));
    const Json data = co_await std::move(reply);
    co_return readRecord<NotificationBatchResult>(data);
}

QCoro::Task<NotificationSummary> NotificationService::fetchUnreadSummary(UnreadCountQuery query)
{
    QueryParameters parameters;
    if (query.lastNotificationId)
        parameters.insert(QStringLiteral("last_notification_id"), *query.lastNotificationId);
    auto reply = call("GET", QString::fromLatin1(kUnreadCountPath), parameters, Json(),
                      QStringLiteral("获取未读数量失败: "));
    const Json data = co_await std::move(reply);
    co_return readRecord<NotificationSummary>(data);
}

} // namespace mofan
