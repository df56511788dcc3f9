#pragma once
// The web addresses of the outside platforms the app talks to directly: one
// setting per site, "PLATFORM_SITE_..." of the .env file, the platform's
// public address when the file names none (tests point them at a loopback
// server). Read on the GUI thread when a request is built.
#include <QString>
#include <QUrl>

namespace mofan {

enum class PlatformSite {
    douyinCreator,
    toutiaoMediaPlatform,
    xiaohongshuCreator,
    zhihuMain,
    shipinhaoAssistant,
    kuaishouCreatorPlatform,
    kuaishouMain,
    baijiahao,
    weixinOfficialAccounts,
    bilibiliApi,
    bilibiliMember,
    acfunMember,
    miaopaiCreator,
    yidianMediaPlatform,
    weibo,
    neteaseMediaPlatform,
    pinduoduoLive,
    sohuMediaPlatform,
    // Where the login dialog opens for Bilibili and AcFun.
    bilibiliPassport,
    acfunMain,
    // Public pages of published works, which the content reports link to.
    toutiaoMain,
    toutiaoVideo,
    xiaohongshuMain,
    // The web interface the Xiaohongshu creator site's pages call.
    xiaohongshuCreatorApi,
};

class PlatformSites {
public:
    // The site's address: a changed one, else the .env file's, else the
    // public one.
    static QUrl address(PlatformSite site);
    // Scheme, host, port and any path the address gives, without a trailing
    // "/": "https://creator.douyin.com"
    static QString origin(PlatformSite site);
    // The .env key of the site ("PLATFORM_SITE_DOUYIN_CREATOR").
    static QString settingKey(PlatformSite site);
    // The origin followed by "/".
    static QString rootAddress(PlatformSite site);
    static QString hostName(PlatformSite site);
    // The origin followed by the path (and query) given.
    static QUrl url(PlatformSite site, const QString& pathAndQuery);

    // Changes the site's address; an empty one goes back to the public address.
    static void setAddress(PlatformSite site, const QString& address);
    // Every site back to its public address.
    static void resetAll();
};

} // namespace mofan
