/*
 * Turns capability operations into requests through the studio client and their replies into
 * records. A public coroutine builds the path and body, awaits call() and parses the data, all
 * within one try, so failed checks, server refusals and parse failures leave as a ServiceError in
 * one of two forms. Only the paged list of a virtual human's capabilities is shared: identical
 * reads in flight meet in a process-wide table, which call() empties around each write. That table
 * has no lock, so its users must all run on one thread.
 */
#include "studio/services/capability_api.h"

#include "core/api/path_segment.h"
#include "core/api/service_error.h"
#include "core/logging/log_text.h"
#include "core/user/run_sign_in.h"
#include "records/json_read.h"
#include "records/one_shot.h"

#include <QDebug>

#include <exception>
#include <initializer_list>
#include <map>
#include <memory>

namespace mofan {

// Every task is named before it is awaited: GCC 12 frees temporaries of an
// awaited call's arguments early.

namespace {

void apiLine(const QString& text)
{
    qDebug().noquote() << QStringLiteral("[CapabilityAPI] ") + text;
}

// Create, update and delete end here: the message is the printed error alone, with no text that
// names the operation.
[[noreturn]] void rethrowCapabilityPrinted(const std::exception_ptr& error)
{
    throw ServiceError(describeException(error));
}

// Puts the operation's text in front: a refusal "denied" reaches the caller as fixed + ":
// Exception: denied".
[[noreturn]] void rethrowCapabilityFailure(const QString& fixed, const std::exception_ptr& error)
{
    throw ServiceError(fixed + QStringLiteral(": ") + describeException(error));
}

// rest is appended unencoded, so it may hold slashes but no id: "s1" with "/soft-capabilities"
// ends in "/studios/s1/soft-capabilities". Callers that add an enable id encode it themselves.
QString capabilityStudioPath(const QString& studioId, const char* rest)
{
    return QString::fromLatin1(CapabilityAPI::kStudiosPath) + QLatin1Char('/') + encodePathSegment(studioId)
           + QLatin1String(rest);
}

template <class Record>
Record capabilityObject(const Json& data)
{
    // Checked first, so that a list or a string in place of the record fails with this message,
    // whatever the record's own reader would do.
    if (!data.is_object())
        throw JsonReadError("data", "must be an object");
    return Record::fromJson(data);
}

// The list of an enables reply: the data itself, else the first listed key
// that holds a list; a lone enable object counts as a list of one when asked.
template <class Record>
QList<Record> capabilityEnables(const Json& data, std::initializer_list<const char*> keys, bool loneObject)
{
    // Points into data and owns nothing, so it must not outlive the caller's reply.
    const Json* list = data.is_array() ? &data : nullptr;
    if (!list && data.is_object()) {
        // The order of the keys decides, and a key whose value is no array is passed over:
        // {"enables": {}, "items": [a, b]} yields the two items.
        for (const char* key : keys) {
            const Json* member = findMember(data, key);
            if (member && member->is_array()) {
                list = member;
                break;
            }
        }
        // Reached only when no key held a list: {"studio_id": "s1"} becomes a list of one, while
        // {"data": [], "studio_id": "s1"} stays empty if "data" is among the keys.
        if (!list && loneObject && (findMember(data, "system_capability_id") || findMember(data, "studio_id")))
            return {Record::fromJson(data)};
    }
    // Without a list the result is empty, not an error.
    QList<Record> records;
    if (list)
        for (const Json& item : *list) {
            // One bad item fails the whole read; no partial list is returned.
            if (!item.is_object())
                throw JsonReadError("enables", "item is not an object");
            records.append(Record::fromJson(item));
        }
    return records;
}

QString kindOf(const Json& value)
{
    return QString::fromLatin1(value.type_name());
}

// Capability pages being read, by the sign-in they are read for and their
// address: the holders of one member that ask for the same page at once (the
// list and the mounts) share one request, but a read with another user's
// token never shares it. A write forgets them as it is sent and as it ends,
// so a read asked after it goes out anew, and so does every launch
// (forgetSharedReads).
using PageRead = std::shared_ptr<OneShot<Json>>;
// One table for the process, made on first use, so separate CapabilityAPI objects can join each
// other's reads.
std::map<QString, PageRead>& capabilityPagesInFlight()
{
    static std::map<QString, PageRead> pages;
    return pages;
}

// The table's key: the token's digest (no second copy of the secret is kept)
// and the address the read goes to.
QString capabilityPageKey(const TokenApiClient& client, const QString& path, const QueryParameters& parameters)
{
    // The hex digest holds no space, so the first space ends it. The query is part of the address,
    // so page 1 and page 2 get separate entries.
    return QString::fromLatin1(signInDigest(client.token()).toHex()) + u' ' + client.url(path, parameters).toString();
}

// The request that others wait for. However its coroutine ends, its entry
// goes and its waiters go on: a read dropped unanswered fails them.
class LeadingPageRead {
public:
    // Registers the read at once, so others can find it as soon as this object exists. Table and
    // object both hold the OneShot, which therefore survives a cleared table.
    explicit LeadingPageRead(QString key)
        : key_(std::move(key)), read_(std::make_shared<OneShot<Json>>(OneShot<Json>::resumingFromEventLoop()))
    {
        capabilityPagesInFlight()[key_] = read_;
    }
    LeadingPageRead(const LeadingPageRead&) = delete;
    LeadingPageRead& operator=(const LeadingPageRead&) = delete;
    // Runs after complete() and fail() too, so it counts on a settled OneShot keeping its first
    // outcome. The error made here matters only when neither was called, as when the coroutine is
    // destroyed while suspended.
    ~LeadingPageRead()
    {
        forget();
        read_->fail(std::make_exception_ptr(ServiceError(QStringLiteral("Request dropped"))));
    }

