// The login page of each platform: keys compared exactly, hosts from the
// site settings, fixed paths.
#include "accounts/models/platform_login_page.h"

#include "core/sites/platform_sites.h"
#include "support/platform_sites_on_loopback.h"

#include <gtest/gtest.h>

namespace mofan {
namespace {

// Compares the whole login page table with a written-out copy, then checks how single pages are
// looked up and where their hosts come from. platformLoginPages gives the ordered list, and
// platformLoginPageFor finds one entry by key or returns nullopt. Both follow the shared
// PlatformSites settings, so a test has to set or reset those before it asks for a page.
TEST(PlatformLoginPageTest, SixteenPagesInLookUpOrderOnTheirSites)
{
    struct Case {
        const char* key;
        const char* displayName;
        const char* loginUrl;
    };
    // The order of the rows matters, as row i is compared with page i; a new platform has to go in
    // at its place in the list.
    const Case cases[] = {
        {"douyin", "抖音", "https://creator.douyin.com/"},
        {"toutiao", "今日头条", "https://mp.toutiao.com/profile_v4/index"},
        {"xiaohongshu", "小红书", "https://creator.xiaohongshu.com/creator/home"},
        {"zhihu", "知乎", "https://www.zhihu.com/creator/manage/creation/article"},
        {"shipinhao", "视频号", "https://channels.weixin.qq.com/"},
        {"kuaishou", "快手", "https://cp.kuaishou.com/"},
        {"baijiahao", "百家号", "https://baijiahao.baidu.com/builder/theme/bjh/login"},
        {"weixin", "公众号", "https://mp.weixin.qq.com/"},
        {"bilibili", "哔哩哔哩", "https://passport.bilibili.com/login"},
        {"acfun", "AcFun", "https://www.acfun.cn/login"},
        {"miaopai", "秒拍", "https://creator.miaopai.com/login"},
        {"yidianhao", "一点号", "https://mp.yidianzixun.com/#/Home"},
        {"weibo", "微博", "https://weibo.com/"},
        {"wangyi", "网易号", "https://mp.163.com/login.html#/"},
        {"pinduoduo", "多多视频", "https://live.pinduoduo.com/login/anchor"},
        {"souhuhao", "搜狐号", "https://mp.sohu.com/mpfe/v4/login"},
    };
    // Back to the default sites, since hosts changed by another test in this process would alter
    // the expected addresses.
    PlatformSites::resetAll();
    const QList<PlatformLoginPage> pages = platformLoginPages();
    // Has to stop the test on a mismatch, because the loop runs over pages and would read past the
    // end of cases if there were more pages than rows.
    ASSERT_EQ(pages.size(), qsizetype(std::size(cases)));
    for (qsizetype i = 0; i < pages.size(); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.key);
        const PlatformLoginPage expected{QString::fromUtf8(c.key), QString::fromUtf8(c.displayName),
                                         QUrl(QString::fromUtf8(c.loginUrl))};
        EXPECT_EQ(pages[i], expected);
        // The look-up by key must give the same page as the list, display name and address
        // included.
        EXPECT_EQ(platformLoginPageFor(expected.key), expected);
        EXPECT_EQ(expected.loginUrl.scheme(), QStringLiteral("https"));
    }
}

TEST(PlatformLoginPageTest, KeysAreComparedExactly)
{
    // Other case, a leading space, short forms and the empty text all find nothing; the key is
    // neither trimmed nor folded.
    for (const char* key : {"Douyin", "DOUYIN", " douyin", "xhs", "bjh", ""})
        EXPECT_EQ(platformLoginPageFor(QString::fromUtf8(key)), std::nullopt) << key;
    const std::optional<PlatformLoginPage> douyin = platformLoginPageFor(QStringLiteral("douyin"));
    ASSERT_TRUE(douyin);
    EXPECT_EQ(douyin->displayName, QStringLiteral("抖音"));
    EXPECT_EQ(douyin->loginUrl.path(), QStringLiteral("/"));
}

TEST(PlatformLoginPageTest, TheHostsAreTheSiteSettings)
{
    // Set up before the look-ups, because a page's address is built from the settings in force.
    test::PlatformSitesOnLoopback sites(QStringLiteral("http://127.0.0.1:4321"));
    EXPECT_EQ(platformLoginPageFor(QStringLiteral("douyin"))->loginUrl, QUrl(QStringLiteral("http://127.0.0.1:4321/")));
    EXPECT_EQ(platformLoginPageFor(QStringLiteral("bilibili"))->loginUrl,
              QUrl(QStringLiteral("http://127.0.0.1:4321/login")));
    // Only scheme, host and port are exchanged; the path and the "#/" fragment stay as they are in
    // the table above.
    EXPECT_EQ(platformLoginPageFor(QStringLiteral("wangyi"))->loginUrl,
              QUrl(QStringLiteral("http://127.0.0.1:4321/login.html#/")));
}

} // namespace
} // namespace mofan
