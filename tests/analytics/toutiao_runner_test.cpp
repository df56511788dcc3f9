// The Toutiao data runner against the loopback server standing in for the
// Toutiao creator backend and the API: the home figures, the paging of the
// content list, the words and links of each work, and the failure lines.
#include "analytics/runners/toutiao_runner.h"

#include "analytics/analytics_test_env.h"

#include <QTimeZone>

#include <gtest/gtest.h>

using namespace mofan;
using namespace mofan::test;

namespace {

// Seconds since the epoch, relative to the env's now (2025-03-07 12:00 Shanghai).
constexpr std::int64_t kToutiaoRecent = 1741233600; // 2025-03-06 12:00
// Now is 1741320000, so this lies 604800 seconds back, which is seven days to the second. The
// tests expect a work of exactly this age to be left out already.
constexpr std::int64_t kToutiaoOld = 1740715200;    // 2025-02-28 12:00, seven days before now

// Builds one work in the platform's shape, attributes and figures in separate objects. The four
// figures all differ, so a report that picks the wrong one shows it; go_detail_count (10) and
// play_count (20) matter most, since the views come from one or the other.
Json toutiaoItem(const std::string& id, int type, int status, std::int64_t created = kToutiaoRecent)
{
    return Json {{"article_attr",
                  {{"article_type", "news"}, {"cover_image", {{"imageUrl", "https://img/" + id + ".jpg"}}},
                   {"create_time", created}, {"item_id", id}, {"status", status}, {"title", "标题" + id},
                   {"type", type}}},
                 {"article_stat", {{"comment_count", 2}, {"digg_count", 3}, {"go_detail_count", 10}, {"play_count", 20}}}};
}

// A content-list answer; a null has_more leaves it out.
Json toutiaoPage(Json contents, Json hasMore, int totalCount)
{
    // count is the size of this page, while total_count below is whatever total the test claims.
    // The two need not agree: a test may serve one work per page and still announce 25.
    Json page {{"code", 0}, {"contents", contents}, {"count", contents.size()}, {"end_cursor", 0}};
    if (!hasMore.is_null())
        page["has_more"] = hasMore;
    page["message"] = "success";
    page["total_count"] = totalCount;
    return page;
}

// The platform's replies come as JSON with a declared charset.
Reply toutiaoReply(const Json& body, int status = 200)
{
    return Reply::text(body.dump(), status, "application/json; charset=utf-8");
}

// A null statistic leaves data as an empty object, which is a successful answer without figures
// and not a failed one.
Json toutiaoHome(Json statistic)
{
    Json data = Json::object();
    if (!statistic.is_null())
        data["statistic"] = {{"data", std::move(statistic)}};
    return Json {{"code", 0}, {"data", data}, {"message", "success"}};
}

// The page number inside the query's page_time.
int toutiaoPageIndex(const RecordedRequest& request)
{
    // page_time is itself a JSON text inside the query, such as {"index":2,"time_stamp":0}, so it
    // is parsed a second time. at() throws when the index is missing, instead of passing for page
    // 0.
    return int(parseJsonText(request.param("page_time")).at("index").get<std::int64_t>());
}

class ToutiaoRunnerTest : public ::testing::Test, protected AnalyticsEnv {
protected:
    // The home answer succeeds by default, because a content test gets to its pages only after the
    // home check has passed.
    void SetUp() override
    {
        for (const char* path : {"/api/v1/update-cookie", "/api/v1/data-analytics/contents/report",
                                 "/api/v1/data-analytics/platform/report"})
            server_.replyJson("POST", path, ok(nullptr));
        // The counts are texts and the income is a real with a fraction, so both forms have to be
        // turned into the report's texts.
        server_.reply("GET", "/mp/fe_api/home/merge_v2",
                      toutiaoReply(toutiaoHome(Json {{"total_subscribe_count", "321"}, {"thread_count", "4"},
                                                     {"total_income", 12.9}, {"total_read_play_count", "99"}})));
    }

