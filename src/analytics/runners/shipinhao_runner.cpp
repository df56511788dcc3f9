/*
 * Reads a Channels account through three POST calls to the assistant and hands the base run
 * checked record forms instead of raw answers. getUserInfo asks for the auth data first, then for
 * the upload parameters, and writes the second answer's uin into the first answer's finderUser.
 * That merged data comes back as authData: readHomeFigures takes the counters from it without a
 * new request, and contentPage takes the username and uin that each post list request needs. The
 * posts pass through readPost before the base filters them by time, and contentMapper turns the
 * kept ones into report fields.
 */
#include "analytics/runners/shipinhao_runner.h"

#include "accounts/browser_identity.h"
#include "analytics/runners/platform_get.h"
#include "analytics/runners/record_form.h"
#include "analytics/services/content_mapper.h"
#include "analytics/services/content_window.h"
#include "core/logging/log.h"
#include "core/sites/outside_request.h"
#include "core/sites/platform_sites.h"
#include "publishing/models/channels_post_media.h"
#include "publishing/services/platform_request_values.h"
#include "records/json_read.h"

#include <stdexcept>

namespace mofan {
namespace {

// Sent with each post list request and used again in contentPage to work out whether another page
// follows. Both must use the same number, or paging would stop early or ask for pages past the
// end.
constexpr int kChannelsPageSize = 20;
// The assistant's request context: the scene of its own web pages.
constexpr int kChannelsScene = 7;

constexpr auto kChannelsText = RecordFieldKind::text;
constexpr auto kChannelsInt = RecordFieldKind::integer;
constexpr auto kChannelsReal = RecordFieldKind::real;
constexpr auto kChannelsBool = RecordFieldKind::boolean;
constexpr auto kChannelsNested = RecordFieldKind::nested;
// With asNull each listed key exists in the form, so the code below can call at("data") or
// at("uin") and test for null. With leftOut those at() calls would throw on an absent field.
constexpr auto kChannelsAbsent = AbsentRecordFields::asNull;

// {"errCode", "errMsg", "data"} with the data read by `readData`.
Json channelsEnvelope(const Json& answer, std::function<Json(const Json&)> readData)
{
    // A refusal that carries no data still gives a form with all three keys, data being null, so
    // callers can judge errCode and data separately.
    return readRecordForm(answer,
                          {{"errCode", kChannelsInt},
                           {"errMsg", kChannelsText},
                           {"data", kChannelsNested, std::move(readData)}},
                          kChannelsAbsent);
}

// The uin read here is only the auth answer's own; getUserInfo overwrites it with the one from the
// upload parameters.
Json channelsFinderUser(const Json& user)
{
    return readRecordForm(user,
                          {{"finderUsername", kChannelsText},
                           {"nickname", kChannelsText},
                           {"headImgUrl", kChannelsText},
                           {"feedsCount", kChannelsInt},
                           {"fansCount", kChannelsInt},
                           {"acctStatus", kChannelsInt},
                           {"uniqId", kChannelsText},
                           {"uin", kChannelsInt}},
                          kChannelsAbsent);
}

// The small readers are nested from the inside out, as each object's reader is named in the field
// list of the object around it. A field of another kind at any depth raises, which getUserInfo
// turns into a failed login check, even for the parts that the steps below do not use.
Json channelsAuthData(const Json& data)
{
    const auto entranceInfo = [](const Json& info) {
        const auto original = [](const Json& value) {
            return readRecordForm(value, {{"contactAdditionalFlag", kChannelsInt}}, kChannelsAbsent);
        };
        return readRecordForm(info, {{"originalEntranceInfo", kChannelsNested, original}}, kChannelsAbsent);
    };
    const auto switchInfo = [](const Json& info) {
        return readRecordForm(info, {{"enablePostWithProduct", kChannelsInt}}, kChannelsAbsent);
    };
    return readRecordForm(data,
                          {{"finderUser", kChannelsNested, channelsFinderUser},
                           {"entranceInfo", kChannelsNested, entranceInfo},
                           {"switchInfo", kChannelsNested, switchInfo}},
                          kChannelsAbsent);
}

// An absent uin becomes null here instead of raising, and getUserInfo takes that null as an
// expired login.
Json channelsUploadParams(const Json& data)
{
    return readRecordForm(data, {{"uin", kChannelsInt}}, kChannelsAbsent);
}

// Each list element goes through readPost, so one post with a field of the wrong kind fails the
// whole page and not just that post.
Json channelsPostPage(const Json& data)
{
    return readRecordForm(data,
                          {{"list", kChannelsNested, recordListReader(&ShipinhaoRunner::readPost)},
                           {"totalCount", kChannelsInt}},
                          kChannelsAbsent);
}

// The path goes without a leading slash: "auth/auth_data" becomes
// "/cgi-bin/mmfinderassistant-bin/auth/auth_data" on the assistant's host.
QUrl channelsUrl(const char* path)
{
    return PlatformSites::url(PlatformSite::shipinhaoAssistant,
                              QStringLiteral("/cgi-bin/mmfinderassistant-bin/") + QLatin1String(path));
}

QByteArray channelsOrigin() { return PlatformSites::origin(PlatformSite::shipinhaoAssistant).toUtf8(); }

QByteArray channelsUserAgent() { return BrowserIdentity::userAgent().toUtf8(); }

// The common way of all three calls: send, parse, and read into the envelope form. It does not
// judge errCode; that is left to the callers, as each treats a refusal differently. The coroutine
// keeps only the pointer of `path`, so pass a string literal or other text that outlives the call,
// while the body, headers and reader are held by value.
QCoro::Task<Json> channelsPost(const char* path, QByteArray body, OutsideHeaders headers,
                               std::function<Json(const Json&)> readData)
{
    OutsideRequest request;
    request.method = "POST";
    request.url = channelsUrl(path);
    request.headers = std::move(headers);
    request.body = std::move(body);
    const HttpReply reply = co_await sendOutsideRequest(std::move(request));
    Json envelope = channelsEnvelope(parseJsonText(reply.bodyText().toUtf8()), std::move(readData));
    co_return envelope;
}

// The timestamp is a JSON number here, unlike the text that channelsPostPageBody sends. The null
// members are written out as null, not left out.
QByteArray channelsAuthBody(qint64 nowMs)
{
    Json body = Json::object();
    body["timestamp"] = nowMs;
    body["_log_finder_uin"] = "";
    body["_log_finder_id"] = "";
    body["rawKeyBuff"] = nullptr;
    body["pluginSessionId"] = nullptr;
    body["scene"] = kChannelsScene;
    body["reqScene"] = kChannelsScene;
    return jsonToUtf8(body);
}

// The username comes out of the auth answer, so this body can only be built after that call has
// succeeded in naming a finderUser.
QByteArray channelsUploadParamsBody(qint64 nowMs, const QString& finderUsername)
{
    Json body = Json::object();
    body["timestamp"] = nowMs;
    body["_log_finder_id"] = jsonText(finderUsername);
    body["rawKeyBuff"] = nullptr;
    return jsonToUtf8(body);
}

QByteArray channelsPostPageBody(int page, const QString& finderUsername)
{
    Json body = Json::object();
    body["currentPage"] = page;
    body["pageSize"] = kChannelsPageSize;
    // Unlike in the two bodies above, the time is sent as text and comes from channelsTimestamp,
    // not from the runner's clock. A test that replaces the clock therefore does not control this
    // value.
    body["timestamp"] = jsonText(channelsTimestamp());
    body["_log_finder_uin"] = "";
    body["_log_finder_id"] = jsonText(finderUsername);
    body["rawKeyBuff"] = nullptr;
    body["pluginSessionId"] = nullptr;
    body["scene"] = kChannelsScene;
    body["reqScene"] = kChannelsScene;
    return jsonToUtf8(body);
}

// Takes the thumbnail of the first media entry only; a post with several entries is shown by its
// first.
QString channelsCover(const Json& post)
{
    const Json& media = readList(readObject(post, "desc"), "media");
    // front() needs at least one element, so a post without media gets an empty cover here.
    if (media.empty())
        return QString();
    return contentText(media.front(), "thumbUrl");
}

} // namespace

// With reportsForAccount the base sends the content report under the account's own platformId and
// ignores the one named by the task.
TaskRunner::RunnerRules ShipinhaoRunner::rules() const
{
    // The time key must match a field that readPost keeps, because the six-day window is checked
    // on the record forms.
    RunnerRules rules(QStringLiteral("ShipinhaoRunner"), QStringLiteral("createTime"), &contentMapper());
    // The base puts this straight after the prefix, so the last line reads "ShipinhaoRunner【7】:
    // run end" for platformId 7, while the untouched start line gives "ShipinhaoRunner【7】run".
    rules.endLine = QStringLiteral(": run end");
    rules.announcesContentsTask = false;
    rules.reportsForAccount = true;
    return rules;
}

// The fields that the mapper does not use are checked as well, so a changed kind in any of them
// raises. When the platform changes a field, adjust its kind here, or the post list stops reading.
Json ShipinhaoRunner::readPost(const Json& json)
{
    // The description is parsed into the publishing model and written back, so the title and cover
    // scopes below depend on the key names that ChannelsPostMedia writes, not on the raw answer's.
    const auto desc = [](const Json& value) { return ChannelsPostMedia::fromJson(value).toJson(); };
    const auto disableInfo = [](const Json& value) {
        return readRecordForm(value, {{"isDisabled", kChannelsBool}}, kChannelsAbsent);
    };
    const auto originalInfo = [](const Json& value) {
        return readRecordForm(value,
                              {{"auditOriginalFlag", kChannelsInt}, {"isDeclared", kChannelsInt},
                               {"isOriginalUpgrad", kChannelsInt}},
                              kChannelsAbsent);
    };
    return readRecordForm(json,
                          {{"objectId", kChannelsText},
                           {"createTime", kChannelsInt},
                           {"likeCount", kChannelsInt},
                           {"commentCount", kChannelsInt},
                           {"readCount", kChannelsInt},
                           {"forwardCount", kChannelsInt},
                           {"favCount", kChannelsInt},
                           {"commentClose", kChannelsInt},
                           {"visibleType", kChannelsInt},
                           {"status", kChannelsInt},
                           {"desc", kChannelsNested, desc},
                           {"objectType", kChannelsInt},
                           {"flag", kChannelsInt},
                           {"objectNonce", kChannelsText},
                           {"permissionFlag", kChannelsInt},
                           {"canSetOriginalsoundTitle", kChannelsBool},
                           {"fullPlayRate", kChannelsReal},
                           {"avgPlayTimeSec", kChannelsInt},
                           {"disableInfo", kChannelsNested, disableInfo},
                           {"showOriginal", kChannelsBool},
                           {"exportId", kChannelsText},
                           {"ringsetCount", kChannelsInt},
                           {"snscoverCount", kChannelsInt},
                           {"statusrefCount", kChannelsInt},
                           {"forwardAggregationCount", kChannelsInt},
                           {"originalInfo", kChannelsNested, originalInfo},
                           {"followCount", kChannelsInt},
                           {"fastFlipRate", kChannelsReal}},
                          kChannelsAbsent);
}

// The base goes on to the tasks only when the code is 0. The code starts as the auth answer's
// errCode, or -1 when there is none, and the uin check can replace it afterwards.
QCoro::Task<UserInfoResult> ShipinhaoRunner::getUserInfo(QString cookieHeader)
{
    UserInfoResult result;
    try {
        const QByteArray body = channelsAuthBody(clock().nowMs());
        const OutsideHeaders headers {
            {"Content-Type", "application/json"},
            {"cookie", cookieHeader.toUtf8()},
            {"referer", channelsOrigin()},
            {"User-Agent", channelsUserAgent()},
        };
        const std::function<Json(const Json&)> readAuth = channelsAuthData;
        const Json auth = co_await channelsPost("auth/auth_data", body, headers, readAuth);
        // Only an errCode of 0 lets the login pass; none at all fails it.
        result.code = readNullableInt(auth, "errCode").optional().value_or(-1);
        result.msg = contentText(auth, "errMsg");
        // A copy, since `auth` is const and the uin still has to be written into it.
        Json data = auth.at("data");
        // The second request needs the username, so it depends on finderUser being there and not
        // on errCode. Without a finderUser the errCode alone decides.
        if (data.is_object() && data.at("finderUser").is_object()) {
            const QString finderUsername = contentText(data.at("finderUser"), "finderUsername");
            const Json upload = co_await fetchChannelsUploadParams(cookieHeader, finderUsername);
            const Json& uploadData = upload.at("data");
            // Null data and an object without a uin both end as a null uin, so {"data": null} and
            // {"data": {}} lead to the same result below.
            const Json uin = uploadData.is_object() ? uploadData.at("uin") : Json();
            // contentPage reads the uin from this place and sends it as a header, so the write
            // must come before the data is handed over.
            data["finderUser"]["uin"] = uin;
            // This overrides even an errCode of 0: auth data that reads well but brings no uin
            // ends with 300333, and the base then marks the cookie invalid.
            if (uin.is_null()) {
                result.code = kLoginExpiredCode;
                result.msg = QStringLiteral("登录失效");
            }
        }
        result.data = std::move(data);
    } catch (const std::exception& error) {
        // Errors of both requests end here as a failed result. The base awaits getUserInfo outside
        // any try block, so an error let through would leave the run before it could mark the
        // cookie.
        failOutcome(result, error);
    }
    co_return result;
}

// Has no catch of its own: a failure travels to the caller, and getUserInfo turns it into a failed
// login check.
QCoro::Task<Json> ShipinhaoRunner::fetchChannelsUploadParams(QString cookieHeader, QString finderUsername)
{
    const QByteArray body = channelsUploadParamsBody(clock().nowMs(), finderUsername);
    const OutsideHeaders headers {
        {"Content-Type", "application/json"},
        {"cookie", cookieHeader.toUtf8()},
        {"referer", channelsOrigin()},
        {"Accept", "application/json, text/plain, */*"},
        {"User-Agent", channelsUserAgent()},
    };
    const std::function<Json(const Json&)> readUpload = channelsUploadParams;
    Json envelope = co_await channelsPost("helper/helper_upload_params", body, headers, readUpload);
    co_return envelope;
}

QCoro::Task<PlatformResult<Json>> ShipinhaoRunner::fetchChannelsPostPage(QString cookieHeader, QString finderUsername,
                                                                         QString uinText, int page)
{
    PlatformResult<Json> result;
    try {
        const QByteArray body = channelsPostPageBody(page, finderUsername);
        // The uin header ties the request to the account found at login. The device id is
        // generated anew for each page request, so nothing may rely on it staying the same through
        // a paging run.
        const OutsideHeaders headers {
            {"cookie", cookieHeader.toUtf8()},
            {"referer", channelsOrigin() + "/platform/post/list"},
            {"Origin", channelsOrigin()},
            {"Content-Type", "application/json"},
            {"X-WECHAT-UIN", uinText.toUtf8()},
            {"finger-print-device-id", generateUuidV4().toUtf8()},
            {"User-Agent", channelsUserAgent()},
        };
        const std::function<Json(const Json&)> readPage = channelsPostPage;
        const Json answer = co_await channelsPost("post/post_list", body, headers, readPage);
        // An absent errCode is refused too, since an empty optional is unequal to 0. The throw is
        // caught a few lines below, so a refusal and a read error reach the caller in the same
        // shape.
        if (readNullableInt(answer, "errCode").optional() != 0)
            throw std::runtime_error(("post list refused: " + contentText(answer, "errMsg")).toStdString());
        result.code = 0;
        // Null data leaves result.data empty though the code is 0, which is why contentPage tests
        // both.
        if (const Json& data = answer.at("data"); !data.is_null())
            result.data = data;
        result.raw = answer;
    } catch (const std::exception& error) {
        failOutcome(result, error);
    }
    co_return result;
}

QCoro::Task<std::optional<PlatformDataReport>> ShipinhaoRunner::readHomeFigures(QString /*cookieHeader*/, Json authData)
{
    if (authData.is_null())
        co_return std::nullopt;
    const Json& user = readObject(authData, "finderUser");
    // Stands in the log line for a missing name or uin, so that the two places stay
    // distinguishable.
    const QString null = QStringLiteral("null");
    logDebug(linePrefix() + QStringLiteral(": reportedUserHomeData: ")
             + readNullableTextForm(user, "finderUsername").valueOr(null) + QLatin1Char(' ')
             + readNullableTextForm(user, "uin").valueOr(null));
    // A missing counter is reported as 0: fansCount 12 with a null feedsCount gives fans "12" and
    // contents "0".
    const PlatformDataReport report = platformDataReport({
        {"fans", QString::number(readNullableInt(user, "fansCount").optional().value_or(0))},
        {"contents", QString::number(readNullableInt(user, "feedsCount").optional().value_or(0))},
    });
    co_return report;
}

// There are two ways to end: returning nothing stops the paging but keeps the pages already
// collected, while an error raised here, for example when the finder account cannot be read, drops
// the whole content step in the base.
QCoro::Task<std::optional<WorkPage>> ShipinhaoRunner::contentPage(QString cookieHeader, int index, Json /*from*/,
                                                                   Json authData)
{
    const Json& user = requireObject(authData, "finderUser");
    const QString finderUsername = contentText(user, "finderUsername");
    const QString uinText = QString::number(requireWholeNumber(user, "uin"));
    // The base counts from 0 and the platform from 1, so index 0 asks for page 1.
    const int page = index + 1;
    const PlatformResult<Json> outcome = co_await fetchChannelsPostPage(cookieHeader, finderUsername, uinText, page);
    if (!outcome.succeeded() || !outcome.data)
        co_return std::nullopt;
    const Json& posts = outcome.data->at("list");
    if (!posts.is_array() || posts.empty())
        co_return std::nullopt;
    WorkPage works;
    works.works = posts;
    // Compares the posts covered so far with the total: with 45 posts, page 2 gives 40 < 45 and
    // goes on, page 3 gives 60 and stops. With exactly 40, page 2 already stops, which saves an
    // empty request.
    works.more = std::int64_t(page) * kChannelsPageSize < requireWholeNumber(*outcome.data, "totalCount");
    co_return works;
}

// Built once on first use and shared by all runners of this class, so the scopes must not capture
// anything of a single account.
const ContentMapper& ShipinhaoRunner::contentMapper()
{
    static const ContentMapper mapper = [] {
        const ContentWords visibilities = contentWords({{"1", "public"}, {"3", "oneself"}});
        ContentMapper m;
        m.scopes = {
            {QStringLiteral("title"), [](const Json& p) { return contentText(readObject(p, "desc"), "description"); }},
            {QStringLiteral("cover"), [](const Json& p) { return channelsCover(p); }},
            {QStringLiteral("pubtime"),
             [](const Json& p) {
                 // A post without a time gets an empty text; formatting a default of 0 would show
                 // a false date.
                 const auto created = readNullableInt(p, "createTime").optional();
                 return created ? formatTimestamp(*created) : QString();
             }},
            {QStringLiteral("comments"), [](const Json& p) { return contentCount(p, "commentCount"); }},
            // The assistant's like and favourite counts stand for collections
            // and likes the other way round.
            {QStringLiteral("collections"), [](const Json& p) { return contentCount(p, "likeCount"); }},
            {QStringLiteral("diggs"), [](const Json& p) { return contentCount(p, "favCount"); }},
            {QStringLiteral("views"), [](const Json& p) { return contentCount(p, "readCount"); }},
            {QStringLiteral("ctype"), [](const Json&) { return QStringLiteral("video"); }},
            {QStringLiteral("cvisibility"),
             [visibilities](const Json& p) { return contentWord(p, "visibleType", visibilities); }},
        };
        m.docId = [](const Json& p) { return contentIdAt(p, QStringLiteral("exportId")); };
        return m;
    }();
    return mapper;
}

} // namespace mofan
