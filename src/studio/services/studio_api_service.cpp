/*
 * Carries out the requests for studios, their members and the available virtual humans, and parses
 * the replies into records. The usual path builds the address and body, awaits api_.call(),
 * parses, and lets one catch put the operation's fixed text before the failure. Removing a member
 * and generating a studio use api_.send() instead, which returns a refusal as a value, and judge
 * the reply themselves. Requests do not wait for one another, so a caller that needs an order must
 * await each in turn.
 */
#include "studio/services/studio_api_service.h"

#include "core/api/path_segment.h"
#include "core/api/service_error.h"
#include "core/api/transport_error.h"
#include "core/logging/log_text.h"
#include "records/json_read.h"

#include <QDebug>

#include <exception>
#include <optional>

namespace mofan {

namespace {

void studioLine(const QString& text)
{
    qDebug().noquote() << QStringLiteral("[StudioApiServiceImpl] ") + text;
}

// The caught error again, as the operation's fixed text and its printed form.
[[noreturn]] void rethrowWrapped(const QString& fixed, const std::exception_ptr& error)
{
    // A refusal "denied" under the text T becomes "T: Exception: denied"; a refusal without a
    // message becomes "T: Exception: T", since T was also the fallback.
    throw ServiceError(fixed + QStringLiteral(": ") + describeException(error));
}

// Gives send() users the same fallback that call() applies itself.
QString messageOr(const QString& message, const QString& fixed)
{
    return message.isEmpty() ? fixed : message;
}

QString studiosPath()
{
    return QString::fromLatin1(StudioApiServiceImpl::kStudiosPath);
}

QString studioPath(const QString& studioId)
{
    return studiosPath() + QLatin1Char('/') + encodePathSegment(studioId);
}

// Each id is encoded on its own, so only the slashes written here separate segments.
QString memberPath(const QString& studioId, const QString& memberId)
{
    return studioPath(studioId) + QStringLiteral("/members/") + encodePathSegment(memberId);
}

// An exception_ptr shows its type only by being thrown again, so it is rethrown and caught here;
// types not listed read as "Exception".
QString errorTypeName(const std::exception_ptr& error)
{
    try {
        std::rethrow_exception(error);
    } catch (const ServiceError&) {
        return QStringLiteral("ServiceError");
    } catch (const TransportError&) {
        return QStringLiteral("TransportError");
    } catch (const JsonReadError&) {
        return QStringLiteral("JsonReadError");
    } catch (...) {
        return QStringLiteral("Exception");
    }
}

} // namespace

QCoro::Task<StudioListPage> StudioApiServiceImpl::fetchStudios(std::int64_t page, std::int64_t pageSize)
{
    const QString fixed = QStringLiteral("获取工作室列表失败");
    try {
        QueryParameters query;
        query.insert(QStringLiteral("page"), QString::number(page));
        query.insert(QStringLiteral("page_size"), QString::number(pageSize));
        const QString path = studiosPath();
        // The task is named before it is awaited, here and in the other operations, because GCC 12
        // frees temporaries of an awaited call's arguments early.
        auto call = api_.call("GET", path, query, Json(), fixed, true);
        const Json data = co_await std::move(call);
        co_return StudioListPage::fromJson(data);
    } catch (...) {
        rethrowWrapped(fixed, std::current_exception());
    }
}

QCoro::Task<AIStudio> StudioApiServiceImpl::fetchStudio(QString studioId)
{
    const QString fixed = QStringLiteral("获取工作室详情失败");
    try {
        const QString path = studioPath(studioId);
        auto call = api_.call("GET", path, std::nullopt, Json(), fixed, true);
        const Json data = co_await std::move(call);
        co_return AIStudio::fromJson(data);
    } catch (...) {
        rethrowWrapped(fixed, std::current_exception());
    }
}

QCoro::Task<QList<AIStudioMember>> StudioApiServiceImpl::fetchStudioMembers(QString studioId)
{
    const QString fixed = QStringLiteral("获取工作室成员列表失败");
    try {
        const QString path = studioPath(studioId) + QStringLiteral("/members");
        auto call = api_.call("GET", path, std::nullopt, Json(), fixed, true);
        const Json data = co_await std::move(call);
        // Needed because looping over a JSON object would visit its values and take them for
        // members.
        if (!data.is_array())
            throw JsonReadError("data", "must be a list");
        QList<AIStudioMember> members;
        // One member that cannot be read fails the whole list.
        for (const Json& item : data)
            members.append(AIStudioMember::fromJson(item));
        co_return members;
    } catch (...) {
        rethrowWrapped(fixed, std::current_exception());
    }
}

QCoro::Task<AIStudio> StudioApiServiceImpl::createStudio(CreateStudioRequest request)
{
    const QString fixed = QStringLiteral("创建工作室失败");
    try {
        const Json body = request.toJson();
        const QString path = studiosPath();
        auto call = api_.call("POST", path, std::nullopt, body, fixed, true);
        const Json data = co_await std::move(call);
        // The studio comes from the reply, not from the request, which is why call() was told that
        // data is needed.
        co_return AIStudio::fromJson(data);
    } catch (...) {
        rethrowWrapped(fixed, std::current_exception());
    }
}

QCoro::Task<AIStudio> StudioApiServiceImpl::updateStudio(QString studioId, UpdateStudioRequest request)
{
    const QString fixed = QStringLiteral("更新工作室失败");
    try {
        const QString path = studioPath(studioId);
        const Json body = request.toJson();
        auto call = api_.call("PUT", path, std::nullopt, body, fixed, true);
        const Json data = co_await std::move(call);
        co_return AIStudio::fromJson(data);
    } catch (...) {
        rethrowWrapped(fixed, std::current_exception());
    }
}

QCoro::Task<> StudioApiServiceImpl::deleteStudio(QString studioId)
{
    const QString fixed = QStringLiteral("删除工作室失败");
    try {
        const QString path = studioPath(studioId);
        // Nothing is read from the reply, so a success without data is accepted.
        auto call = api_.call("DELETE", path, std::nullopt, Json(), fixed, false);
        co_await std::move(call);
    } catch (...) {
        rethrowWrapped(fixed, std::current_exception());
    }
}

QCoro::Task<> StudioApiServiceImpl::clearStudioMembers(QString studioId)
{
    const QString fixed = QStringLiteral("清空工作室成员失败");
    try {
        const QString path = studioPath(studioId) + QStringLiteral("/members");
        // This DELETE goes to the address of the whole member list; removeStudioMember adds a
        // member id to the same address to take out just one.
        auto call = api_.call("DELETE", path, std::nullopt, Json(), fixed, false);
        co_await std::move(call);
    } catch (...) {
        rethrowWrapped(fixed, std::current_exception());
    }
}

QCoro::Task<AIStudioMember> StudioApiServiceImpl::addStudioMember(QString studioId, AddStudioMemberRequest request)
{
    const QString fixed = QStringLiteral("添加虚拟人到工作室失败");
    try {
        const QString path = studioPath(studioId) + QStringLiteral("/members");
        const Json body = request.toJson();
        auto call = api_.call("POST", path, std::nullopt, body, fixed, true);
        const Json data = co_await std::move(call);
        // As in createStudio, the record is the reply's own, so a success without data throws
        // before this point.
        co_return AIStudioMember::fromJson(data);
    } catch (...) {
        rethrowWrapped(fixed, std::current_exception());
    }
}

QCoro::Task<> StudioApiServiceImpl::removeStudioMember(QString studioId, QString memberId)
{
    const QString fixed = QStringLiteral("从工作室移除虚拟人失败");
    studioLine(QStringLiteral("开始删除虚拟人成员..."));
    studioLine(QStringLiteral("工作室ID: ") + studioId);
    studioLine(QStringLiteral("成员ID: ") + memberId);
    // Kept until after the try, so that a refused reply and a request that threw go through the
    // same two log lines and the same wrapping.
    std::exception_ptr error;
    try {
        const QString path = memberPath(studioId, memberId);
        studioLine(QStringLiteral("API URL: ") + path);
        studioLine(QStringLiteral("发送DELETE请求..."));
        // send() hands back a refusal too, so the outcome and message can be logged before they
        // are judged; call() would already have thrown.
        auto call = api_.send("DELETE", path, std::nullopt, Json());
        const Result<ApiResult> reply = co_await std::move(call);
        // Only a reply that arrived and reports success counts; a left result has no value to
        // read, so its message comes from failure() instead.
        const bool success = reply.isRight() && reply.value().success;
        const QString msg = reply.isLeft() ? reply.failure().msg : reply.value().msg;
        studioLine(QStringLiteral("API响应: success=") + (success ? QStringLiteral("true") : QStringLiteral("false"))
                   + QStringLiteral(", msg=") + msg);
        // Thrown into the catch just below, so the caller sees the message with the fixed text in
        // front: "denied" ends as fixed + ": Exception: denied".
        if (!success) {
            const QString message = messageOr(msg, fixed);
            studioLine(QStringLiteral("API调用失败: ") + message);
            throw ServiceError(message);
        }
        studioLine(QStringLiteral("虚拟人成员删除成功"));
    } catch (...) {
        error = std::current_exception();
    }
    if (error) {
        studioLine(QStringLiteral("删除虚拟人成员异常: ") + describeException(error));
        studioLine(QStringLiteral("异常类型: ") + errorTypeName(error));
        rethrowWrapped(fixed, error);
    }
}

QCoro::Task<> StudioApiServiceImpl::updateMemberStatus(QString studioId, QString memberId, AIStudioMemberStatus status)
{
    const QString fixed = QStringLiteral("更新虚拟成员状态失败");
    try {
        const QString path = memberPath(studioId, memberId) + QStringLiteral("/status");
        // The status goes out as its entry in kMemberStatusWire, so a new status needs an entry
        // there as well.
        const Json body{{"status", wireJson(kMemberStatusWire, status)}};
        auto call = api_.call("PUT", path, std::nullopt, body, fixed, false);
        co_await std::move(call);
    } catch (...) {
        rethrowWrapped(fixed, std::current_exception());
    }
}

QCoro::Task<AutoGenerateStudioResult> StudioApiServiceImpl::autoGenerateStudio(AutoGenerateStudioRequest request)
{
    std::exception_ptr error;
    try {
        const Json body = request.toJson();
        const QString path = QString::fromLatin1(kAutoGeneratePath);
        auto call = api_.send("POST", path, std::nullopt, body);
        const Result<ApiResult> reply = co_await std::move(call);
        // The tests run from left to right, so value() and data are touched only once they are
        // known to exist. A success with missing or null data falls through to the ServiceError
        // below.
        if (reply.isRight() && reply.value().success && reply.value().data && !reply.value().data->is_null()) {
            const Json& data = *reply.value().data;
            if (!data.is_object())
                throw StudioFormatError(QStringLiteral("响应数据格式错误: payload must be a map"));
            // The result may be nested or bare: {"data": {...}} is read from the inner object, and
            // an object without that member is read as it is. A member found there that is no
            // object is a format error.
            const Json* inner = findMember(data, "data");
            if (inner && !inner->is_object())
                throw StudioFormatError(QStringLiteral("响应数据格式错误: payload must be a map"));
            co_return AutoGenerateStudioResult::fromJson(inner ? *inner : data);
        }
        const QString msg = reply.isLeft() ? reply.failure().msg : reply.value().msg;
        throw ServiceError(messageOr(msg, QStringLiteral("自动生成工作室失败")));
    } catch (const StudioFormatError& e) {
        // An exception thrown in one handler is not caught by the next handler of the same try, so
        // a format error leaves with this prefix alone and skips the fixed text added below.
        throw ServiceError(QStringLiteral("数据解析失败: ") + e.message());
    } catch (...) {
        error = std::current_exception();
    }
    // Reached only with error set, since the try block either returns or throws.
    rethrowWrapped(QStringLiteral("自动生成工作室失败"), error);
}

QCoro::Task<AvailableVirtualHumanPage> AvailableVirtualHumanApi::fetchAvailableVirtualHumans(std::int64_t page,
                                                                                            QString searchQuery)
{
    const QString fixed = QStringLiteral("获取可用虚拟人失败");
    try {
        QueryParameters query;
        query.insert(QStringLiteral("page"), QString::number(page));
        query.insert(QStringLiteral("page_size"), QString::number(kPageSize));
        // An empty search is left out of the query altogether, not sent as an empty value.
        if (!searchQuery.isEmpty())
            query.insert(QStringLiteral("search_query"), searchQuery);
        // Sent with every page, searched or not, as is the fixed page size; the caller chooses
        // only the page and the search text.
        query.insert(QStringLiteral("available_only"), QStringLiteral("true"));
        const QString path = QString::fromLatin1(kAvailablePath);
        auto call = api_.call("GET", path, query, Json(), fixed, true);
        const Json data = co_await std::move(call);
        co_return AvailableVirtualHumanPage::fromJson(data);
    } catch (...) {
        rethrowWrapped(fixed, std::current_exception());
    }
}

} // namespace mofan
