// The Zhihu data runner against the loopback server standing in for the
// Zhihu web host and the API: the login check, the creator statistics from
// four requests, the paging of the articles by offset, and the failure lines.
#include "analytics/runners/zhihu_runner.h"

#include "accounts/browser_identity.h"
#include "analytics/analytics_test_env.h"

#include <QTimeZone>

#include <gtest/gtest.h>

using namespace mofan;
using namespace mofan::test;

namespace {

// Seconds since the epoch, relative to the env's now (2025-03-07 12:00 Shanghai).
constexpr std::int64_t kZhihuRecent = 1741233600; // 2025-03-06 12:00
// The env's now is 1741320000, and 1741320000 - 7 * 86400 = 1740715200, so this time lies exactly
// on the age limit. The tests that use it show that the limit itself already counts as too old. A
// value one second later would no longer test that edge.
constexpr std::int64_t kZhihuOld = 1740715200;    // 2025-02-28 12:00, seven days before now

// The four counters are all different, so a report that mixes up two of them cannot pass by
// chance: comments 1, votes 2, reads 3, collects 4.
Json zhihuCreation(const std::string& id, const char* type = "article", std::int64_t created = kZhihuRecent)
{
    return Json {{"type", type},
                 {"data", {{"id", id}, {"title", "文章" + id}, {"thumbnail", "https://pic/" + id + ".jpg"},
                           {"created_time", created}}},
                 {"reaction", {{"comment_count", 1}, {"vote_up_count", 2}, {"read_count", 3}, {"collect_count", 4}}},
                 {"status", Json::array()}};
}

// is_end stays false on each page made here. A run that stops therefore does so because of the
// totals, the age of an article, an empty page or the page limit, and not because the reply says
// it is the last page. A null totals leaves the member out altogether, which is different from
// sending it as null.
Json zhihuPage(Json items, Json totals)
{
    Json paging {{"is_end", false}, {"is_start", true}};
    if (!totals.is_null())
        paging["totals"] = totals;
    return Json {{"paging", paging}, {"data", std::move(items)}};
}

Reply zhihuReply(const Json& body, int status = 200)
{
    return Reply::text(body.dump(), status, "application/json; charset=utf-8");
}

// SetUp gives each endpoint that a successful account run needs a good reply, and a test then
// replaces just the one it is about. The creations list has no reply here, so a contents test has
// to set one before it runs.
class ZhihuRunnerTest : public ::testing::Test, protected AnalyticsEnv {
protected:
    void SetUp() override
    {
        for (const char* path : {"/api/v1/update-cookie", "/api/v1/data-analytics/contents/report",
                                 "/api/v1/data-analytics/platform/report"})
            server_.replyJson("POST", path, ok(nullptr));
        server_.reply("GET", "/api/v4/me", zhihuReply(Json {{"id", "u1"}, {"name", "知乎用户"}, {"gender", 1}}));
        server_.reply("GET", "/api/v4/creators/money/card", zhihuReply(Json {{"today", 1}, {"total", 1234}}));
        // The wanted card comes second, behind one with another token, so the follower count is
        // found only by searching the list for creation_statistics and not by taking the first
        // entry.
        server_.reply("GET", "/api/v4/creators/new_task/homepage_card",
                      zhihuReply(Json {{"list", Json::array({{{"token", "other"}},
                                                             {{"token", "creation_statistics"},
                                                              {"data", {{"interaction", {{"total_follower_count", 56}}}}}}})}}));
        // These figures add up to upvotes 3 + 4 = 7, comments 1 + 5 = 6 and collects 2 + 6 = 8,
        // the sums that the home report has to show.
        replyAggregates(Json {{"upvote", 3}, {"comment", 1}, {"collect", 2}},
                        zhihuReply(Json {{"upvote", 4}, {"comment", 5}, {"collect", 6}}));
    }

