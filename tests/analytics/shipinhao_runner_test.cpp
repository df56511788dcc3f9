// The WeChat Channels data runner against the loopback server standing in for
// the WeChat Channels assistant and the API: the login check through the auth
// data and the upload parameters' uin, the home figures, the bodies exactly
// as sent, the paging by page number, the words of each post, and the failure
// lines.
#include "analytics/runners/shipinhao_runner.h"

#include "accounts/browser_identity.h"
#include "analytics/analytics_test_env.h"

#include <gtest/gtest.h>

#include <set>

using namespace mofan;
using namespace mofan::test;

namespace {

constexpr const char* kChannelsAuthPath = "/cgi-bin/mmfinderassistant-bin/auth/auth_data";
constexpr const char* kChannelsUploadPath = "/cgi-bin/mmfinderassistant-bin/helper/helper_upload_params";
constexpr const char* kChannelsPostsPath = "/cgi-bin/mmfinderassistant-bin/post/post_list";

Json channelsFinder()
{
    return Json {{"finderUsername", "v2_abc"}, {"nickname", "视频号"}, {"headImgUrl", "https://h/1.jpg"},
                 {"feedsCount", 12},           {"fansCount", 345},     {"acctStatus", 1},
                 {"uniqId", "u1"},             {"uin", 0}};
}

Json channelsAuth(Json data)
{
    return Json {{"errCode", 0}, {"errMsg", "ok"}, {"data", std::move(data)}};
}

Json channelsPost(const std::string& id, std::int64_t created = kRecentWorkSecs)
{
    return Json {{"objectId", "o" + id},
                 {"createTime", created},
                 {"likeCount", 4},
                 {"commentCount", 2},
                 {"readCount", 100},
                 {"forwardCount", 1},
                 {"favCount", 9},
                 {"visibleType", 1},
                 {"desc",
                  {{"description", "视频" + id},
                   {"mediaType", 4},
                   {"media", Json::array({{{"url", "https://v/" + id}, {"thumbUrl", "https://t/" + id + ".jpg"},
                                           {"videoPlayLen", 30.0}}})}}},
                 {"fullPlayRate", 0.25},
                 {"exportId", "e" + id}};
}

Json channelsPage(Json list, Json totalCount)
{
    Json data {{"list", std::move(list)}};
    if (!totalCount.is_null())
        data["totalCount"] = std::move(totalCount);
    return Json {{"errCode", 0}, {"errMsg", ""}, {"data", std::move(data)}};
}

class ShipinhaoRunnerTest : public ::testing::Test, protected AnalyticsEnv {
protected:
    void SetUp() override
    {
        answerAnalyticsCalls();
        server_.replyJson("POST", kChannelsAuthPath, channelsAuth(Json {{"finderUser", channelsFinder()}}));
        server_.replyJson("POST", kChannelsUploadPath, Json {{"errCode", 0}, {"data", {{"uin", 998877}}}});
    }

    void run(QList<AnalyticsTask> tasks)
    {
        const AnalyticsAccount account {7, "sph", "shipinhao", storedCookies({{"sessionid", "abc"}, {"wxuin", "1"}})};
        auto runner = std::make_shared<ShipinhaoRunner>(account, runnerContext());
        runWithFakeTime(runner->run(std::move(tasks)));
    }
    void runContents() { run({AnalyticsTask {7, "contents"}}); }

