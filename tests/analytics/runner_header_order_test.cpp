// The data runners send their header names in
// exactly the letter case and order each platform's own pages use; a
// listener that keeps the header lines as they arrived stands in for the
// platforms.
#include "accounts/browser_identity.h"
#include "analytics/analytics_test_env.h"
#include "analytics/runners/create_runner.h"
#include "support/header_order_server.h"

#include <gtest/gtest.h>

using namespace mofan;
using namespace mofan::test;

namespace {

using HeaderNames = std::vector<std::string>;

class RunnerHeaderOrderTest : public ::testing::Test, protected AnalyticsEnv {
protected:
    void SetUp() override
    {
        for (const char* path : {"/api/v1/update-cookie", "/api/v1/data-analytics/contents/report",
                                 "/api/v1/data-analytics/platform/report"})
            server_.replyJson("POST", path, ok(nullptr));
    }

    void runPlatform(const char* key, PlatformSite site)
    {
        PlatformSites::setAddress(site, platform_.baseUrl());
        const AnalyticsAccount account {7, "n", QString::fromLatin1(key), storedCookies({{"sid", "abc"}})};
        auto runner = createRunner(account, runnerContext());
        ASSERT_NE(runner, nullptr);
        runWithFakeTime(runner->run({AnalyticsTask {7, "account"}, AnalyticsTask {7, "contents"}}));
    }

    // The first request to the path.
    RecordedRequest requestTo(const std::string& path) const
    {
        for (const auto& request : platform_.requests()) {
            if (request.path == path)
                return request;
        }
        ADD_FAILURE() << "no request to " << path;
        return {};
    }
    HeaderNames namesTo(const std::string& path) const { return ownHeaderNames(requestTo(path)); }

    bool carriesOurUserAgent() const
    {
        for (const auto& request : platform_.requests()) {
            for (const auto& [name, value] : request.headers) {
                if (value == BrowserIdentity::userAgent().toStdString())
                    return true;
            }
        }
        return false;
    }

