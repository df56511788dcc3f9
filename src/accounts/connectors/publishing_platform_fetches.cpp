#include "accounts/connectors/publishing_platform_fetches.h"

#include "accounts/connectors/platform_connector.h"
#include "accounts/connectors/standard_header_table.h"
#include "accounts/connectors/xhs_signature.h"
#include "core/clock/clock.h"
#include "core/logging/log.h"
#include "core/sites/outside_request.h"
#include "core/sites/platform_sites.h"
#include "records/json_parse.h"
#include "records/json_read.h"

#include <QRandomGenerator>

namespace mofan {

namespace {

// The request to a user-info address: the standard table, then `extra`
// headers, then the Cookie header of the whole list.
OutsideRequest userInfoRequest(const char* platformKey, PlatformSite site, const char* path,
                               const QList<BrowserCookie>& cookies, const OutsideHeaders& extra = {})
{
    OutsideRequest request;
    request.url = PlatformSites::url(site, QString::fromLatin1(path));
    request.headers = standardHeaderTable(QString::fromLatin1(platformKey));
    request.headers.append(extra);
    request.headers.append(std::pair<QByteArray, QByteArray>("Cookie", cookieHeaderOf(cookies)));
    return request;
}

void makeFormPost(OutsideRequest& request, QByteArray body)
{
    request.method = "POST";
    request.headers.append(
        std::pair<QByteArray, QByteArray>("Content-Type", "application/x-www-form-urlencoded; charset=utf-8"));
    request.body = std::move(body);
}

// The reply's bytes as UTF-8 JSON; malformed bytes or text fail.
Json userInfoReplyJson(const HttpReply& reply) { return parseJsonText(reply.body); }

QString userInfoReplyText(const HttpReply& reply) { return QString::fromUtf8(reply.body); }

void logUserInfoFailure(const QString& detail, const char* ending)
{
    logDebug(QStringLiteral("【Connector 拉取用户信息失败: ") + detail + QString::fromUtf8(ending));
}

// Whether the member is present and the number 0.
bool memberIsZero(const Json& json, std::string_view key)
{
    const Json* member = findMember(json, key);
    return member && member->is_number() && member->get<double>() == 0.0;
}

// The object member; an absent or null one counts as empty, any other kind
// fails the read.
Json objectOrEmpty(const Json& json, std::string_view key)
{
    const Json* member = findMember(json, key);
    if (!member || member->is_null())
        return Json::object();
    if (!member->is_object())
        throw JsonReadError(std::string(key), "is not an object");
    return *member;
}

// A required member of any scalar kind as text (123 -> "123").
QString requireScalarText(const Json& json, std::string_view key)
{
    const Json* member = findMember(json, key);
    if (!member || member->is_null() || member->is_object() || member->is_array())
        throw JsonReadError(std::string(key), "is missing or not a single value");
    return jsonTextForm(*member);
}

QByteArray xhsTraceId()
{
    static constexpr char kXhsTraceIdAlphabet[] = "abcdef0123456789";
    QByteArray id(16, Qt::Uninitialized);
    for (char& c : id)
        c = kXhsTraceIdAlphabet[QRandomGenerator::global()->bounded(16)];
    return id;
}

} // namespace

PlatformUserFetch fetchDouyinUser(QList<BrowserCookie> cookies, QString loginCookieName)
{
    OutsideRequest request = userInfoRequest("douyin", PlatformSite::douyinCreator, kDouyinUserInfoPath, cookies);
    const HttpReply reply = co_await sendOutsideRequest(std::move(request));
    const Json json = userInfoReplyJson(reply);
    if (!memberIsZero(json, "status_code")) {
        logUserInfoFailure(userInfoReplyText(reply), "}】");
        co_return std::nullopt;
    }
    const Json user = objectOrEmpty(json, "user");
    if (user.empty())
        co_return std::nullopt;
    const Json& urls = requireList(requireObject(user, "avatar_thumb"), "url_list");
    if (urls.empty() || !urls.front().is_string())
        throw JsonReadError("url_list", "has no avatar address first");
    co_return platformUser(requireText(user, "nickname"), QString::fromStdString(urls.front().get<std::string>()),
                           requireText(user, "uid"), cookies, loginCookieName);
}

PlatformUserFetch fetchToutiaoUser(QList<BrowserCookie> cookies, QString loginCookieName)
{
    OutsideRequest request =
        userInfoRequest("toutiao", PlatformSite::toutiaoMediaPlatform, kToutiaoUserInfoPath, cookies);
    const HttpReply reply = co_await sendOutsideRequest(std::move(request));
    const Json json = userInfoReplyJson(reply);
    if (!memberIsZero(json, "code")) {
        logUserInfoFailure(userInfoReplyText(reply), "}】");
        co_return std::nullopt;
    }
    const Json data = objectOrEmpty(json, "data");
    const Json user = objectOrEmpty(data, "user");
    if (user.empty())
        co_return std::nullopt;
    const Json& media = requireObject(data, "media");
    PlatformUserInfo found = platformUser(requireText(user, "screen_name"), requireText(user, "https_avatar_url"),
                                          requireText(user, "id_str"), cookies, loginCookieName);
    Json extra = Json::object();
    extra["id_str"] = requireText(media, "id_str").toStdString();
    found.extra = std::move(extra);
    co_return found;
}

PlatformUserFetch fetchXiaohongshuUser(QList<BrowserCookie> cookies, QString loginCookieName)
{
    const QString signedPath = QString::fromLatin1(kXiaohongshuUserInfoPath);
    const QMap<QString, QString> signature = co_await signXhsRequest(signedPath);
    OutsideHeaders signing;
    signing.append(std::pair<QByteArray, QByteArray>("X-s", signature.value(QStringLiteral("X-s")).toUtf8()));
    signing.append(std::pair<QByteArray, QByteArray>("X-t", signature.value(QStringLiteral("X-t")).toUtf8()));
    signing.append(std::pair<QByteArray, QByteArray>("x-b3-traceid", xhsTraceId()));
    OutsideRequest request = userInfoRequest("xiaohongshu", PlatformSite::xiaohongshuCreator,
                                             kXiaohongshuUserInfoPath, cookies, signing);
    const HttpReply reply = co_await sendOutsideRequest(std::move(request));
    const Json json = userInfoReplyJson(reply);
    const Json* success = findMember(json, "success");
    if (findMember(json, "error") || (success && success->is_boolean() && !success->get<bool>())) {
        logUserInfoFailure(userInfoReplyText(reply), "】");
        co_return std::nullopt;
    }
    const Json data = objectOrEmpty(json, "data");
    if (data.empty())
        co_return std::nullopt;
    co_return platformUser(requireText(data, "userName"), requireText(data, "userAvatar"), requireText(data, "redId"),
                           cookies, loginCookieName);
}

PlatformUserFetch fetchZhihuUser(QList<BrowserCookie> cookies, QString loginCookieName)
{
    OutsideRequest request = userInfoRequest("zhihu", PlatformSite::zhihuMain, kZhihuUserInfoPath, cookies);
    const HttpReply reply = co_await sendOutsideRequest(std::move(request));
    if (reply.body.trimmed().isEmpty())
        co_return std::nullopt;
    const Json json = userInfoReplyJson(reply);
    if (findMember(json, "error")) {
        logUserInfoFailure(userInfoReplyText(reply), "】");
        co_return std::nullopt;
    }
    if (json.is_object() && json.empty())
        co_return std::nullopt;
    co_return platformUser(requireText(json, "name"), requireText(json, "avatar_url"), requireText(json, "uid"),
                           cookies, loginCookieName);
}

PlatformUserFetch fetchShipinhaoUser(QList<BrowserCookie> cookies, QString loginCookieName)
{
    OutsideRequest request =
        userInfoRequest("shipinhao", PlatformSite::shipinhaoAssistant, kShipinhaoUserInfoPath, cookies);
    makeFormPost(request, formUrlEncoded({
                              {QStringLiteral("timestamp"), QString::number(Clock::instance().nowMs())},
                              {QStringLiteral("_log_finder_uin"), QString()},
                              {QStringLiteral("_log_finder_id"), QString()},
                              {QStringLiteral("rawKeyBuff"), QString()},
                              {QStringLiteral("pluginSessionId"), QString()},
                              {QStringLiteral("scene"), QStringLiteral("7")},
                              {QStringLiteral("reqScene"), QStringLiteral("7")},
                          }));
    const HttpReply reply = co_await sendOutsideRequest(std::move(request));
    const Json json = userInfoReplyJson(reply);
    if (!memberIsZero(json, "errCode")) {
        logUserInfoFailure(userInfoReplyText(reply), "}】");
        co_return std::nullopt;
    }
    const Json user = objectOrEmpty(objectOrEmpty(json, "data"), "finderUser");
    if (user.empty())
        co_return std::nullopt;
    co_return platformUser(requireText(user, "nickname"), requireText(user, "headImgUrl"), requireText(user, "uniqId"),
                           cookies, loginCookieName);
}

PlatformUserFetch fetchKuaishouUser(QList<BrowserCookie> cookies, QString loginCookieName)
{
    OutsideRequest request =
        userInfoRequest("kuaishou", PlatformSite::kuaishouCreatorPlatform, kKuaishouUserInfoPath, cookies);
    makeFormPost(request, QByteArray());
    const HttpReply reply = co_await sendOutsideRequest(std::move(request));
    const Json json = userInfoReplyJson(reply);
    logDebug(QStringLiteral("【Kuaishou 拉取用户信息: ") + userInfoReplyText(reply) + QStringLiteral("】"));
    const Json* data = findMember(json, "data");
    bool filled = data && !data->is_null();
    if (filled && (data->is_object() || data->is_array()))
        filled = !data->empty();
    if (filled && data->is_string())
        filled = !data->get_ref<const std::string&>().empty();
    if (!filled) {
        logUserInfoFailure(userInfoReplyText(reply), "}】");
        co_return std::nullopt;
    }
    co_return platformUser(requireText(*data, "userName"), requireText(*data, "userAvatar"),
                           requireScalarText(*data, "userId"), cookies, loginCookieName);
}

PlatformUserFetch fetchBaijiahaoUser(QList<BrowserCookie> cookies, QString loginCookieName)
{
    OutsideRequest request = userInfoRequest("baijiahao", PlatformSite::baijiahao, kBaijiahaoUserInfoPath, cookies);
    const HttpReply reply = co_await sendOutsideRequest(std::move(request));
    const Json json = userInfoReplyJson(reply);
    if (!memberIsZero(json, "errno")) {
        logUserInfoFailure(userInfoReplyText(reply), "}】");
        co_return std::nullopt;
    }
    const Json user = objectOrEmpty(objectOrEmpty(json, "data"), "user");
    if (user.empty())
        co_return std::nullopt;
    co_return platformUser(requireText(user, "username"), QStringLiteral("https:") + requireText(user, "avatar"),
                           requireScalarText(user, "userid"), cookies, loginCookieName);
}

} // namespace mofan