    // Runs one Toutiao account through the given tasks and returns when the run is over. The local
    // shared pointer holds the runner until then.
    void run(QList<AnalyticsTask> tasks)
    {
        const AnalyticsAccount account {7, "tt", "toutiao", storedCookies({{"sessionid", "abc"}, {"tt_webid", "x"}})};
        auto runner = std::make_shared<ToutiaoRunner>(account, runnerContext());
        runWithFakeTime(runner->run(std::move(tasks)));
    }
    void runContents() { run({AnalyticsTask {7, "contents"}}); }

    // Gives the same answer whatever page is asked for; tests that need different pages install a
    // handler that looks at the index.
    void replyPage(Json page) { server_.reply("GET", "/mp/agw/creator_center/list", toutiaoReply(page)); }
    std::size_t pageRequests() const { return server_.requestCount("/mp/agw/creator_center/list"); }
};

// Of the four home figures two are reported: total_subscribe_count as fans and total_income as
// earnings. The income loses its fraction, so 12.9 becomes "12" and not "13".
TEST_F(ToutiaoRunnerTest, ReportsSubscribersAndWholeIncomeThenPauses)
{
    // Taken from the fake clock, so the difference below must equal the pause exactly; any further
    // wait in the run would fail the check.
    const qint64 start = clock_->nowMs();
    run({AnalyticsTask {7, "account"}});
    ASSERT_TRUE(homeReport());
    EXPECT_EQ(homeReport()->dump(), R"({"platform_id":7,"scopes":["fans","earnings"],"values":["321","12"]})");
    EXPECT_EQ(clock_->nowMs() - start, TaskRunner::kHomeReportPauseMs);
    const auto home = server_.requestsTo("/mp/fe_api/home/merge_v2").at(0);
    EXPECT_EQ(home.header("cookie"), "sessionid=abc; tt_webid=x");
    EXPECT_EQ(home.header("referer"), server_.baseUrl().toStdString() + "/profile_v4/index");
    // The host alone, without the port that the base URL of the loopback server carries.
    EXPECT_EQ(home.header("authority"), "127.0.0.1");
    const QStringList lines = logLines();
    EXPECT_EQ(lines.first(), "ToutiaoRunner【7】run");
    EXPECT_TRUE(lines.contains("ToutiaoRunner【7】: run 【account】 task"));
    EXPECT_EQ(lines.last(), "ToutiaoRunner【7】: run end");
    // The platform's reply says "message" while the logged text says "msg", so what is logged is
    // the runner's own form of the answer and not the raw body.
    EXPECT_TRUE(lines.join('\n').contains(R"(ToutiaoRunner: getUserInfo: {"code":0,"msg":"success","data":{"statistic")"))
        << lines.join('\n').toStdString();
}

// The code is 0, so the login counts as good. The missing figures become "0" and the report is
// still sent, without invalidating the cookies.
TEST_F(ToutiaoRunnerTest, AHomeWithoutStatisticReportsZeros)
{
    server_.reply("GET", "/mp/fe_api/home/merge_v2", toutiaoReply(toutiaoHome(nullptr)));
    run({AnalyticsTask {7, "account"}});
    ASSERT_TRUE(homeReport());
    EXPECT_EQ((*homeReport())["values"], Json::array({"0", "0"}));
}

// Either sign is enough for a refusal: code 1 under status 200, or status 403 around a body whose
// code is 0. Both tasks are offered, and neither may start.
TEST_F(ToutiaoRunnerTest, ARefusedHomeInvalidatesTheCookiesWithTheBareError)
{
    const std::pair<Reply, const char*> cases[] = {
        {toutiaoReply(Json {{"code", 1}, {"message", "未登录"}}), "code 1"},
        {toutiaoReply(toutiaoHome(nullptr), 403), "status 403"},
    };
    for (const auto& [reply, label] : cases) {
        server_.reply("GET", "/mp/fe_api/home/merge_v2", reply);
        // Requests and log are emptied for each case, as the checks below count from zero.
        server_.clearRequests();
        log_.clear();
        run({AnalyticsTask {7, "account"}, AnalyticsTask {7, "contents"}});
        // An assert, because the next check reads the first of these requests.
        ASSERT_EQ(server_.requestCount("/api/v1/update-cookie"), 1u) << label;
        EXPECT_EQ(server_.requestsTo("/api/v1/update-cookie")[0].body,
                  R"({"user_cookie_update_batch":[{"id":"7","is_invalid":true}]})");
        EXPECT_FALSE(homeReport()) << label;
        EXPECT_EQ(pageRequests(), 0u) << label;
        const QStringList lines = logLines();
        // The platform's message (未登录 in the first case) does not appear in this line; it ends in
        // the bare word Exception.
        EXPECT_TRUE(lines.contains("ToutiaoRunner【7】: getUserInfo failed: Exception")) << lines.join('\n').toStdString();
        // This matches a task's start line, "run 【account】 task", but not the opening "【7】run",
        // which is logged even for a refused home.
        EXPECT_FALSE(lines.join('\n').contains("run 【")) << label;
        EXPECT_FALSE(lines.contains("ToutiaoRunner【7】: run end")) << label;
    }
}

// With has_more true, 25 works at ten per page make three pages, and paging ends there although
// the last answer still says more. With has_more false the first page is the last, although the
// total promises more. So both must agree before another page is asked for.
TEST_F(ToutiaoRunnerTest, PagesAsFarAsHasMoreAndTheTotalCountSay)
{
    const std::pair<bool, std::vector<int>> cases[] = {{true, {1, 2, 3}}, {false, {1}}};
    for (const auto& [hasMore, expected] : cases) {
        // A plain copy for the lambda to capture: before C++20 a structured binding cannot be
        // captured.
        const bool more = hasMore;
        server_.handle("GET", "/mp/agw/creator_center/list", [more](const RecordedRequest& request) {
            const int index = toutiaoPageIndex(request);
            // The id carries the page number, so the pages bring different works. One work per
            // page makes the number of reported works equal the number of pages.
            return toutiaoReply(toutiaoPage(Json::array({toutiaoItem("p" + std::to_string(index), 2, 2)}), more, 25));
        });
        server_.clearRequests();
        runContents();
        std::vector<int> asked;
        for (const auto& request : server_.requestsTo("/mp/agw/creator_center/list"))
            asked.push_back(toutiaoPageIndex(request));
        EXPECT_EQ(asked, expected) << hasMore;
        ASSERT_TRUE(contentReport());
        EXPECT_EQ((*contentReport())["contents"].size(), expected.size());
    }
}

// The handler says more for page 1 only, which gives two requests. The target is compared as sent,
// with its order of parameters and its percent encoding, so any change in how the query is built
// fails here.
TEST_F(ToutiaoRunnerTest, SendsThePageQueryAndHeadersExactly)
{
    server_.handle("GET", "/mp/agw/creator_center/list", [](const RecordedRequest& request) {
        const int index = toutiaoPageIndex(request);
        return toutiaoReply(toutiaoPage(Json::array({toutiaoItem(std::to_string(index), 2, 2)}), index < 2, 25));
    });
    runContents();
    const auto pages = server_.requestsTo("/mp/agw/creator_center/list");
    ASSERT_EQ(pages.size(), 2u);
    // The second page differs from the first in the index inside page_time; the cursors stay at 0
    // and play no part in the paging.
    EXPECT_EQ(pages[1].target,
              "/mp/agw/creator_center/list?type=0&status=8&start_cursor=0&end_cursor=0&total_end_cursor=0&size=10&mode=2"
              "&need_stat=true&wenda_type=1&page_time=%7B%22index%22%3A2%2C%22time_stamp%22%3A0%7D&filter_params="
              "%7B%22search_word%22%3A%22%22%2C%22source%22%3A0%7D&wtt_need_comment=true&app_id=1231");
    EXPECT_EQ(pages[0].header("referer"), server_.baseUrl().toStdString() + "/profile_v4/manage/content/all");
    EXPECT_EQ(pages[0].header("Content-Type"), "application/json");
    EXPECT_FALSE(logLines().contains("TaskRunner: run AccountContents task"));
}

// A missing has_more is not taken as the end of the list. The whole report is dropped, even though
// the page held a good work, and the log line tells of it.
TEST_F(ToutiaoRunnerTest, AnAnswerWithoutHasMoreDropsTheReportWithItsLine)
{
    replyPage(toutiaoPage(Json::array({toutiaoItem("1", 2, 2)}), nullptr, 25));
    runContents();
    EXPECT_FALSE(contentReport());
    EXPECT_TRUE(logLines().join('\n').contains("ToutiaoRunner【7】: reportedContentList error: "))
        << logLines().join('\n').toStdString();
}

// has_more and a total of 100 would both allow a second page. The old work alone ends the paging
// after one request, while the new one on the same page is kept.
TEST_F(ToutiaoRunnerTest, AnOldWorkEndsThePagingAndIsNotReported)
{
    replyPage(toutiaoPage(Json::array({toutiaoItem("new", 2, 2), toutiaoItem("old", 2, 2, kToutiaoOld)}), true, 100));
    runContents();
    EXPECT_EQ(pageRequests(), 1u);
    ASSERT_TRUE(contentReport());
    ASSERT_EQ((*contentReport())["contents"].size(), 1u);
    EXPECT_EQ(reportedWorkOf(*contentReport())["doc_id"], "new");
}

// An empty result is still sent, with its full list of scopes. The order of the scopes matters,
// since the values of a work carry no names and are matched by position.
TEST_F(ToutiaoRunnerTest, NothingRecentStillReportsEveryScope)
{
    replyPage(toutiaoPage(Json::array({toutiaoItem("old", 2, 2, kToutiaoOld)}), false, 1));
    runContents();
    ASSERT_TRUE(contentReport());
    EXPECT_EQ(contentReport()->dump(),
              R"({"platform_id":7,"scopes":["title","cover","pubtime","ctype","cstatus","comments","diggs","views",)"
              R"("cvisibility","openurl"],"contents":[]})");
}

// A table of type and status pairs. Status 4 and 2 both read as published and differ in
// visibility; status 1 and 3 have no visibility word, so their number is passed on as text. The
// same goes for type 5, which has no word and gets no link.
TEST_F(ToutiaoRunnerTest, MapsEachWorkWithTheWordsOfItsTypeAndStatus)
{
    struct Case {
        int type;
        int status;
        const char* ctype;
        const char* cstatus;
        const char* cvisibility;
        // A string and not a literal like its neighbours, since the link starts with the server's
        // address, known only at run time.
        std::string openurl;
        const char* views;
    };
    const std::string base = server_.baseUrl().toStdString();
    const Case cases[] = {
        {1, 4, "microArticle", "published", "oneself", base + "/w/1-4/", "10"},
        {2, 2, "article", "published", "public", base + "/article/2-2/", "10"},
        {3, 1, "video", "reviewing", "1", base + "/3-1", "20"},
        {4, 3, "miniVideo", "rejected", "3", base + "/4-3", "10"},
        {5, 2, "5", "published", "public", "", "10"},
    };
    Json items = Json::array();
    // The id is made of type and status, such as "2-2", so the expected link also proves that the
    // id went into it.
    for (const Case& c : cases)
        items.push_back(toutiaoItem(std::to_string(c.type) + "-" + std::to_string(c.status), c.type, c.status));
    replyPage(toutiaoPage(items, false, 5));
    runContents();
    ASSERT_TRUE(contentReport());
    // Must hold before the loop, which reads the report by the index of the case.
    ASSERT_EQ((*contentReport())["contents"].size(), std::size(cases));
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        auto work = reportedWorkOf(*contentReport(), i);
        EXPECT_EQ(work["ctype"], cases[i].ctype) << i;
        EXPECT_EQ(work["cstatus"], cases[i].cstatus) << i;
        EXPECT_EQ(work["cvisibility"], cases[i].cvisibility) << i;
        EXPECT_EQ(work["openurl"], cases[i].openurl) << i;
        // Type 3 takes its views from play_count, 20, and the other types from go_detail_count,
        // 10.
        EXPECT_EQ(work["views"], cases[i].views) << i;
    }
    // One work in full, to pin the order of its values to the scopes: comments "2", diggs "3",
    // then views "10". The figures are sent as texts, and 1741233600 becomes Shanghai time.
    EXPECT_EQ((*contentReport())["contents"][1].dump(),
              R"({"doc_id":"2-2","values":["标题2-2","https://img/2-2.jpg","2025-03-06 12:00:00","article","published",)"
              R"("2","3","10","public",")" + base + R"(/article/2-2/"]})");
}

