/*
 * Creates, updates and deletes the pending-publish records on the server, one set of paths per
 * platform. Two tables drive the work: one gives the paths, the other says which form keys go into
 * an update body and under what names. createView and updateView turn their errors into return
 * values and log them, whereas deletePlatformRecord lets errors from the client or the request
 * reach its caller. The platform keys must be spelled the same in both tables and in the platform
 * checks, since they are compared as exact text.
 */
#include "publishing/services/publish_record_requests.h"

#include "core/api/token_api_client.h"
#include "core/logging/log.h"
#include "publishing/services/platform_publisher.h"
#include "workspace/models/view_entity.h"
#include "records/json.h"
#include "records/json_read.h"

#include <QCoro/QCoroTask>

#include <array>
#include <exception>
#include <optional>
#include <type_traits>
#include <vector>
#include <utility>

namespace mofan {

namespace {

struct PublishRecordPathsEntry {
    const char* platform;
    PublishRecordPaths paths;
};

// The paths are filled in by position as create, remove, update, so their order must follow the
// fields of PublishRecordPaths. A platform without a row gets no request at all: deleting gives
// false, and creating and updating give a failure.
constexpr std::array<PublishRecordPathsEntry, 7> kPublishRecordPathsTable{{
    {"baijiahao", {"/api/v1/create-bjh-view", "/api/v1/delete-bjh-view", "/api/v1/update-bjh-view"}},
    {"toutiao", {"/api/v1/create-toutiao-view", "/api/v1/delete-toutiao-view", "/api/v1/update-toutiao-view"}},
    {"zhihu", {"/api/v1/create-zhihu-view", "/api/v1/delete-zhihu-view", "/api/v1/update-zhihu-view"}},
    {"douyin", {"/api/v1/create-douyin-view", "/api/v1/delete-douyin-view", "/api/v1/update-douyin-view"}},
    {"kuaishou", {"/api/v1/create-kuaishou-view", "/api/v1/delete-kuaishou-view", "/api/v1/update-kuaishou-view"}},
    {"shipinhao",
     {"/api/v1/create-shipinhao-view", "/api/v1/delete-shipinhao-view", "/api/v1/update-shipinhao-view"}},
    {"xiaohongshu", {"/api/v1/create-xhs-view", "/api/v1/delete-xhs-view", "/api/v1/update-xhs-view"}},
}};

// One key of an update body: its JSON key, the form key it is read from, and
// whether it is written even when the form leaves it out.
struct PublishUpdateKey {
    const char* json;
    const char* form;
    bool always = false;
};

struct PublishUpdateBody {
    const char* platform;
    std::vector<PublishUpdateKey> keys;
};

// Names each key once and lists per platform which ones its update sends. Some keys share a JSON
// name but differ otherwise: creation_declare is read from creationDeclare for toutiao and from
// creationStatement for zhihu, and cookie_op and cookie_id are optional for zhihu but written for
// the other six regardless. The form key of cover_type has an underscore, unlike its neighbours,
// so a form sending coverType would have it dropped.
const std::vector<PublishUpdateBody>& publishUpdateBodies()
{
    static const PublishUpdateKey name{"name", "name"}, publishContent{"publish_content", "publishContent"},
        videoDesc{"video_desc", "videoDesc"}, topics{"topics", "topics"}, ats{"ats", "ats"},
        categorys{"categorys", "categorys"}, location{"location", "location"}, isPublic{"public", "public"},
        immediately{"immediately_publish", "immediatelyPublish"}, delayAt{"delay_at", "delayAt"},
        coverType{"cover_type", "cover_type"}, collection{"collection", "collection"},
        extReading{"ext_reading", "extReading"}, allowSave{"allow_save", "allowSave"}, event{"event", "event"},
        domain{"domain", "domain"}, individualize{"individualize", "individualize"},
        visibilityType{"visibility_type", "visibilityType"}, syncWeiToutiao{"sync_wei_toutiao", "syncWeiToutiao"},
        toutiaoDeclare{"creation_declare", "creationDeclare"}, articleAdType{"article_ad_type", "articleAdType"},
        claimOrigin{"claim_origin", "claimOrigin"}, claimExclusive{"claim_exclusive", "claimExclusive"},
        bindTopics{"bind_topics", "bindTopics"}, zhihuDeclare{"creation_declare", "creationStatement"},
        cover{"cover", "cover"}, cookieOp{"cookie_op", "cookieOp", true}, cookieId{"cookie_id", "cookieID", true},
        zhihuCookieOp{"cookie_op", "cookieOp"}, zhihuCookieId{"cookie_id", "cookieID"};
    static const std::vector<PublishUpdateBody> bodies{
        {"baijiahao",
         {name, publishContent, topics, ats, categorys, cookieOp, cookieId, location, isPublic, immediately, coverType,
          delayAt}},
        {"douyin",
         {name, cookieOp, cookieId, location, topics, ats, immediately, delayAt, videoDesc, collection, extReading,
          isPublic, allowSave, event}},
        {"kuaishou",
         {name, cookieOp, cookieId, location, topics, ats, immediately, delayAt, videoDesc, domain, individualize,
          collection, visibilityType, event}},
        {"shipinhao",
         {name, cookieOp, cookieId, location, topics, ats, immediately, delayAt, videoDesc, collection, extReading,
          event}},
        {"toutiao",
         {name, syncWeiToutiao, toutiaoDeclare, articleAdType, location, coverType, claimOrigin, claimExclusive,
          cookieOp, cookieId}},
        {"xiaohongshu",
         {name, publishContent, topics, ats, cookieOp, cookieId, location, coverType, isPublic, immediately, delayAt}},
        {"zhihu", {name, bindTopics, zhihuDeclare, cover, event, zhihuCookieOp, zhihuCookieId}},
    };
    return bodies;
}

// "id" first, then the platform's keys in order; form keys it does not read
// are dropped.
Json publishUpdateBodyOf(const QString& platform, const QString& recordId, const OrderedMap<QString, Json>& data)
{
    // A platform without an entry in the table ends up with a body holding the id alone.
    Json body = Json::object();
    body["id"] = jsonText(recordId);
    for (const PublishUpdateBody& entry : publishUpdateBodies()) {
        if (platform != QLatin1String(entry.platform))
            continue;
        for (const PublishUpdateKey& key : entry.keys) {
            const Json* value = data.find(QString::fromLatin1(key.form));
            // Example: a douyin form gives name "A" and a null cookieOp. The body gets the name,
            // and both cookie_op and cookie_id get the fallback here. With the same form, zhihu
            // would send cookie_op as null and leave cookie_id out, because a null counts as a
            // value for optional keys.
            if (key.always)
                body[key.json] = value && !value->is_null() ? *value : Json("");
            else if (value)
                body[key.json] = *value;
        }
    }
    return body;
}

// The reply's record, read with the reader of the held record's type.
PublishRecord publishRecordFromReply(const PublishRecord& held, const Json& data)
{
    // Also catches a success reply without data, which updateView passes in as JSON null.
    if (!data.is_object())
        throw JsonReadError("data", "is no map");
    // The reader is chosen by the held record's type and not by the reply, so an update cannot
    // turn a record into another platform's. The decay strips const and the reference, leaving the
    // type whose static fromJson is called.
    return held.match([&data](const auto& record) { return PublishRecord(std::decay_t<decltype(record)>::fromJson(data)); });
}

// These three get their video description at creation and xiaohongshu gets its content; baijiahao,
// toutiao and zhihu are created from the document id and the account ids alone.
bool publishCreatesWithVideoDescription(const QString& platform)
{
    return platform == QLatin1String("douyin") || platform == QLatin1String("kuaishou")
           || platform == QLatin1String("shipinhao");
}

} // namespace

// Serves two requests that put different ids under the same key: creating sends the document's id,
// deleting the record's own.
Json publishViewIdBody(const QString& viewId)
{
    Json body = Json::object();
    body["view_id"] = jsonText(viewId);
    return body;
}

// The pointer leads into the constant table, so it stays valid for the whole run and is not the
// caller's to free.
const PublishRecordPaths* publishRecordPathsOf(const QString& platform)
{
    for (const PublishRecordPathsEntry& entry : kPublishRecordPathsTable)
        if (platform == QLatin1String(entry.platform))
            return &entry.paths;
    return nullptr;
}

QCoro::Task<bool> deletePlatformRecord(QString platform, QString recordId)
{
    const PublishRecordPaths* paths = publishRecordPathsOf(platform);
    if (!paths)
        co_return false;
    const QString path = QString::fromLatin1(paths->remove);
    const Json body = publishViewIdBody(recordId);
    const TokenApiClient client = co_await createSignedInTokenClient();
    const Result<ApiResult> reply = co_await client.postJson(path, body);
    // A reply can arrive and still be a refusal, so both checks are needed; the server's reason is
    // not passed on, only false.
    const bool success = reply.isRight() && reply.value().success;
    co_return success;
}

// An empty optional means the record was created; any other result is the reason it was not. That
// reason may itself be empty text, so callers test whether there is a value and not what it says.
// `texts` must be set for douyin, kuaishou, shipinhao and xiaohongshu, and the coroutine's own
// pointer keeps it alive through the waits.
QCoro::Task<std::optional<QString>> PlatformPublisher::createView(ViewEntity document, QList<QString> accountIds,
                                                                  std::shared_ptr<const PublishDocumentTexts> texts) const
{
    const QString platform = this->platform();
    const PublishRecordPaths* paths = publishRecordPathsOf(platform);
    std::optional<QString> refusal;
    bool threw = false;
    try {
        // Thrown inside the try so that a missing path is logged and returned like any other
        // error.
        if (!paths)
            throw std::runtime_error("no create path");
        Json body = publishViewIdBody(document.id);
        if (publishCreatesWithVideoDescription(platform)) {
            const QString description = co_await texts->videoDescription(document.content);
            body["video_desc"] = jsonText(description);
        } else if (platform == QLatin1String("xiaohongshu")) {
            const QString content = co_await texts->xhsContent(document.content);
            body["publish_content"] = jsonText(content);
        }
        body["cookie_ids"] = jsonTextList(QStringList(accountIds));
        const QString path = QString::fromLatin1(paths->create);
        const TokenApiClient client = co_await createSignedInTokenClient();
        const Result<ApiResult> reply = co_await client.postJson(path, body);
        // A refusal is the server's answer, not an error of ours.
        if (reply.isLeft() || !reply.value().success) {
            // The message sits in a different place for each kind of refusal: in the reply when
            // the server answered without success, in the failure when there is no reply value.
            refusal = reply.isRight() ? reply.value().msg : reply.failure().msg;
            logDebug(QStringLiteral("【") + platform + QStringLiteral(":创建待发布数据被拒绝】") + *refusal);
        }
    } catch (const std::exception& error) {
        refusal = QString::fromUtf8(error.what());
        threw = true;
    }
    // Separates the two outcomes in the log: thrown errors go in as errors, refusals only as debug
    // lines.
    if (threw)
        logError(QStringLiteral("【") + platform + QStringLiteral(":创建待发布数据异常】"), *refusal);
    co_return refusal;
}

// Sends the form's values for the held record and returns the record the server answers with. It
// does not replace the held one here; that is left to the caller.
QCoro::Task<Result<PublishRecord>> PlatformPublisher::updateView(OrderedMap<QString, Json> data) const
{
    const QString platform = this->platform();
    const Nullable<PublishRecord> held = publishRecord();
    const PublishRecordPaths* paths = publishRecordPathsOf(platform);
    if (!held || !paths)
        co_return Result<PublishRecord>::left(ApiFailure(QStringLiteral("no record to update")));
    // This copy fixes the record for the whole call, so the id sent and the type used to read the
    // reply belong together even if the publisher's record changes during the waits.
    const PublishRecord record = *held;
    const QString path = QString::fromLatin1(paths->update);
    const Json body = publishUpdateBodyOf(platform, record.id(), data);
    logDebug(QStringLiteral("【") + platform + QStringLiteral(":待发布数据更新】 ") + QString::fromStdString(body.dump()));
    // Set only once the reply has been read in full, so an empty value at the end covers a
    // refusal, a thrown error and an unreadable record alike.
    std::optional<PublishRecord> updated;
    QString failure;
    bool broken = false;
    try {
        const TokenApiClient client = co_await createSignedInTokenClient();
        const Result<ApiResult> reply = co_await client.postJson(path, body);
        if (reply.isRight() && reply.value().success) {
            const Json replyData = reply.value().data.valueOr(Json());
            updated = publishRecordFromReply(record, replyData);
        } else {
            failure = reply.isRight() ? reply.value().msg : reply.failure().msg;
        }
    } catch (const std::exception& error) {
        broken = true;
        failure = QString::fromUtf8(error.what());
    }
    if (broken)
        logError(QStringLiteral("【") + platform + QStringLiteral(":待发布数据更新异常】"), failure);
    if (!updated)
        co_return Result<PublishRecord>::left(ApiFailure(failure));
    co_return Result<PublishRecord>::right(*updated);
}

} // namespace mofan
