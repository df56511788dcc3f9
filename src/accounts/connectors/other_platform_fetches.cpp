/*
 * Asks nine platforms which user a cookie list belongs to and turns the answer into a
 * PlatformUserInfo through platformUser. A lookup builds its request, awaits the reply, judges the
 * HTTP status and the success mark inside the body, then passes on name, avatar and id as texts.
 * It ends in a user, in an empty result for a login the platform does not accept, or in an
 * exception. Cookies and cookie name are by-value parameters, so they are still there when the
 * coroutine resumes after the await.
 */
#include "accounts/connectors/other_platform_fetches.h"

#include "accounts/browser_identity.h"
#include "accounts/connectors/other_platform_replies.h"
#include "accounts/connectors/page_scans.h"
#include "accounts/connectors/platform_connector.h"
#include "accounts/connectors/platform_reply_error.h"
#include "core/clock/clock.h"
#include "core/logging/log.h"
#include "core/sites/outside_request.h"
#include "core/sites/platform_sites.h"
#include "records/json_parse.h"
#include "records/json_read.h"

#include <QRegularExpression>

namespace mofan {

namespace {

using OtherPlatformHeader = std::pair<QByteArray, QByteArray>;

// Read anew for each request, so an identity stored by BrowserIdentity::fromMap takes effect from
// the next lookup on.
QByteArray otherPlatformUserAgent()
{
    return BrowserIdentity::userAgent().toUtf8();
}

// Leaves the request method at its default; fetchAcfunUser, which needs POST, sets it on the
// returned request.
OutsideRequest otherPlatformGet(PlatformSite site, const QString& pathAndQuery, OutsideHeaders headers)
{
    OutsideRequest request;
    request.url = PlatformSites::url(site, pathAndQuery);
    request.headers = std::move(headers);
    return request;
}

// The path is appended to the origin as it stands, so it has to bring its own leading slash, and
// it is read as Latin-1.
QByteArray otherPlatformSiteAddress(PlatformSite site, const char* path)
{
    return (PlatformSites::origin(site) + QString::fromLatin1(path)).toUtf8();
}

// Used for refusals that end in an empty result. Lookups that throw leave the reporting to whoever
// awaits them.
void logOtherPlatformFailure(const QString& detail)
{
    logDebug(QStringLiteral("【Connector 拉取用户信息失败: ") + detail + QStringLiteral("】"));
}

// The page text parsed as JSON; text that is no JSON throws.
Json otherPlatformPageJson(const HttpReply& reply)
{
    return parseJsonText(reply.bodyText().toUtf8());
}

// Accepts exactly 200: a 204 or a 302 throws as well. The failure text is built by the caller
// before the status is tested, so it must make sense to compute it for a good reply too.
void requireOtherPlatformOk(const HttpReply& reply, const QString& failure)
{
    if (reply.status != 200)
        throw PlatformReplyError(failure);
}

QString otherPlatformFailedToLoad()
{
    return QStringLiteral("Failed to load user info");
}

// ---- Weibo's steps, whose errors the lookup catches ----

// Nothing: no token in the cookies or no config in the page (an empty result).
std::optional<WeiboPageConfig> weiboConfigOfPage(const QString& pageText)
{
    // A QStringView owns no text. pageText has to stay alive until toUtf8 below has made the copy
    // that is parsed.
    const std::optional<QStringView> config = findWeiboPageConfig(pageText);
    if (!config)
        return std::nullopt;
    return WeiboPageConfig::fromJson(parseJsonText(config->toUtf8()));
}

} // namespace

// Takes the user from a scan of the login page, not from a JSON reply. A status other than 200
// throws, while a page that reports a non-zero ret gives an empty result.
OtherPlatformUserFetch fetchWeixinUser(QList<BrowserCookie> cookies, QString loginCookieName)
{
    const PlatformSite site = PlatformSite::weixinOfficialAccounts;
    OutsideRequest request = otherPlatformGet(site, QString::fromLatin1(kWeixinLoginPagePath),
                                              {
                                                  OtherPlatformHeader("User-Agent", otherPlatformUserAgent()),
                                                  OtherPlatformHeader("referer", PlatformSites::origin(site).toUtf8()),
                                                  OtherPlatformHeader("cookie", cookieHeaderOf(cookies)),
                                              });
    const HttpReply reply = co_await sendOutsideRequest(std::move(request));
    requireOtherPlatformOk(reply, QStringLiteral("Bad request exception: ") + reply.reasonPhrase);
    const WeixinLoginPageScan scan = scanWeixinLoginPage(reply.bodyText());
    // The page holds the session's token and tickets: only its status is logged.
    logDebug(QStringLiteral("WeiXinLoginResponse: ") + QString::number(reply.status));
    // Only ret 0 counts as logged in; for any other value the scan's base response is logged as
    // the reason.
    if (scan.ret != 0) {
        logOtherPlatformFailure(jsonTextForm(scan.baseResp()));
        co_return std::nullopt;
    }
    co_return platformUser(scan.nickName, scan.headImg, scan.authorId, cookies, loginCookieName);
}

// Reads the whole navigation reply into its record first and then judges the code in it. The
// numeric mid becomes the user id as decimal text, so 42 is passed on as "42".
OtherPlatformUserFetch fetchBilibiliUser(QList<BrowserCookie> cookies, QString loginCookieName)
{
    OutsideRequest request = otherPlatformGet(
        PlatformSite::bilibiliApi, QString::fromLatin1(kBilibiliNavPath),
        {
            OtherPlatformHeader("cookie", cookieHeaderOf(cookies)),
            OtherPlatformHeader("User-Agent", otherPlatformUserAgent()),
            OtherPlatformHeader("Referer", PlatformSites::rootAddress(PlatformSite::bilibiliMember).toUtf8()),
        });
    const HttpReply reply = co_await sendOutsideRequest(std::move(request));
    requireOtherPlatformOk(reply, otherPlatformFailedToLoad());
    const BilibiliNavReply nav = BilibiliNavReply::fromJson(otherPlatformPageJson(reply));
    if (nav.code != 0) {
        // Logs the reply as rebuilt from the record, so keys the record does not carry do not
        // appear in the log.
        logOtherPlatformFailure(jsonToText(nav.toJson()));
        co_return std::nullopt;
    }
    co_return platformUser(nav.data.uname, nav.data.face, QString::number(nav.data.mid), cookies,
                                loginCookieName);
}

// The one lookup here that posts, and the one that does not insist on status 200: apart from 401,
// the body's own result value decides.
OtherPlatformUserFetch fetchAcfunUser(QList<BrowserCookie> cookies, QString loginCookieName)
{
    const PlatformSite site = PlatformSite::acfunMember;
    OutsideRequest request = otherPlatformGet(
        site, QString::fromLatin1(kAcfunPersonalInfoPath),
        {
            OtherPlatformHeader("cookie", cookieHeaderOf(cookies)),
            OtherPlatformHeader("referer", otherPlatformSiteAddress(site, "/video-history")),
            OtherPlatformHeader("Origin", PlatformSites::origin(site).toUtf8()),
            OtherPlatformHeader("authority", PlatformSites::hostName(site).toUtf8()),
            OtherPlatformHeader("content-type", "application/x-www-form-urlencoded"),
        });
    request.method = "POST";
    const HttpReply reply = co_await sendOutsideRequest(std::move(request));
    // Handled before the body is parsed, so a 401 needs no JSON body. With any other status the
    // body must parse, or the lookup throws.
    if (reply.status == 401) {
        logOtherPlatformFailure(QStringLiteral("用户未登录"));
        co_return std::nullopt;
    }
    const Json json = otherPlatformPageJson(reply);
    const Json* result = findMember(json, "result");
    // Compared as a double, so 0 and 0.0 both pass; a missing result, the text "0" or any other
    // number is a refusal. This runs before AcfunInfoReply::fromJson because that demands the
    // user's fields.
    if (!result || !result->is_number() || result->get<double>() != 0.0) {
        const Json* errMsg = optionalObject(json, "errMsg");
        // The message is optional at both levels; without it an empty detail is logged and the
        // result is still empty.
        const QString message = errMsg ? optionalText(*errMsg, "message").valueOr(QString()) : QString();
        logOtherPlatformFailure(message);
        co_return std::nullopt;
    }
    const AcfunInfoReply info = AcfunInfoReply::fromJson(json);
    co_return platformUser(info.info.userName, info.info.headUrl, QString::number(info.info.userId), cookies,
                                loginCookieName);
}

// Success is checked twice, once as HTTP status and once as the code in the body, and both
// failures throw. This lookup has no empty result.
OtherPlatformUserFetch fetchMiaopaiUser(QList<BrowserCookie> cookies, QString loginCookieName)
{
    const PlatformSite site = PlatformSite::miaopaiCreator;
    OutsideRequest request = otherPlatformGet(site, QString::fromLatin1(kMiaopaiInfoPath),
                                              {
                                                  OtherPlatformHeader("cookie", cookieHeaderOf(cookies)),
                                                  OtherPlatformHeader("referer", otherPlatformSiteAddress(site, "/statisinfo/video")),
                                                  OtherPlatformHeader("authority", PlatformSites::hostName(site).toUtf8()),
                                                  OtherPlatformHeader("x-requested-with", "XMLHttpRequest"),
                                              });
    const HttpReply reply = co_await sendOutsideRequest(std::move(request));
    requireOtherPlatformOk(reply, otherPlatformFailedToLoad());
    const Json json = otherPlatformPageJson(reply);
    const Json* code = findMember(json, "code");
    // The body repeats the HTTP convention: 200 is success. A reply with code 500 and msg "busy"
    // throws "Request failed with status: " followed by the text form of msg; without a msg the
    // text ends in "null".
    if (!code || !code->is_number() || code->get<double>() != 200.0) {
        const Json* msg = findMember(json, "msg");
        throw PlatformReplyError(QStringLiteral("Request failed with status: ")
                                 + (msg ? jsonTextForm(*msg) : QStringLiteral("null")));
    }
    const MiaopaiInfoReply info = MiaopaiInfoReply::fromJson(json);
    // The name comes from loginName and the avatar from cover, although the record also holds nick
    // and icon.
    co_return platformUser(info.data.loginName, info.data.cover, QString::number(info.data.id), cookies,
                                loginCookieName);
}

// Reads the user object out of the media platform's start page. No object, unparsable text, and a
// missing or null id or uid all count as an expired login and give an empty result.
OtherPlatformUserFetch fetchYidianUser(QList<BrowserCookie> cookies, QString loginCookieName)
{
    const PlatformSite site = PlatformSite::yidianMediaPlatform;
    OutsideRequest request = otherPlatformGet(site, QStringLiteral("/"),
                                              {OtherPlatformHeader("cookie", cookieHeaderOf(cookies))});
    const HttpReply reply = co_await sendOutsideRequest(std::move(request));
    requireOtherPlatformOk(reply, QStringLiteral("Bad request: ") + reply.reasonPhrase);
    // Kept in a named variable because `found` is only a view and needs the page text to outlive
    // it.
    const QString page = reply.bodyText();
    const std::optional<QStringView> found = findYidianMpUser(page);
    // parseJson reports bad text as an empty optional, which then leads to the expired-login
    // branch and not to an exception.
    const std::optional<Json> object = found ? parseJson(found->toUtf8()) : std::nullopt;
    const Json* id = object ? findMember(*object, "id") : nullptr;
    const Json* uid = object ? findMember(*object, "uid") : nullptr;
    // The return below dereferences user.id, so this check must stay ahead of it. uid is only
    // tested for presence; the id is what becomes the user id.
    if (!id || id->is_null() || !uid || uid->is_null()) {
        logOtherPlatformFailure(QStringLiteral("登录失效"));
        co_return std::nullopt;
    }
    const YidianMpUser user = YidianMpUser::fromJson(*object);
    co_return platformUser(user.mediaName.valueOr(QString()), user.mediaPic.valueOr(QString()),
                                QString::number(*user.id), cookies, loginCookieName);
}

// Gives an empty result for failures of the request, the status, the page scan and the parsing,
// where the other lookups let such errors out. Without a token in the cookies no request is sent
// at all.
OtherPlatformUserFetch fetchWeiboUser(QList<BrowserCookie> cookies, QString loginCookieName)
{
    // Compiled once and shared by later calls. At least one character must follow the equals sign:
    // "XSRF-TOKEN=abc; a=b" matches, "XSRF-TOKEN=; a=b" does not. The token itself is not used
    // further, only its presence.
    static const QRegularExpression xsrfToken(QStringLiteral(R"(XSRF-TOKEN=([^;\s]+))"));
    const QByteArray cookieHeader = cookieHeaderOf(cookies);
    if (!xsrfToken.match(QString::fromUtf8(cookieHeader)).hasMatch())
        co_return std::nullopt;

    const PlatformSite site = PlatformSite::weibo;
    const QByteArray root = PlatformSites::rootAddress(site).toUtf8();
    OutsideRequest request = otherPlatformGet(site, QStringLiteral("/"),
                                              {
                                                  OtherPlatformHeader("referer", root),
                                                  OtherPlatformHeader("User-Agent", otherPlatformUserAgent()),
                                                  OtherPlatformHeader("cookie", cookieHeader),
                                              });
    // Nothing in `config` after a caught error; an empty optional inside
    // when the page holds no config.
    std::optional<std::optional<WeiboPageConfig>> config;
    // Filled only in the catch block and read only when `config` stayed empty.
    QString failure;
    try {
        const HttpReply reply = co_await sendOutsideRequest(std::move(request));
        // Caught just below, so a bad status ends in the logged empty result like a failed
        // request.
        if (reply.status != 200)
            throw PlatformReplyError(QStringLiteral("Failed to load user info: ") + reply.reasonPhrase);
        config = weiboConfigOfPage(reply.bodyText());
    } catch (const std::exception& e) {
        failure = QString::fromUtf8(e.what());
    }
    if (!config) {
        // The caught error's text goes to the error log; the usual failure line that follows
        // carries the fixed detail "null".
        logError(failure);
        logOtherPlatformFailure(QStringLiteral("null"));
        co_return std::nullopt;
    }
    // Two outcomes that are not logged: the page held no config, or its config names no user.
    if (!*config || !(*config)->user)
        co_return std::nullopt;
    // Refers into `config`, which lives until the coroutine has returned.
    const WeiboUser& user = *(*config)->user;
    co_return platformUser(user.screenName, user.avatarHd, QString::number(user.id), cookies, loginCookieName);
}

// Follows the usual path, but the platform's success code is 1, not 0, and the user id already
// arrives as text, so it is passed on without conversion.
OtherPlatformUserFetch fetchNeteaseUser(QList<BrowserCookie> cookies, QString loginCookieName)
{
    const PlatformSite site = PlatformSite::neteaseMediaPlatform;
    // The clock value times 1000 goes into the "_" parameter, so the address changes from call to
    // call: 1700000000000 becomes "?_=1700000000000000".
    const QString path =
        QString::fromLatin1(kNeteaseNavInfoPath) + QStringLiteral("?_=") + QString::number(Clock::instance().nowMs() * 1000);
    OutsideRequest request =
        otherPlatformGet(site, path,
                         {
                             OtherPlatformHeader("cookie", cookieHeaderOf(cookies)),
                             OtherPlatformHeader("User-Agent", otherPlatformUserAgent()),
                             OtherPlatformHeader("referer", otherPlatformSiteAddress(site, "/subscribe_v3/index.html")),
                             OtherPlatformHeader("Origin", PlatformSites::origin(site).toUtf8()),
                             OtherPlatformHeader("Host", PlatformSites::hostName(site).toUtf8()),
                         });
    const HttpReply reply = co_await sendOutsideRequest(std::move(request));
    requireOtherPlatformOk(reply, otherPlatformFailedToLoad());
    const NeteaseNavReply nav = NeteaseNavReply::fromJson(otherPlatformPageJson(reply));
    // NeteaseNavReply reads an absent code as 0, so a reply without one is refused here too.
    if (nav.code != 1) {
        logOtherPlatformFailure(nav.msg);
        co_return std::nullopt;
    }
    co_return platformUser(nav.data.tname, nav.data.icon, nav.data.userId, cookies, loginCookieName);
}

// Has two kinds of refusal: an unexpected errorCode throws with the whole reply attached, while
// the right code with success false is logged and gives an empty result.
OtherPlatformUserFetch fetchPinduoduoUser(QList<BrowserCookie> cookies, QString loginCookieName)
{
    const PlatformSite site = PlatformSite::pinduoduoLive;
    OutsideRequest request =
        otherPlatformGet(site, QString::fromLatin1(kPinduoduoAnchorInfoPath),
                         {
                             OtherPlatformHeader("cookie", cookieHeaderOf(cookies)),
                             OtherPlatformHeader("referer", otherPlatformSiteAddress(site, "/n-creator/video/video-all-data")),
                             OtherPlatformHeader("authority", PlatformSites::hostName(site).toUtf8()),
                             OtherPlatformHeader("User-Agent", otherPlatformUserAgent()),
                         });
    const HttpReply reply = co_await sendOutsideRequest(std::move(request));
    requireOtherPlatformOk(reply, otherPlatformFailedToLoad());
    const Json json = otherPlatformPageJson(reply);
    const Json* errorCode = findMember(json, "errorCode");
    // 1000000 is the one value accepted as success. The check runs on the raw JSON, before the
    // record is read, because PinduoduoAnchorReply::fromJson demands a result object.
    if (!errorCode || !errorCode->is_number() || errorCode->get<double>() != 1000000.0)
        throw PinduoduoReplyError(readText(json, "error_msg"), readInt(json, "errorCode"), json);
    const PinduoduoAnchorReply anchor = PinduoduoAnchorReply::fromJson(json);
    // An absent success flag was read as true, so only an explicit false or its like in the reply
    // leads here.
    if (!anchor.success) {
        logOtherPlatformFailure(anchor.errorMsg);
        co_return std::nullopt;
    }
    co_return platformUser(anchor.result.name, anchor.result.image, QString::number(anchor.result.anchorUid),
                                cookies, loginCookieName);
}

// Takes the first account of the first organisation in the list; further organisations and
// accounts are not looked at. The lenient record turns odd values into null, so the presence of
// what is needed is checked here.
OtherPlatformUserFetch fetchSohuUser(QList<BrowserCookie> cookies, QString loginCookieName)
{
    const PlatformSite site = PlatformSite::sohuMediaPlatform;
    // Uses the clock value as it is, without the factor of 1000 that fetchNeteaseUser applies.
    const QString path =
        QString::fromLatin1(kSohuAccountListPath) + QStringLiteral("?_=") + QString::number(Clock::instance().nowMs());
    OutsideRequest request =
        otherPlatformGet(site, path,
                         {
                             OtherPlatformHeader("cookie", cookieHeaderOf(cookies)),
                             OtherPlatformHeader("referer", otherPlatformSiteAddress(site, "/mpfe/v4/contentManagement/first/page")),
                             OtherPlatformHeader("host", PlatformSites::hostName(site).toUtf8()),
                             OtherPlatformHeader("user-agent", otherPlatformUserAgent()),
                         });
    const HttpReply reply = co_await sendOutsideRequest(std::move(request));
    requireOtherPlatformOk(reply, otherPlatformFailedToLoad());
    // Parses the body bytes directly, without the detour over bodyText that otherPlatformPageJson
    // takes.
    const SohuAccountListReply list = SohuAccountListReply::fromJson(parseJsonText(reply.body));
    // Success must be a real boolean true; absent, null, 1 or "true" all end in the empty result.
    if (!list.success.valueOr(false)) {
        logOtherPlatformFailure(list.msg.valueOr(QString()));
        co_return std::nullopt;
    }
    // Two levels are called data: the outer one is the reply's payload, the inner one its list of
    // organisations. The tests run from the outside in, so nothing empty is dereferenced.
    const bool hasOrganisation = list.data && list.data->data && !list.data->data->isEmpty();
    const SohuOrganisation* organisation = hasOrganisation ? &list.data->data->front() : nullptr;
    // A reply that claims success but lists no account throws, so it is told apart from a refused
    // login.
    if (!organisation || !organisation->accountInfos || organisation->accountInfos->isEmpty())
        throw PlatformReplyError(QStringLiteral("Sohu: the first organisation lists no account"));
    const SohuAccount& account = organisation->accountInfos->front();
    // The avatar is expected without a scheme: one that starts with "//" turns into an https
    // address. A missing id gives an empty uid, which connectorAuthorize logs and does not sync.
    co_return platformUser(account.nickName.valueOr(QString()),
                                QStringLiteral("https:") + account.avatar.valueOr(QString()),
                                account.id ? QString::number(*account.id) : QString(), cookies, loginCookieName);
}

} // namespace mofan