// Two kinds of gaps are kept apart. A missing figure is reported as the text "null", a missing
// type or status as an empty text. Without a type there is no link either, although the id is
// known.
TEST_F(ToutiaoRunnerTest, WorksWithoutIdAreLeftOutAndMissingFiguresAreNull)
{
    Json idless = toutiaoItem("x", 2, 2);
    // Without an id the work cannot be named in the report, so it is left out while its neighbour
    // goes through.
    idless["article_attr"].erase("item_id");
    Json bare = toutiaoItem("bare", 2, 2);
    bare.erase("article_stat");
    bare["article_attr"].erase("type");
    bare["article_attr"].erase("status");
    replyPage(toutiaoPage(Json::array({idless, bare}), false, 2));
    runContents();
    ASSERT_TRUE(contentReport());
    ASSERT_EQ((*contentReport())["contents"].size(), 1u);
    auto work = reportedWorkOf(*contentReport());
    EXPECT_EQ(work["doc_id"], "bare");
    EXPECT_EQ(work["comments"], "null");
    EXPECT_EQ(work["views"], "null");
    EXPECT_EQ(work["ctype"], "");
    EXPECT_EQ(work["cstatus"], "");
    EXPECT_EQ(work["cvisibility"], "");
    EXPECT_EQ(work["openurl"], "");
}