    HeaderOrderServer platform_;
};

TEST_F(RunnerHeaderOrderTest, ToutiaoSendsNoUserAgentOfOurs)
{
    platform_.setBody("/mp/fe_api/home/merge_v2", R"({"code":0,"data":{}})");
    runPlatform("toutiao", PlatformSite::toutiaoMediaPlatform);
    EXPECT_EQ(namesTo("/mp/fe_api/home/merge_v2"), (HeaderNames {"cookie", "referer", "authority"}));
    EXPECT_EQ(namesTo("/mp/agw/creator_center/list"), (HeaderNames {"cookie", "referer", "authority", "Content-Type"}));
    EXPECT_FALSE(carriesOurUserAgent());
    EXPECT_EQ(requestTo("/mp/fe_api/home/merge_v2").header("cookie"), "sid=abc");
}

TEST_F(RunnerHeaderOrderTest, XiaohongshuNamesTheUserAgentInTwoWays)
{
    platform_.setBody("/api/galaxy/creator/home/personal_info", R"({"result":0,"data":{"fans_count":1}})");
    runPlatform("xiaohongshu", PlatformSite::xiaohongshuCreator);
    EXPECT_EQ(namesTo("/api/galaxy/creator/home/personal_info"),
              (HeaderNames {"cookie", "referer", "Authorization", "User-Agent"}));
    EXPECT_EQ(requestTo("/api/galaxy/creator/home/personal_info").header("Authorization"), "");
    EXPECT_EQ(namesTo("/api/galaxy/creator/note/user/posted"),
              (HeaderNames {"cookie", "referer", "authority", "user-agent"}));
    EXPECT_EQ(requestTo("/api/galaxy/creator/note/user/posted").header("user-agent"),
              BrowserIdentity::userAgent().toStdString());
}

TEST_F(RunnerHeaderOrderTest, ZhihuSendsTheCreationListsUserAgentInLowerCase)
{
    runPlatform("zhihu", PlatformSite::zhihuMain);
    const HeaderNames upper {"cookie", "referer", "authority", "User-Agent"};
    EXPECT_EQ(namesTo("/api/v4/me"), upper);
    EXPECT_EQ(namesTo("/api/v4/creators/money/card"), upper);
    EXPECT_EQ(namesTo("/api/v4/creators/new_task/homepage_card"), upper);
    EXPECT_EQ(namesTo("/api/v4/creators/analysis/realtime/member/aggr"), upper);
    EXPECT_EQ(namesTo("/api/v4/creators/creations/v2/article"),
              (HeaderNames {"cookie", "referer", "authority", "user-agent"}));
}

TEST_F(RunnerHeaderOrderTest, DouyinSendsItsCreatorHeadersInLowerCase)
{
    platform_.setBody("/web/api/media/user/info",
                      R"({"status_code":0,"user":{"avatar_thumb":{"url_list":[]},"aweme_count":1,"follower_count":2,)"
                      R"("following_count":3,"nickname":"n","region":"CN","sec_uid":"s","short_id":"1",)"
                      R"("total_favorited":"4","uid":"u","unique_id":"q"}})");
    runPlatform("douyin", PlatformSite::douyinCreator);
    EXPECT_EQ(namesTo("/web/api/media/user/info"), (HeaderNames {"cookie", "user-agent"}));
    EXPECT_EQ(namesTo("/web/api/media/aweme/post/"), (HeaderNames {"cookie", "referer", "authority", "user-agent"}));
}

TEST_F(RunnerHeaderOrderTest, KuaishouNamesTheCreatorHostItself)
{
    platform_.setBody("/rest/v2/creator/pc/authority/account/current", R"({"result":1,"data":{}})");
    runPlatform("kuaishou", PlatformSite::kuaishouCreatorPlatform);
    EXPECT_EQ(namesTo("/rest/v2/creator/pc/authority/account/current"),
              (HeaderNames {"cookie", "X-Requested-With", "Referer", "Content-Type", "User-Agent"}));
    const HeaderNames home {"cookie", "referer", "Origin", "Content-Type", "X-Requested-With", "User-Agent"};
    EXPECT_EQ(namesTo("/rest/cp/creator/pc/home/infoV2"), home);
    EXPECT_EQ(namesTo("/rest/cp/creator/pc/home/account/overviewV2"), home);
    EXPECT_EQ(namesTo("/rest/cp/works/v2/video/pc/photo/list"),
              (HeaderNames {"cookie", "referer", "Origin", "Content-Type", "User-Agent"}));
    EXPECT_EQ(requestTo("/rest/cp/creator/pc/home/infoV2").header("Host"), "127.0.0.1");
}

TEST_F(RunnerHeaderOrderTest, WechatChannelsSendsEachRequestsHeadersInItsOwnOrder)
{
    platform_.setBody("/cgi-bin/mmfinderassistant-bin/auth/auth_data",
                      R"({"errCode":0,"data":{"finderUser":{"finderUsername":"v2_x"}}})");
    platform_.setBody("/cgi-bin/mmfinderassistant-bin/helper/helper_upload_params", R"({"errCode":0,"data":{"uin":9}})");
    runPlatform("shipinhao", PlatformSite::shipinhaoAssistant);
    EXPECT_EQ(namesTo("/cgi-bin/mmfinderassistant-bin/auth/auth_data"),
              (HeaderNames {"Content-Type", "cookie", "referer", "User-Agent"}));
    EXPECT_EQ(namesTo("/cgi-bin/mmfinderassistant-bin/helper/helper_upload_params"),
              (HeaderNames {"Content-Type", "cookie", "referer", "Accept", "User-Agent"}));
    EXPECT_EQ(namesTo("/cgi-bin/mmfinderassistant-bin/post/post_list"),
              (HeaderNames {"cookie", "referer", "Origin", "Content-Type", "X-WECHAT-UIN", "finger-print-device-id",
                            "User-Agent"}));
}

} // namespace