    // Both aggregate requests go to the same path and differ only in the tab parameter, so a
    // handler picks the answer. The video side is a plain body with status 200, while the article
    // side is a whole Reply so that a test can give it an error status.
    void replyAggregates(Json video, Reply article)
    {
        // The replies are captured by value because the handler is called long after this method
        // has returned.
        server_.handle("GET", "/api/v4/creators/analysis/realtime/member/aggr",
                       [video, article](const RecordedRequest& request) {
                           return request.param("tab") == "zvideo" ? zhihuReply(video) : article;
                       });
    }

    // Each call builds a new runner, so no state is carried from one run to the next inside a
    // test. The fake clock and the server are shared, though, which is why the looping tests clear
    // the recorded requests between runs.
    void run(QList<AnalyticsTask> tasks)
    {
        const AnalyticsAccount account {7, "zh", "zhihu", storedCookies({{"z_c0", "abc"}, {"d_c0", "x"}})};
        auto runner = std::make_shared<ZhihuRunner>(account, runnerContext());
        runWithFakeTime(runner->run(std::move(tasks)));
    }
    void runAccount() { run({AnalyticsTask {7, "account"}}); }
    void runContents() { run({AnalyticsTask {7, "contents"}}); }

    // The same page is served for whatever offset is asked. If a stop condition failed, the runner
    // would get this page again and the request count would show it.
    void replyCreations(Json page) { server_.reply("GET", "/api/v4/creators/creations/v2/article", zhihuReply(page)); }
    std::vector<RecordedRequest> creationRequests() const
    {
        return server_.requestsTo("/api/v4/creators/creations/v2/article");
    }
};

TEST_F(ZhihuRunnerTest, SumsVideoAndArticleFiguresWithEarningsAndFans)
{
    const qint64 start = clock_->nowMs();
    runAccount();
    ASSERT_TRUE(homeReport());
    // Diggs, comments and collections are the sums of the video and article figures. No reply
    // carries a share count, and shares is reported as 0, whereas earnings and fans come from one
    // card each. All values are texts.
    EXPECT_EQ(homeReport()->dump(),
              R"({"platform_id":7,"scopes":["diggs","comments","collections","shares","earnings","fans"],)"
              R"("values":["7","6","8","0","1234","56"]})");
    // Time moves only on the fake clock, so this equality also shows that the pause for the home
    // report is the sole wait in an account run.
    EXPECT_EQ(clock_->nowMs() - start, TaskRunner::kHomeReportPauseMs);
    const auto aggregates = server_.requestsTo("/api/v4/creators/analysis/realtime/member/aggr");
    ASSERT_EQ(aggregates.size(), 2u);
    // Video is asked before articles. The end is the env's current date, and the start parameter
    // is sent but left empty.
    EXPECT_EQ(aggregates[0].target, "/api/v4/creators/analysis/realtime/member/aggr?tab=zvideo&end=2025-03-07&start=");
    EXPECT_EQ(aggregates[1].target, "/api/v4/creators/analysis/realtime/member/aggr?tab=article&end=2025-03-07&start=");
    EXPECT_EQ(aggregates[0].header("referer"), server_.baseUrl().toStdString() + "/creator/analytics/work/zvideo");
    const auto money = server_.requestsTo("/api/v4/creators/money/card").at(0);
    EXPECT_EQ(money.header("referer"),
              server_.baseUrl().toStdString() + "/creator/income-analysis?pageSource=creator_center_index_sidebar");
    EXPECT_EQ(money.header("User-Agent"), BrowserIdentity::userAgent().toStdString());
    const QStringList lines = logLines();
    EXPECT_EQ(lines.first(), "ZhihuRunner【7】 run");
    EXPECT_TRUE(lines.contains("ZhihuRunner【7】: run 【account】task"));
    EXPECT_FALSE(lines.join('\n').contains("run end"));
}

TEST_F(ZhihuRunnerTest, MissingEarningsOrFansAreNull)
{
    struct Case {
        const char* path;
        Reply reply;
        // Index into the report's values: 4 is earnings and 5 is fans, in the order of the scopes.
        std::size_t value;
    };
    // Three ways to lose a figure: an error status on an otherwise good body, a list without the
    // wanted card, and an error code inside a reply with status 200.
    const Case cases[] = {
        {"/api/v4/creators/money/card", zhihuReply(Json {{"total", 1}}, 500), 4},
        {"/api/v4/creators/new_task/homepage_card", zhihuReply(Json {{"list", Json::array({{{"token", "other"}}})}}), 5},
        {"/api/v4/creators/new_task/homepage_card", zhihuReply(Json {{"code", "401"}, {"list", Json::array()}}), 5},
    };
    for (const Case& c : cases) {
        // The fixture has already run this once. Running it again restores the good replies, as
        // otherwise the failing money card of the first case would still be in place for the
        // second.
        SetUp();
        server_.reply("GET", c.path, c.reply);
        server_.clearRequests();
        runAccount();
        ASSERT_TRUE(homeReport()) << c.path;
        // The missing figure is the text "null" and not a JSON null, and the remaining figures are
        // still reported.
        EXPECT_EQ((*homeReport())["values"][c.value], "null") << c.path;
        EXPECT_EQ((*homeReport())["values"][0], "7") << c.path;
    }
}

TEST_F(ZhihuRunnerTest, AFailedAggregateSendsNoHomeReportAndNoLine)
{
    // One article reply has an error status, the other has status 200 but a text where a number
    // belongs. Unlike missing earnings or fans, this drops the whole report, since a sum with one
    // part missing would be wrong.
    const std::pair<Json, Reply> cases[] = {
        {Json {{"upvote", 3}}, zhihuReply(Json {{"upvote", 4}}, 500)},
        {Json {{"upvote", 3}}, zhihuReply(Json {{"upvote", "many"}})},
    };
    for (const auto& [video, article] : cases) {
        replyAggregates(video, article);
        server_.clearRequests();
        log_.clear();
        runAccount();
        EXPECT_FALSE(homeReport());
        EXPECT_EQ(server_.requestCount("/api/v4/creators/analysis/realtime/member/aggr"), 2u);
        EXPECT_FALSE(logLines().join('\n').contains("reportedUserHomeData"));
    }
}

TEST_F(ZhihuRunnerTest, ARefusedLoginIsInvalidatedBeforeTheRunEnds)
{
    struct Case {
        Reply reply;
        const char* line;
    };
    // A refusal can be an HTTP status, an error object inside a reply with status 200, or a body
    // that is not JSON. In the second case the server's own message ends up in the log line. The
    // third has no fixed line, so only its beginning is checked.
    const Case cases[] = {
        {zhihuReply(Json {{"error", {{"code", 401}, {"message", "请求未授权"}}}}, 401),
         "ZhihuRunner【7】: getUserInfo failed: Zhihu answered with status 401"},
        {zhihuReply(Json {{"error", {{"code", 100}, {"name", "AuthenticationInvalidRequest"}, {"message", "请登录"}}}}),
         "ZhihuRunner【7】: getUserInfo failed: 请登录"},
        {Reply::text("<html>", 200, "text/html"), nullptr},
    };
    for (const Case& c : cases) {
        server_.reply("GET", "/api/v4/me", c.reply);
        server_.clearRequests();
        log_.clear();
        // Two tasks are queued to show that the login is checked once for the whole run: the
        // cookie is invalidated a single time and neither task starts.
        run({AnalyticsTask {7, "account"}, AnalyticsTask {7, "contents"}});
        EXPECT_EQ(server_.requestCount("/api/v1/update-cookie"), 1u);
        EXPECT_EQ(server_.requestsTo("/api/v1/update-cookie").at(0).body,
                  R"({"user_cookie_update_batch":[{"id":"7","is_invalid":true}]})");
        const QStringList lines = logLines();
        if (c.line)
            EXPECT_TRUE(lines.contains(QString::fromUtf8(c.line))) << lines.join('\n').toStdString();
        else
            EXPECT_TRUE(lines.join('\n').contains("ZhihuRunner【7】: getUserInfo failed: ")) << lines.join('\n').toStdString();
        EXPECT_FALSE(lines.join('\n').contains("run 【"));
        EXPECT_EQ(server_.requestCount("/api/v4/creators/money/card"), 0u);
        EXPECT_EQ(creationRequests().size(), 0u);
    }
}

TEST_F(ZhihuRunnerTest, ReadsTheUserAsUtf8WhateverTheReplyDeclares)
{
    // The header names the wrong charset on purpose. Decoding the UTF-8 bytes as iso-8859-1 would
    // garble the name in the log line below.
    server_.reply("GET", "/api/v4/me",
                  Reply::text(Json {{"id", "u1"}, {"name", "知乎用户"}}.dump(), 200, "text/html; charset=iso-8859-1"));
    runContents();
    const QString lines = logLines().join('\n');
    EXPECT_TRUE(lines.contains(R"(TaskRunner: getUserInfo: {"error":null,"id":"u1","url_token":null,"name":"知乎用户",)"))
        << lines.toStdString();
    EXPECT_TRUE(lines.contains("ZhihuRunner【7】: run 【contents】task"));
    EXPECT_EQ(server_.requestCount("/api/v1/update-cookie"), 0u);
}

TEST_F(ZhihuRunnerTest, PagesByOffsetAsFarAsTheTotalsSay)
{
    // The next offset is asked only while it is below the totals: with 25 the offsets are 0, 10
    // and 20, with 20 they end at 10. Each page holds one article, so the step is the page limit
    // of 10 and not the number of items received.
    const std::pair<int, std::vector<std::string>> cases[] = {{25, {"0", "10", "20"}}, {20, {"0", "10"}}};
    for (const auto& [totals, expected] : cases) {
        // A plain int for the lambda, because capturing a structured binding is not portable
        // before C++20.
        const int total = totals;
        server_.handle("GET", "/api/v4/creators/creations/v2/article", [total](const RecordedRequest& request) {
            return zhihuReply(zhihuPage(Json::array({zhihuCreation("o" + request.param("offset"))}), total));
        });
        server_.clearRequests();
        runContents();
        std::vector<std::string> offsets;
        for (const auto& request : creationRequests())
            offsets.push_back(request.param("offset"));
        EXPECT_EQ(offsets, expected) << totals;
        ASSERT_TRUE(contentReport());
        EXPECT_EQ((*contentReport())["contents"].size(), expected.size());
    }
    const auto first = creationRequests().at(0);
    EXPECT_EQ(first.target, "/api/v4/creators/creations/v2/article?start=0&end=0&limit=10&offset=0&need_co_creation=1"
                            "&sort_type=created");
    EXPECT_EQ(first.header("referer"), server_.baseUrl().toStdString() + "/creator/manage/creation/article");
    EXPECT_EQ(first.header("authority"), "127.0.0.1");
    EXPECT_EQ(first.header("user-agent"), BrowserIdentity::userAgent().toStdString());
}

TEST_F(ZhihuRunnerTest, AnArticleOfSevenDaysAgoEndsThePagingAndIsNotReported)
{
    // Totals of 100 would allow ten pages, so the single request is due to the old article. The
    // newer one on the same page is still reported.
    replyCreations(zhihuPage(Json::array({zhihuCreation("new"), zhihuCreation("old", "article", kZhihuOld)}), 100));
    runContents();
    EXPECT_EQ(creationRequests().size(), 1u);
    ASSERT_TRUE(contentReport());
    ASSERT_EQ((*contentReport())["contents"].size(), 1u);
    EXPECT_EQ(reportedWorkOf(*contentReport())["doc_id"], "new");
}

TEST_F(ZhihuRunnerTest, NothingRecentReportsEveryScopeWithoutContents)
{
    // An empty first page, and a first page of old articles only.
    for (const Json& items : {Json::array(), Json::array({zhihuCreation("old", "article", kZhihuOld)})}) {
        // Totals of 30 would allow three pages, so the one request shows that an empty or entirely
        // old page ends the paging. The report is still sent, with an empty list.
        replyCreations(zhihuPage(items, 30));
        server_.clearRequests();
        runContents();
        EXPECT_EQ(creationRequests().size(), 1u) << items.dump();
        ASSERT_TRUE(contentReport()) << items.dump();
        EXPECT_EQ(contentReport()->dump(),
                  R"({"platform_id":7,"scopes":["title","cover","pubtime","views","comments","collections","diggs",)"
                  R"("ctype","openurl"],"contents":[]})");
    }
}

TEST_F(ZhihuRunnerTest, StopsAfterAHundredPages)
{
    // A million in totals would mean 100000 pages, so only the page limit ends this run, after
    // offset 990. What was gathered until then is reported and not thrown away.
    server_.handle("GET", "/api/v4/creators/creations/v2/article", [](const RecordedRequest& request) {
        return zhihuReply(zhihuPage(Json::array({zhihuCreation("o" + request.param("offset"))}), 1000000));
    });
    runContents();
    EXPECT_EQ(creationRequests().size(), 100u);
    ASSERT_TRUE(contentReport());
    EXPECT_EQ((*contentReport())["contents"].size(), 100u);
}

TEST_F(ZhihuRunnerTest, APageWithoutTotalsDropsTheReportWithItsLine)
{
    // The page holds a recent article, yet nothing is reported: without totals the whole content
    // report fails and leaves only its log line.
    replyCreations(zhihuPage(Json::array({zhihuCreation("1")}), nullptr));
    runContents();
    EXPECT_FALSE(contentReport());
    EXPECT_TRUE(logLines().join('\n').contains("ZhihuRunner【7】: reportedContentList error: "));
}

TEST_F(ZhihuRunnerTest, MapsEachCreationWithItsTypeWordAndNoLink)
{
    // A creation without an id is left out, so four creations give three entries and the one
    // without reactions moves to index 2. That one is kept, with "null" for its figures.
    Json idless = zhihuCreation("x");
    idless["data"].erase("id");
    Json reactionless = zhihuCreation("r", "pin");
    reactionless.erase("reaction");
    replyCreations(zhihuPage(Json::array({zhihuCreation("1"), zhihuCreation("2", "zvideo"), idless, reactionless}), 4));
    runContents();
    ASSERT_TRUE(contentReport());
    ASSERT_EQ((*contentReport())["contents"].size(), 3u);
    EXPECT_EQ((*contentReport())["contents"][0].dump(),
              R"({"doc_id":"1","values":["文章1","https://pic/1.jpg","2025-03-06 12:00:00","3","1","4","2","article",""]})");
    // zvideo is reported as video, while article and pin keep their own words.
    EXPECT_EQ(reportedWorkOf(*contentReport(), 1)["ctype"], "video");
    auto bare = reportedWorkOf(*contentReport(), 2);
    EXPECT_EQ(bare["ctype"], "pin");
    EXPECT_EQ(bare["views"], "null");
    EXPECT_EQ(bare["openurl"], "");
}

TEST_F(ZhihuRunnerTest, PubtimeIsLocalTimeWithTheCalendarMonth)
{
    // 1 December 02:00 in Shanghai is still 30 November in UTC.
    clock_->setNow(QDateTime(QDate(2025, 12, 1), QTime(10, 0), QTimeZone("Asia/Shanghai")));
    // Eight hours before the clock's now, so well inside the seven days. Written in UTC it would
    // read 2025-11-30 18:00:00, and a month counted from zero would give 11 in place of 12.
    const std::int64_t created = QDateTime(QDate(2025, 12, 1), QTime(2, 0), QTimeZone("Asia/Shanghai")).toSecsSinceEpoch();
    replyCreations(zhihuPage(Json::array({zhihuCreation("dec", "article", created)}), 1));
    runContents();
    ASSERT_TRUE(contentReport());
    EXPECT_EQ(reportedWorkOf(*contentReport())["pubtime"], "2025-12-01 02:00:00");
}

} // namespace
