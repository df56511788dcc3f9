#include "accounts/models/platform_login_page.h"

#include "core/sites/platform_sites.h"

namespace mofan {

namespace {

struct PlatformLoginPageRow {
    const char* key;
    const char* displayName;
    PlatformSite site;
    // After the site's origin; "/" for its root.
    const char* path;
};

// The order in which a key is looked up.
constexpr PlatformLoginPageRow kPlatformLoginPageRows[] = {
    {"douyin", "抖音", PlatformSite::douyinCreator, "/"},
    {"toutiao", "今日头条", PlatformSite::toutiaoMediaPlatform, "/profile_v4/index"},
    {"xiaohongshu", "小红书", PlatformSite::xiaohongshuCreator, "/creator/home"},
    {"zhihu", "知乎", PlatformSite::zhihuMain, "/creator/manage/creation/article"},
    {"shipinhao", "视频号", PlatformSite::shipinhaoAssistant, "/"},
    {"kuaishou", "快手", PlatformSite::kuaishouCreatorPlatform, "/"},
    {"baijiahao", "百家号", PlatformSite::baijiahao, "/builder/theme/bjh/login"},
    {"weixin", "公众号", PlatformSite::weixinOfficialAccounts, "/"},
    {"bilibili", "哔哩哔哩", PlatformSite::bilibiliPassport, "/login"},
    {"acfun", "AcFun", PlatformSite::acfunMain, "/login"},
    {"miaopai", "秒拍", PlatformSite::miaopaiCreator, "/login"},
    {"yidianhao", "一点号", PlatformSite::yidianMediaPlatform, "/#/Home"},
    {"weibo", "微博", PlatformSite::weibo, "/"},
    {"wangyi", "网易号", PlatformSite::neteaseMediaPlatform, "/login.html#/"},
    {"pinduoduo", "多多视频", PlatformSite::pinduoduoLive, "/login/anchor"},
    {"souhuhao", "搜狐号", PlatformSite::sohuMediaPlatform, "/mpfe/v4/login"},
};

PlatformLoginPage platformLoginPageOf(const PlatformLoginPageRow& row)
{
    return {QString::fromUtf8(row.key), QString::fromUtf8(row.displayName),
            PlatformSites::url(row.site, QString::fromUtf8(row.path))};
}

} // namespace

std::optional<PlatformLoginPage> platformLoginPageFor(const QString& key)
{
    for (const PlatformLoginPageRow& row : kPlatformLoginPageRows) {
        if (key == QLatin1String(row.key))
            return platformLoginPageOf(row);
    }
    return std::nullopt;
}

QList<PlatformLoginPage> platformLoginPages()
{
    QList<PlatformLoginPage> pages;
    for (const PlatformLoginPageRow& row : kPlatformLoginPageRows)
        pages.append(platformLoginPageOf(row));
    return pages;
}

} // namespace mofan
