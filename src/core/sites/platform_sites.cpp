/*
 * Resolves the web address of each outside platform and derives origins, host names and full URLs
 * from it. address() looks first in the changes made at run time, then in the environment file
 * under the site's key, then in the built-in table. The other address forms all go through it and
 * nothing is cached here, so a change shows at the next call. The changes are shared by the whole
 * process and are not locked.
 */
#include "core/sites/platform_sites.h"

#include "core/config/environment_file.h"

#include <QHash>

namespace mofan {

namespace {

// The strings are literals and the table is constant, so pointers to a row stay valid for the
// whole run.
struct PlatformSiteSetting {
    PlatformSite site;
    // The key of the .env file that changes it.
    const char* key;
    const char* publicAddress;
};

// Each PlatformSite needs a row: without one, address() gives an empty QUrl and settingKey() an
// empty string. Rows are found by their site, so their order does not matter.
constexpr PlatformSiteSetting kPlatformSiteSettings[] = {
    {PlatformSite::douyinCreator, "PLATFORM_SITE_DOUYIN_CREATOR", "https://creator.douyin.com"},
    {PlatformSite::toutiaoMediaPlatform, "PLATFORM_SITE_TOUTIAO_MEDIA_PLATFORM", "https://mp.toutiao.com"},
    {PlatformSite::xiaohongshuCreator, "PLATFORM_SITE_XIAOHONGSHU_CREATOR", "https://creator.xiaohongshu.com"},
    {PlatformSite::zhihuMain, "PLATFORM_SITE_ZHIHU_MAIN", "https://www.zhihu.com"},
    {PlatformSite::shipinhaoAssistant, "PLATFORM_SITE_SHIPINHAO_ASSISTANT", "https://channels.weixin.qq.com"},
    {PlatformSite::kuaishouCreatorPlatform, "PLATFORM_SITE_KUAISHOU_CREATOR_PLATFORM", "https://cp.kuaishou.com"},
    {PlatformSite::kuaishouMain, "PLATFORM_SITE_KUAISHOU_MAIN", "https://www.kuaishou.com"},
    {PlatformSite::baijiahao, "PLATFORM_SITE_BAIJIAHAO", "https://baijiahao.baidu.com"},
    {PlatformSite::weixinOfficialAccounts, "PLATFORM_SITE_WEIXIN_OFFICIAL_ACCOUNTS", "https://mp.weixin.qq.com"},
    {PlatformSite::bilibiliApi, "PLATFORM_SITE_BILIBILI_API", "https://api.bilibili.com"},
    {PlatformSite::bilibiliMember, "PLATFORM_SITE_BILIBILI_MEMBER", "https://member.bilibili.com"},
    {PlatformSite::acfunMember, "PLATFORM_SITE_ACFUN_MEMBER", "https://member.acfun.cn"},
    {PlatformSite::miaopaiCreator, "PLATFORM_SITE_MIAOPAI_CREATOR", "https://creator.miaopai.com"},
    {PlatformSite::yidianMediaPlatform, "PLATFORM_SITE_YIDIAN_MEDIA_PLATFORM", "https://mp.yidianzixun.com"},
    {PlatformSite::weibo, "PLATFORM_SITE_WEIBO", "https://weibo.com"},
    {PlatformSite::neteaseMediaPlatform, "PLATFORM_SITE_NETEASE_MEDIA_PLATFORM", "https://mp.163.com"},
    {PlatformSite::pinduoduoLive, "PLATFORM_SITE_PINDUODUO_LIVE", "https://live.pinduoduo.com"},
    {PlatformSite::sohuMediaPlatform, "PLATFORM_SITE_SOHU_MEDIA_PLATFORM", "https://mp.sohu.com"},
    {PlatformSite::bilibiliPassport, "PLATFORM_SITE_BILIBILI_PASSPORT", "https://passport.bilibili.com"},
    {PlatformSite::acfunMain, "PLATFORM_SITE_ACFUN_MAIN", "https://www.acfun.cn"},
    {PlatformSite::toutiaoMain, "PLATFORM_SITE_TOUTIAO_MAIN", "https://www.toutiao.com"},
    {PlatformSite::toutiaoVideo, "PLATFORM_SITE_TOUTIAO_VIDEO", "https://www.ixigua.com"},
    {PlatformSite::xiaohongshuMain, "PLATFORM_SITE_XIAOHONGSHU_MAIN", "https://www.xiaohongshu.com"},
    {PlatformSite::xiaohongshuCreatorApi, "PLATFORM_SITE_XIAOHONGSHU_CREATOR_API", "https://edith.xiaohongshu.com"},
};

// Gives null for a site without a row, which both callers check before reading it.
const PlatformSiteSetting* platformSiteSetting(PlatformSite site)
{
    for (const PlatformSiteSetting& setting : kPlatformSiteSettings)
        if (setting.site == site)
            return &setting;
    return nullptr;
}

// Built at first use and keyed by the enum's integer value; a site is in it only while its address
// is changed.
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
    const PlatformSiteSetting* setting = platformSiteSetting(site);
    if (!setting)
        return {};
    // A key that is present but blank counts as unset, so a blank PLATFORM_SITE_WEIBO still gives
    // the built-in address.
    if (const std::optional<QString> configured = EnvironmentFile::instance().find(QLatin1String(setting->key));
        configured && !configured->trimmed().isEmpty())
        return QUrl(configured->trimmed());
    return QUrl(QLatin1String(setting->publicAddress));
}

QString PlatformSites::settingKey(PlatformSite site)
{
    const PlatformSiteSetting* setting = platformSiteSetting(site);
    return setting ? QLatin1String(setting->key) : QString();
}

QString PlatformSites::origin(PlatformSite site)
{
    // A path given with the address stays: a site may be served below one.
    QString origin = address(site).adjusted(QUrl::RemoveQuery | QUrl::RemoveFragment).toString();
    // All trailing slashes go, so a path starting with "/" can be appended without doubling it:
    // "/base//" ends as "/base".
    while (origin.endsWith(QLatin1Char('/')))
        origin.chop(1);
    return origin;
}

QString PlatformSites::rootAddress(PlatformSite site) { return origin(site) + QLatin1Char('/'); }

// The host alone, without the port or path that origin() keeps.
QString PlatformSites::hostName(PlatformSite site) { return address(site).host(); }

// The path must bring its own leading "/", since none is inserted and it would otherwise run into
// the host name.
QUrl PlatformSites::url(PlatformSite site, const QString& pathAndQuery)
{
    return QUrl(origin(site) + pathAndQuery);
}

// An empty address removes the change, so the next lookup tries the environment file before the
// built-in address. Any other text is stored without trimming.
void PlatformSites::setAddress(PlatformSite site, const QString& address)
{
    if (address.isEmpty())
        changedPlatformSites().remove(int(site));
    else
        changedPlatformSites().insert(int(site), QUrl(address));
}

void PlatformSites::resetAll() { changedPlatformSites().clear(); }

} // namespace mofan
