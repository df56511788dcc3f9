// The Toutiao, Xiaohongshu and Zhihu data runners send their header names in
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

} // namespace
