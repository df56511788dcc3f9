#include "core/sites/platform_sites.h"

#include <QHash>

namespace mofan {

namespace {

QString publicPlatformSiteAddress(PlatformSite site)
{
    switch (site) {
    case PlatformSite::douyinCreator:
        return QStringLiteral("https://creator.douyin.com");
    case PlatformSite::toutiaoMediaPlatform:
        return QStringLiteral("https://mp.toutiao.com");
    case PlatformSite::xiaohongshuCreator:
        return QStringLiteral("https://creator.xiaohongshu.com");
    case PlatformSite::zhihuMain:
        return QStringLiteral("https://www.zhihu.com");
    case PlatformSite::shipinhaoAssistant:
        return QStringLiteral("https://channels.weixin.qq.com");
    case PlatformSite::kuaishouCreatorPlatform:
        return QStringLiteral("https://cp.kuaishou.com");
    case PlatformSite::kuaishouMain:
        return QStringLiteral("https://www.kuaishou.com");
    case PlatformSite::baijiahao:
        return QStringLiteral("https://baijiahao.baidu.com");
    case PlatformSite::weixinOfficialAccounts:
        return QStringLiteral("https://mp.weixin.qq.com");
    case PlatformSite::bilibiliApi:
        return QStringLiteral("https://api.bilibili.com");
    case PlatformSite::bilibiliMember:
        return QStringLiteral("https://member.bilibili.com");
    case PlatformSite::acfunMember:
        return QStringLiteral("https://member.acfun.cn");
    case PlatformSite::miaopaiCreator:
        return QStringLiteral("https://creator.miaopai.com");
    case PlatformSite::yidianMediaPlatform:
        return QStringLiteral("https://mp.yidianzixun.com");
    case PlatformSite::weibo:
        return QStringLiteral("https://weibo.com");
    case PlatformSite::neteaseMediaPlatform:
        return QStringLiteral("https://mp.163.com");
    case PlatformSite::pinduoduoLive:
        return QStringLiteral("https://live.pinduoduo.com");
    case PlatformSite::sohuMediaPlatform:
        return QStringLiteral("https://mp.sohu.com");
    case PlatformSite::bilibiliPassport:
        return QStringLiteral("https://passport.bilibili.com");
    case PlatformSite::acfunMain:
        return QStringLiteral("https://www.acfun.cn");
    case PlatformSite::toutiaoMain:
        return QStringLiteral("https://www.toutiao.com");
    case PlatformSite::toutiaoVideo:
        return QStringLiteral("https://www.ixigua.com");
    case PlatformSite::xiaohongshuMain:
        return QStringLiteral("https://www.xiaohongshu.com");
    case PlatformSite::xiaohongshuCreatorApi:
        return QStringLiteral("https://edith.xiaohongshu.com");
    }
    return {};
}

QHash<int, QUrl>& changedPlatformSites()
{
    static QHash<int, QUrl> changed;
    return changed;
}

} // namespace

QUrl PlatformSites::address(PlatformSite site)
{
    const auto& changed = changedPlatformSites();
    if (auto it = changed.constFind(int(site)); it != changed.constEnd())
        return *it;
    return QUrl(publicPlatformSiteAddress(site));
}

QString PlatformSites::origin(PlatformSite site)
{
    return address(site).adjusted(QUrl::RemovePath | QUrl::RemoveQuery | QUrl::RemoveFragment).toString(
        QUrl::StripTrailingSlash);
}

QString PlatformSites::rootAddress(PlatformSite site) { return origin(site) + QLatin1Char('/'); }

QString PlatformSites::hostName(PlatformSite site) { return address(site).host(); }

QUrl PlatformSites::url(PlatformSite site, const QString& pathAndQuery)
{
    return QUrl(origin(site) + pathAndQuery);
}

void PlatformSites::setAddress(PlatformSite site, const QString& address)
{
    if (address.isEmpty())
        changedPlatformSites().remove(int(site));
    else
        changedPlatformSites().insert(int(site), QUrl(address));
}

void PlatformSites::resetAll() { changedPlatformSites().clear(); }

} // namespace mofan