    void complete(const Json& data)
    {
        // The entry goes before the waiters are told, so a read they start on waking sends a new
        // request instead of finding this finished one.
        forget();
        read_->complete(data);
    }
    void fail(std::exception_ptr error)
    {
        forget();
        read_->fail(std::move(error));
    }

private:
    void forget()
    {
        auto& pages = capabilityPagesInFlight();
        // The key may already belong to a newer read: a write empties the table, the next read
        // registers under the same key, and then this one ends. Comparing the pointers leaves the
        // newer entry in place.
        if (const auto ours = pages.find(key_); ours != pages.end() && ours->second == read_)
            pages.erase(ours);
    }

    QString key_;
    PageRead read_;
};

} // namespace

void CapabilityAPI::forgetSharedReads()
{
    // Only the table lets go: each leader still holds its OneShot and settles it, so readers
    // already waiting get their answer.
    capabilityPagesInFlight().clear();
}

QCoro::Task<Json> CapabilityAPI::call(QByteArray method, QString path, std::optional<QueryParameters> query, Json body,
                                      QString fixed, bool needsData)
{
    apiLine(QString::fromLatin1(method) + u' ' + path);
    // Reads leave the table alone; clearing it for them would remove the entry that
    // getVirtualHumanCapabilities has just made for its own GET.
    if (method == "GET") {
        auto read = api_.call(std::move(method), std::move(path), std::move(query), std::move(body), std::move(fixed),
                              needsData);
        co_return co_await std::move(read);
    }
    // Forgotten at both ends: a read asked while the write ran may have been
    // answered from before it, so none asked after it joins that read.
    capabilityPagesInFlight().clear();
    Json data;
    try {
        auto sent = api_.call(std::move(method), std::move(path), std::move(query), std::move(body), std::move(fixed),
                              needsData);
        data = co_await std::move(sent);
    } catch (...) {
        // A failed write may still have reached the server, so reads begun meanwhile are forgotten
        // here as well.
        capabilityPagesInFlight().clear();
        throw;
    }
    capabilityPagesInFlight().clear();
    co_return data;
}

QCoro::Task<SoftCapability> CapabilityAPI::createVirtualHumanCapability(QString virtualHumanId,
                                                                      CreateCapabilityRequest request)
{
    try {
        // Inside the try, so a request that fails the check is reported in the same form as a
        // server refusal.
        checkCreateCapabilityRequest(request);
        const QString path = QString::fromLatin1(kVirtualHumansPath) + u'/' + encodePathSegment(virtualHumanId)
                             + QStringLiteral("/soft");
        const Json body = request.toJson();
        auto sent = call("POST", path, std::nullopt, body, QStringLiteral("创建虚拟人能力模板失败"), true);
        const Json data = co_await std::move(sent);
        // call() has ruled out null data, which leaves lists and plain values for the shape check
        // to catch.
        co_return capabilityObject<SoftCapability>(data);
    } catch (...) {
        rethrowCapabilityPrinted(std::current_exception());
    }
}

QCoro::Task<SoftCapability> CapabilityAPI::updateSoftCapability(QString capabilityId, UpdateCapabilityRequest request)
{
    try {
        checkUpdateCapabilityRequest(request);
        const QString path = QString::fromLatin1(kSoftPath) + u'/' + encodePathSegment(capabilityId);
        const Json body = request.toJson();
        auto sent = call("PUT", path, std::nullopt, body, QStringLiteral("更新虚拟人能力模板失败"), true);
        const Json data = co_await std::move(sent);
        co_return capabilityObject<SoftCapability>(data);
    } catch (...) {
        rethrowCapabilityPrinted(std::current_exception());
    }
}

QCoro::Task<> CapabilityAPI::deleteSoftCapability(QString capabilityId)
{
    try {
        const QString path = QString::fromLatin1(kSoftPath) + u'/' + encodePathSegment(capabilityId);
        // needsData is false, so an accepted reply with no data counts as success.
        auto sent = call("DELETE", path, std::nullopt, Json(), QStringLiteral("删除虚拟人能力模板失败"), false);
        co_await std::move(sent);
    } catch (...) {
        rethrowCapabilityPrinted(std::current_exception());
    }
}

QCoro::Task<VirtualHumanSoftCapabilitiesResponse> CapabilityAPI::getVirtualHumanCapabilities(QString virtualHumanId,
                                                                                            CapabilityListQuery query)
{
    // Serves twice: call() throws it when the reply has no message, and the catch below puts it in
    // front, which then gives fixed + ": Exception: " + fixed.
    const QString fixed = QStringLiteral("获取虚拟人能力模板失败");
    try {
        const QString path = QString::fromLatin1(kVirtualHumansPath) + u'/' + encodePathSegment(virtualHumanId)
                             + QStringLiteral("/soft");
        const QueryParameters parameters = query.toQueryParameters();
        apiLine(QStringLiteral("Query: page=") + parameters.value(QStringLiteral("page"))
                + QStringLiteral(", page_size=") + parameters.value(QStringLiteral("page_size")));
        auto clientTask = api_.getApiClient();
        // The client comes first because its token is part of the key. The GET below goes out with
        // the same stored client, so key and request agree on the token.
        const TokenApiClient client = co_await std::move(clientTask);
        const QString key = capabilityPageKey(client, path, parameters);
        Json data;
        // No await lies between this lookup and the registration in the else branch, so two
        // readers cannot both miss and send.
        if (const auto asked = capabilityPagesInFlight().find(key); asked != capabilityPagesInFlight().end()) {
            // A copy, because the leader erases the map entry before it settles the read, and a
            // write may clear it sooner; the iterator must not be used after the await.
            OneShot<Json> shared = *asked->second;
            data = co_await shared;
        } else {
            LeadingPageRead lead(key);
            try {
                auto sent = call("GET", path, parameters, Json(), fixed, true);
                data = co_await std::move(sent);
            } catch (...) {
                // Waiters get the unwrapped error, and each reader adds the fixed text once, in
                // its own outer catch.
                lead.fail(std::current_exception());
                throw;
            }
            lead.complete(data);
        }
        apiLine(QStringLiteral("Response.success=true"));
        apiLine(QStringLiteral("Response.payload.runtimeType=") + kindOf(data));
        if (data.is_array()) {
            // A bare list carries no paging, so it is filled in: 7 items asked for as page 2
            // become total_count 7, page 2, page_size 20 and has_more false.
            const Json page{{"capabilities", data},
                            {"total_count", data.size()},
                            {"page", query.page},
                            {"page_size", 20},
                            {"has_more", false}};
            co_return VirtualHumanSoftCapabilitiesResponse::fromJson(page);
        }
        if (!data.is_object()) {
            apiLine(QStringLiteral("Unexpected payload type: ") + kindOf(data));
            throw ServiceError(QStringLiteral("Unexpected payload type"));
        }
        co_return VirtualHumanSoftCapabilitiesResponse::fromJson(data);
    } catch (...) {
        rethrowCapabilityFailure(fixed, std::current_exception());
    }
}

QCoro::Task<QList<StudioSoftCapability>> CapabilityAPI::getStudioSoftCapabilityEnables(QString studioId)
{
    const QString fixed = QStringLiteral("获取工作室能力启用失败");
    try {
        const QString path = capabilityStudioPath(studioId, "/soft-capabilities");
        auto sent = call("GET", path, std::nullopt, Json(), fixed, true);
        const Json data = co_await std::move(sent);
        // With false, a lone object is not taken for an enable: an object without a list under
        // these keys gives an empty list.
        co_return capabilityEnables<StudioSoftCapability>(data, {"enables", "items", "data"}, false);
    } catch (...) {
        rethrowCapabilityFailure(fixed, std::current_exception());
    }
}

QCoro::Task<StudioSoftCapability> CapabilityAPI::enableStudioSoftCapability(QString studioId,
                                                                          SoftCapabilityEnableRequest request)
{
    const QString fixed = QStringLiteral("启用工作室能力失败");
    try {
        const QString path = capabilityStudioPath(studioId, "/soft-capabilities");
        const Json body = request.toJson();
        auto sent = call("POST", path, std::nullopt, body, fixed, true);
        const Json data = co_await std::move(sent);
        co_return capabilityObject<StudioSoftCapability>(data);
    } catch (...) {
        rethrowCapabilityFailure(fixed, std::current_exception());
    }
}

QCoro::Task<> CapabilityAPI::disableStudioSoftCapability(QString studioId, QString enableId)
{
    const QString fixed = QStringLiteral("更新工作室能力启用失败");
    try {
        const QString path = capabilityStudioPath(studioId, "/soft-capabilities/") + encodePathSegment(enableId);
        // The enable is switched off by an update and not deleted, whereas
        // disableStudioSystemCapability sends a DELETE.
        const Json body{{"is_enabled", false}};
        auto sent = call("PUT", path, std::nullopt, body, fixed, false);
        co_await std::move(sent);
    } catch (...) {
        rethrowCapabilityFailure(fixed, std::current_exception());
    }
}

QCoro::Task<SystemCapabilityCatalog> CapabilityAPI::getBuiltInSystemCapabilities()
{
    const QString fixed = QStringLiteral("获取内置系统能力失败");
    try {
        const QString path = QString::fromLatin1(kBuiltInPath);
        auto sent = call("GET", path, std::nullopt, Json(), fixed, true);
        const Json data = co_await std::move(sent);
        // A bare list throws here; it is not unpacked as the enables are.
        co_return capabilityObject<SystemCapabilityCatalog>(data);
    } catch (...) {
        rethrowCapabilityFailure(fixed, std::current_exception());
    }
}

QCoro::Task<QList<StudioSystemCapability>> CapabilityAPI::getStudioSystemCapabilities(QString studioId)
{
    const QString fixed = QStringLiteral("获取工作室系统能力失败");
    try {
        const QString path = capabilityStudioPath(studioId, "/system-capabilities");
        auto sent = call("GET", path, std::nullopt, Json(), fixed, true);
        const Json data = co_await std::move(sent);
        // Accepts two more keys than the soft read, and a lone enable object as a list of one.
        co_return capabilityEnables<StudioSystemCapability>(data, {"enables", "items", "data", "records", "list"}, true);
    } catch (...) {
        rethrowCapabilityFailure(fixed, std::current_exception());
    }
}

QCoro::Task<StudioSystemCapability> CapabilityAPI::enableStudioSystemCapability(QString studioId,
                                                                              SystemCapabilityEnableRequest request)
{
    const QString fixed = QStringLiteral("启用工作室系统能力失败");
    try {
        const QString path = capabilityStudioPath(studioId, "/system-capabilities");
        const Json body = request.toJson();
        auto sent = call("POST", path, std::nullopt, body, fixed, true);
        const Json data = co_await std::move(sent);
        // Read from the reply and not from the request, so a success without data has already
        // thrown.
        co_return capabilityObject<StudioSystemCapability>(data);
    } catch (...) {
        rethrowCapabilityFailure(fixed, std::current_exception());
    }
}

QCoro::Task<> CapabilityAPI::disableStudioSystemCapability(QString studioId, QString enableId)
{
    const QString fixed = QStringLiteral("移除工作室系统能力失败");
    try {
        const QString path = capabilityStudioPath(studioId, "/system-capabilities/") + encodePathSegment(enableId);
        auto sent = call("DELETE", path, std::nullopt, Json(), fixed, false);
        // Whatever data the reply carries is dropped.
        co_await std::move(sent);
    } catch (...) {
        rethrowCapabilityFailure(fixed, std::current_exception());
    }
}

} // namespace mofan