// The total of 30 would make three pages, but the refusal of page 2 ends the paging there. The
// work from page 1 is still reported, unlike the answer without has_more, which loses the whole
// report.
TEST_F(ToutiaoRunnerTest, AFailedPageStopsPagingAndReportsWhatCame)
{
    server_.handle("GET", "/mp/agw/creator_center/list", [](const RecordedRequest& request) {
        if (toutiaoPageIndex(request) == 1)
            return toutiaoReply(toutiaoPage(Json::array({toutiaoItem("1", 2, 2)}), true, 30));
        return toutiaoReply(Json {{"code", 5}, {"message", "busy"}});
    });
    runContents();
    EXPECT_EQ(pageRequests(), 2u);
    ASSERT_TRUE(contentReport());
    EXPECT_EQ((*contentReport())["contents"].size(), 1u);
}

// The platform promises more on every page, and a million works would take 100000 pages at ten
// each. The cap ends the run at 100 requests, and the works gathered so far are reported.
TEST_F(ToutiaoRunnerTest, StopsAfterAHundredPages)
{
    server_.handle("GET", "/mp/agw/creator_center/list", [](const RecordedRequest& request) {
        const int index = toutiaoPageIndex(request);
        return toutiaoReply(toutiaoPage(Json::array({toutiaoItem(std::to_string(index), 2, 2)}), true, 1000000));
    });
    runContents();
    EXPECT_EQ(pageRequests(), 100u);
    ASSERT_TRUE(contentReport());
    EXPECT_EQ((*contentReport())["contents"].size(), 100u);
}

// The clock is moved to 10:00 of that day, so the work is eight hours old and counts as recent.
// Read in UTC it would show 2025-11-30 18:00, and a month counted from zero would show 11, so
// either slip changes the text.
TEST_F(ToutiaoRunnerTest, PubtimeIsLocalTimeWithTheCalendarMonth)
{
    // 1 December 02:00 in Shanghai is still 30 November in UTC.
    clock_->setNow(QDateTime(QDate(2025, 12, 1), QTime(10, 0), QTimeZone("Asia/Shanghai")));
    const std::int64_t created = QDateTime(QDate(2025, 12, 1), QTime(2, 0), QTimeZone("Asia/Shanghai")).toSecsSinceEpoch();
    replyPage(toutiaoPage(Json::array({toutiaoItem("dec", 2, 2, created)}), false, 1));
    runContents();
    ASSERT_TRUE(contentReport());
    EXPECT_EQ(reportedWorkOf(*contentReport())["pubtime"], "2025-12-01 02:00:00");
}

} // namespace