    void replyPosts(const Json& page) { server_.replyJson("POST", kChannelsPostsPath, page); }
    std::vector<RecordedRequest> postRequests() const { return server_.requestsTo(kChannelsPostsPath); }
    std::vector<std::int64_t> askedPages() const
    {
        std::vector<std::int64_t> pages;
        for (const auto& request : postRequests())
            pages.push_back(request.json().at("currentPage").get<std::int64_t>());
        return pages;
    }
};

TEST_F(ShipinhaoRunnerTest, ReportsFansAndPostsOfTheFinderAccountThenPauses)
{
    EXPECT_EQ(msTakenBy([this] { run({AnalyticsTask {7, "account"}}); }), TaskRunner::kHomeReportPauseMs);
    EXPECT_EQ(homeReportText(), R"({"platform_id":7,"scopes":["fans","contents"],"values":["345","12"]})");
    const auto auth = server_.requestsTo(kChannelsAuthPath).at(0);
    EXPECT_EQ(auth.body, R"({"timestamp":1741320000000,"_log_finder_uin":"","_log_finder_id":"","rawKeyBuff":null,)"
                         R"("pluginSessionId":null,"scene":7,"reqScene":7})");
    EXPECT_EQ(auth.header("cookie"), "sessionid=abc; wxuin=1");
    EXPECT_EQ(auth.header("referer"), server_.baseUrl().toStdString());
    EXPECT_EQ(auth.header("Content-Type"), "application/json");
    EXPECT_EQ(auth.header("User-Agent"), BrowserIdentity::userAgent().toStdString());
    const auto upload = server_.requestsTo(kChannelsUploadPath).at(0);
    EXPECT_EQ(upload.body, R"({"timestamp":1741320000000,"_log_finder_id":"v2_abc","rawKeyBuff":null})");
    EXPECT_EQ(upload.header("Accept"), "application/json, text/plain, */*");
    const QStringList lines = logLines();
    EXPECT_EQ(lines.first(), "ShipinhaoRunner【7】run");
    EXPECT_TRUE(lines.contains("ShipinhaoRunner【7】: run 【account】 task"));
    // The uin is the upload parameters', not the auth data's.
    EXPECT_TRUE(lines.contains("ShipinhaoRunner【7】: reportedUserHomeData: v2_abc 998877")) << lines.join('\n').toStdString();
    EXPECT_EQ(lines.last(), "ShipinhaoRunner【7】: run end");
}

TEST_F(ShipinhaoRunnerTest, AFailedLoginCheckSaysWhyAndIsInvalidated)
{
    struct Case {
        Json auth;
        Json upload;
        const char* line;
    };
    const Json uploadOk {{"errCode", 0}, {"data", {{"uin", 5}}}};
    const Case cases[] = {
        {Json {{"errCode", 300334}, {"errMsg", "会话已过期"}}, uploadOk, "ShipinhaoRunner【7】: getUserInfo failed: 会话已过期"},
        {Json {{"errMsg", "无代码"}, {"data", {{"finderUser", channelsFinder()}}}}, uploadOk,
         "ShipinhaoRunner【7】: getUserInfo failed: 无代码"},
        {channelsAuth(Json {{"finderUser", channelsFinder()}}), Json {{"errCode", 0}},
         "ShipinhaoRunner【7】: getUserInfo failed: 登录失效"},
        {channelsAuth(Json {{"finderUser", channelsFinder()}}), Json {{"errCode", 0}, {"data", Json::object()}},
         "ShipinhaoRunner【7】: getUserInfo failed: 登录失效"},
        {channelsAuth(Json {{"finderUser", {{"fansCount", "many"}}}}), uploadOk, "ShipinhaoRunner【7】: getUserInfo failed: "},
    };
    for (const Case& c : cases) {
        server_.replyJson("POST", kChannelsAuthPath, c.auth);
        server_.replyJson("POST", kChannelsUploadPath, c.upload);
        server_.clearRequests();
        log_.clear();
        run({AnalyticsTask {7, "account"}, AnalyticsTask {7, "contents"}});
        EXPECT_TRUE(invalidatedOnce()) << c.line;
        EXPECT_FALSE(homeReport()) << c.line;
        EXPECT_TRUE(postRequests().empty()) << c.line;
        const QStringList lines = logLines();
        EXPECT_EQ(lines.filter(QString::fromUtf8(c.line)).size(), 1) << lines.join('\n').toStdString();
        EXPECT_FALSE(lines.join('\n').contains("run 【")) << c.line;
        EXPECT_FALSE(lines.contains("ShipinhaoRunner【7】: run end")) << c.line;
    }
}

TEST_F(ShipinhaoRunnerTest, WithoutAFinderUserTheHomeSendsZerosAndTheContentsFail)
{
    server_.replyJson("POST", kChannelsAuthPath, channelsAuth(Json {{"switchInfo", {{"enablePostWithProduct", 1}}}}));
    run({AnalyticsTask {7, "account"}, AnalyticsTask {7, "contents"}});
    EXPECT_EQ(server_.requestCount(kChannelsUploadPath), 0u);
    ASSERT_TRUE(homeReport());
    EXPECT_EQ((*homeReport())["values"], Json::array({"0", "0"}));
    EXPECT_TRUE(postRequests().empty());
    EXPECT_FALSE(contentReport());
    const QStringList lines = logLines();
    EXPECT_TRUE(lines.contains("ShipinhaoRunner【7】: reportedUserHomeData: null null")) << lines.join('\n').toStdString();
    EXPECT_EQ(lines.filter("ShipinhaoRunner【7】: reportedContentList failed: ").size(), 1) << lines.join('\n').toStdString();
    EXPECT_FALSE(lines.contains("TaskRunner: run AccountContents task"));
    EXPECT_EQ(lines.last(), "ShipinhaoRunner【7】: run end");
}

TEST_F(ShipinhaoRunnerTest, PagesAsFarAsTheTotalCountWithAFreshDeviceIdEachTime)
{
    server_.handle("POST", kChannelsPostsPath, [](const RecordedRequest& request) {
        const std::string page = std::to_string(request.json().at("currentPage").get<std::int64_t>());
        return Reply::json(channelsPage(Json::array({channelsPost(page)}), 45));
    });
    runContents();
    EXPECT_EQ(askedPages(), (std::vector<std::int64_t> {1, 2, 3}));
    const auto requests = postRequests();
    ASSERT_EQ(requests.size(), 3u);
    EXPECT_EQ(requests[0].body, R"({"currentPage":1,"pageSize":20,"timestamp":"1741320000000","_log_finder_uin":"",)"
                                R"("_log_finder_id":"v2_abc","rawKeyBuff":null,"pluginSessionId":null,"scene":7,"reqScene":7})");
    std::set<std::string> deviceIds;
    for (const auto& request : requests) {
        EXPECT_EQ(request.header("X-WECHAT-UIN"), "998877");
        EXPECT_EQ(request.header("referer"), server_.baseUrl().toStdString() + "/platform/post/list");
        EXPECT_EQ(request.header("Origin"), server_.baseUrl().toStdString());
        const std::string id = request.header("finger-print-device-id");
        EXPECT_EQ(id.size(), 36u) << id;
        EXPECT_EQ(id.at(14), '4') << id;
        deviceIds.insert(id);
    }
    EXPECT_EQ(deviceIds.size(), 3u);
    EXPECT_EQ(reportedWorks().size(), 3u);
}

TEST_F(ShipinhaoRunnerTest, AnOldPostOnTheFirstPageEndsThePaging)
{
    replyPosts(channelsPage(Json::array({channelsPost("new"), channelsPost("old", kOldWorkSecs)}), 100));
    runContents();
    EXPECT_EQ(postRequests().size(), 1u);
    EXPECT_EQ(reportedIds(), (std::vector<std::string> {"enew"}));
}

TEST_F(ShipinhaoRunnerTest, NothingRecentStillReportsEveryScope)
{
    for (const Json& posts : {Json::array(), Json::array({channelsPost("old", kOldWorkSecs)})}) {
        replyPosts(channelsPage(posts, 1));
        server_.clearRequests();
        runContents();
        EXPECT_TRUE(reportsNoWorks(R"(["title","cover","pubtime","comments","collections","diggs","views","ctype",)"
                                   R"("cvisibility"])"))
            << posts.dump();
    }
}

TEST_F(ShipinhaoRunnerTest, MapsEachPostWithItsVisibilityAndCounts)
{
    Json friends = channelsPost("2");
    friends["visibleType"] = 2;
    Json self = channelsPost("3");
    self["visibleType"] = 3;
    Json bare = channelsPost("bare");
    bare.erase("readCount");
    bare.erase("visibleType");
    bare.erase("desc");
    Json noMedia = channelsPost("nomedia");
    noMedia["desc"]["media"] = Json::array();
    Json idless = channelsPost("x");
    idless.erase("exportId");
    replyPosts(channelsPage(Json::array({channelsPost("1"), friends, self, bare, noMedia, idless}), 6));
    runContents();
    ASSERT_TRUE(contentReport());
    ASSERT_EQ((*contentReport())["contents"].size(), 5u);
    // Collections come from likeCount and diggs from favCount.
    EXPECT_EQ((*contentReport())["contents"][0].dump(),
              R"({"doc_id":"e1","values":["视频1","https://t/1.jpg","2025-03-06 12:00:00","2","4","9","100","video",)"
              R"("public"]})");
    EXPECT_EQ(reportedWorkOf(*contentReport(), 1)["cvisibility"], "2");
    EXPECT_EQ(reportedWorkOf(*contentReport(), 2)["cvisibility"], "oneself");
    auto plain = reportedWorkOf(*contentReport(), 3);
    EXPECT_EQ(plain["views"], "null");
    EXPECT_EQ(plain["cvisibility"], "");
    EXPECT_EQ(plain["title"], "");
    EXPECT_EQ(plain["cover"], "");
    auto noCover = reportedWorkOf(*contentReport(), 4);
    EXPECT_EQ(noCover["title"], "视频nomedia");
    EXPECT_EQ(noCover["cover"], "");
}

TEST_F(ShipinhaoRunnerTest, AFailedPageStopsThePagingAndReportsWhatCame)
{
    Json wrongKind = channelsPost("bad");
    wrongKind["desc"]["media"][0]["width"] = "wide";
    struct Case {
        Reply second;
        const char* label;
    };
    const Case cases[] = {
        {Reply::json(Json {{"errCode", -1}, {"errMsg", "busy"}}), "errCode"},
        {Reply::json(channelsPage(Json::array({wrongKind}), 100)), "wrong kind"},
        {Reply::text("<html>", 502, "text/html"), "no JSON"},
    };
    for (const Case& c : cases) {
        const Reply second = c.second;
        server_.handle("POST", kChannelsPostsPath, [second](const RecordedRequest& request) {
            if (request.json().at("currentPage") == 1)
                return Reply::json(channelsPage(Json::array({channelsPost("first")}), 100));
            return second;
        });
        server_.clearRequests();
        log_.clear();
        runContents();
        EXPECT_EQ(postRequests().size(), 2u) << c.label;
        ASSERT_TRUE(contentReport()) << c.label;
        ASSERT_EQ((*contentReport())["contents"].size(), 1u) << c.label;
        EXPECT_FALSE(logLines().join('\n').contains("reportedContentList failed")) << c.label;
    }
}

TEST_F(ShipinhaoRunnerTest, APageWithoutTotalCountDropsTheReportWithItsLine)
{
    replyPosts(channelsPage(Json::array({channelsPost("1")}), nullptr));
    runContents();
    EXPECT_FALSE(contentReport());
    EXPECT_EQ(logLines().filter("ShipinhaoRunner【7】: reportedContentList failed: ").size(), 1)
        << logLines().join('\n').toStdString();
}

TEST_F(ShipinhaoRunnerTest, StopsAfterAHundredPages)
{
    server_.handle("POST", kChannelsPostsPath, [](const RecordedRequest& request) {
        const std::string page = std::to_string(request.json().at("currentPage").get<std::int64_t>());
        return Reply::json(channelsPage(Json::array({channelsPost(page)}), 1000000));
    });
    runContents();
    EXPECT_EQ(postRequests().size(), 100u);
    EXPECT_EQ(reportedWorks().size(), 100u);
}

} // namespace
