#include "accounts/connectors/platform_connector.h"

#include "accounts/connectors/other_platform_fetches.h"
#include "accounts/connectors/publishing_platform_fetches.h"
#include "core/sites/outside_request.h"
#include "core/sites/platform_sites.h"
#include "records/json_read.h"


namespace mofan {

namespace {

using FetchFunction = PlatformUserFetch (*)(QList<BrowserCookie>, QString);

// One of the seven platforms the app publishes to: asks its user-info address.
class PublishingPlatformConnector final : public PlatformConnector {
public:
    PublishingPlatformConnector(QString key, QString loginCookieName, QUrl userInfoUrl, FetchFunction fetch)
        : PlatformConnector(std::move(key), std::move(loginCookieName), std::move(userInfoUrl)), fetch_(fetch)
    {
    }

    PlatformUserFetch fetchUserInfo(QList<BrowserCookie> cookies) const override
    {
        return fetch_(std::move(cookies), loginCookieName());
    }

private:
    FetchFunction fetch_;
};

// One of the nine platforms bound without publishing: its lookup has a
// request of its own and no user-info address.
class OtherPlatformConnector final : public PlatformConnector {
public:
    OtherPlatformConnector(QString key, QString loginCookieName, FetchFunction fetch)
        : PlatformConnector(std::move(key), std::move(loginCookieName)), fetch_(fetch)
    {
    }

    PlatformUserFetch fetchUserInfo(QList<BrowserCookie> cookies) const override
    {
        return fetch_(std::move(cookies), loginCookieName());
    }

private:
    FetchFunction fetch_;
};

std::shared_ptr<const PlatformConnector> publishingConnector(const char* key, const QString& loginCookieName,
                                                             PlatformSite site, const char* path, FetchFunction fetch)
{
    return std::make_shared<PublishingPlatformConnector>(QString::fromLatin1(key), loginCookieName,
                                                         PlatformSites::url(site, QString::fromLatin1(path)), fetch);
}

} // namespace

std::shared_ptr<const PlatformConnector> connectorFor(const QString& key)
{
    using S = PlatformSite;
    if (key == u"douyin")
        return publishingConnector("douyin", QStringLiteral("sessionid_ss"), S::douyinCreator, kDouyinUserInfoPath,
                                   fetchDouyinUser);
    if (key == u"toutiao")
        return publishingConnector("toutiao", QStringLiteral("toutiao_sso_user"), S::toutiaoMediaPlatform,
                                   kToutiaoUserInfoPath, fetchToutiaoUser);
    if (key == u"xiaohongshu")
        return publishingConnector("xiaohongshu",
                                   QStringLiteral("access-token-") + PlatformSites::hostName(S::xiaohongshuCreator),
                                   S::xiaohongshuCreator, kXiaohongshuUserInfoPath, fetchXiaohongshuUser);
    if (key == u"zhihu")
        return publishingConnector("zhihu", QStringLiteral("z_c0"), S::zhihuMain, kZhihuUserInfoPath, fetchZhihuUser);
    if (key == u"shipinhao")
        return publishingConnector("shipinhao", QStringLiteral("sessionid"), S::shipinhaoAssistant,
                                   kShipinhaoUserInfoPath, fetchShipinhaoUser);
    if (key == u"kuaishou")
        return publishingConnector("kuaishou", QStringLiteral("userId"), S::kuaishouCreatorPlatform,
                                   kKuaishouUserInfoPath, fetchKuaishouUser);
    if (key == u"baijiahao")
        return publishingConnector("baijiahao", QStringLiteral("BDUSS"), S::baijiahao, kBaijiahaoUserInfoPath,
                                   fetchBaijiahaoUser);

    struct OtherPlatform {
        const char* key;
        const char* loginCookie;
        FetchFunction fetch;
    };
    static const OtherPlatform others[] = {
        {"weixin", "slave_sid", fetchWeixinUser},       {"bilibili", "SESSDATA", fetchBilibiliUser},
        {"acfun", "acPasstoken", fetchAcfunUser},       {"miaopai", "acPasstoken", fetchMiaopaiUser},
        {"yidianhao", "JSESSIONID", fetchYidianUser},   {"weibo", "XSRF-TOKEN", fetchWeiboUser},
        {"wangyi", "NTES_YD_SESS", fetchNeteaseUser},   {"pinduoduo", "L_PASS_ID", fetchPinduoduoUser},
        {"souhuhao", "ppinf", fetchSohuUser},
    };
    for (const OtherPlatform& other : others) {
        if (key == QLatin1String(other.key))
            return std::make_shared<OtherPlatformConnector>(key, QString::fromLatin1(other.loginCookie), other.fetch);
    }
    return nullptr;
}

std::optional<BrowserCookie> findCookie(const QList<BrowserCookie>& cookies, const QString& name)
{
    for (const BrowserCookie& cookie : cookies) {
        if (cookie.name != name)
            continue;
        const bool empty = cookie.value.is_null() || (cookie.value.is_string() && cookie.value.get_ref<const std::string&>().empty());
        if (empty)
            return std::nullopt;
        return cookie;
    }
    return std::nullopt;
}

PlatformUserInfo platformUser(QString name, QString avatar, QString uid, const QList<BrowserCookie>& cookies,
                              const QString& loginCookieName)
{
    PlatformUserInfo user;
    user.name = std::move(name);
    user.avatar = std::move(avatar);
    user.uid = std::move(uid);
    user.coreCookie = findCookie(cookies, loginCookieName).value_or(BrowserCookie{});
    return user;
}

bool hasLoginCookie(const PlatformConnector& connector, const QList<BrowserCookie>& cookies)
{
    return findCookie(cookies, connector.loginCookieName()).has_value();
}

QByteArray cookieHeaderOf(const QList<BrowserCookie>& cookies)
{
    QList<std::pair<QString, QString>> pairs;
    pairs.reserve(cookies.size());
    for (const BrowserCookie& cookie : cookies) {
        const QString value = cookie.value.is_string() ? QString::fromStdString(cookie.value.get<std::string>())
                                                       : jsonTextForm(cookie.value);
        pairs.append({cookie.name, value});
    }
    return joinCookieHeader(pairs);
}

} // namespace mofan
