// The Baijiahao data runner against the loopback server standing in for the
// Baijiahao creator site and the API: what it reads, what it reports, and
// what it logs when the platform fails.
#include "analytics/runners/bjh_runner.h"

#include "accounts/browser_identity.h"
#include "analytics/analytics_test_env.h"

#include <gtest/gtest.h>

using namespace mofan;
using namespace mofan::test;

namespace {

// Shanghai times relative to the env's now (2025-03-07 12:00).
constexpr const char* kBjhRecent = "2025-03-06 10:00:00";
// Fifteen days and two hours before now, so outside the six-day window that opens at 2025-03-01
// 12:00. kBjhRecent is 26 hours old and falls inside it.
constexpr const char* kBjhOld = "2025-02-20 10:00:00";

// The three ids differ on purpose: id "1" gives article_id "a1", feed_id "1" and nid "n1", so a
// reported doc_id shows which field it came from. The five figures differ too, so two swapped
// columns would show. cover_images is a string that itself holds JSON, which the runner has to
// parse a second time.
Json bjhArticle(const std::string& id, const char* publishAt)
{
    return Json {{"article_id", "a" + id}, {"cover_images", R"([{"src":"https://img/)" + id + R"(.png"}])"},
                 {"feed_id", id}, {"nid", "n" + id}, {"publish_at", publishAt}, {"status", "publish"},
                 {"title", "标题" + id}, {"type", "news"}, {"url", "https://b/" + id}, {"read_amount", 10},
                 {"comment_amount", 2}, {"share_amount", 3}, {"like_amount", 4}, {"collection_amount", 5}};
}

// current and total are the values the runner pages by. pageSize stays 10 however many articles
// the list holds.
Json bjhPage(Json list, int current, int total)
{
    return Json {{"errno", 0}, {"errmsg", "success"},
                 {"data", {{"list", std::move(list)}, {"page", {{"currentPage", current}, {"pageSize", 10}, {"totalPage", total}}}}}};
}

// fans is a Json value and not a number, so that a test can send a number, a text or null in its
// place.
Json bjhHome(Json fans)
{
    return Json {{"errno", 0}, {"errmsg", ""},
                 {"data", {{"coreData", {{"yesterdayIncome", 1}, {"viewCount", 2}, {"fansCount", std::move(fans)}, {"monthIncome", "3"}}}}}};
}

// A test replaces the canned answers it cares about, calls one of the run helpers, and then reads
// the requests the server recorded and the log lines. The server, the clock, the log and the stop
// flag come from AnalyticsEnv.
class BjhRunnerTest : public ::testing::Test, protected AnalyticsEnv {
protected:
    // Sets up a run in which everything but the article list succeeds. The home answer has to be
    // good here, because a failed home check ends the run before its first task.
    void SetUp() override
    {
        for (const char* path : {"/api/v1/update-cookie", "/api/v1/data-analytics/contents/report",
                                 "/api/v1/data-analytics/platform/report"})
            server_.replyJson("POST", path, ok(nullptr));
        server_.replyJson("GET", "/pcui/home/index", bjhHome(1234));
        server_.replyJson("GET", "/author/eco/income2/newtotalincome",
                          Json {{"errno", 0}, {"errmsg", ""}, {"data", {{"total_income", "56.7"}, {"yesterday_income", "1"}}}});
    }

    // Builds a fresh runner for each call, so one test can run several times. Waiting goes by the
    // fake clock, and the run is over when this returns, so tests can read the reports right after
    // it.
    void run(QList<AnalyticsTask> tasks)
    {
        // The id 7 is the one in the tasks, in the "【7】" of the log lines and in the reports. The
        // order of the two cookies matters too, since the cookie header is compared as a whole.
        const AnalyticsAccount account {7, "bjh", "baijiahao", storedCookies({{"BDUSS", "abc"}, {"SID", "x"}})};
        auto runner = std::make_shared<BjhRunner>(account, runnerContext());
        runWithFakeTime(runner->run(std::move(tasks)));
    }
    void runContents() { run({AnalyticsTask {7, "contents"}}); }
    void runAccount() { run({AnalyticsTask {7, "account"}}); }

    // Gives the latest home report, or nullopt when none was sent. A test that runs several times
    // must clear the requests in between, or it may read the report of an earlier run.
    std::optional<Json> homeReport() const
    {
        const auto requests = server_.requestsTo("/api/v1/data-analytics/platform/report");
        return requests.empty() ? std::nullopt : std::optional<Json>(requests.back().json());
    }
    // Works like homeReport, with nullopt telling that no content report went out.
    std::optional<Json> contentReport() const
    {
        const auto requests = server_.requestsTo("/api/v1/data-analytics/contents/report");
        return requests.empty() ? std::nullopt : std::optional<Json>(requests.back().json());
    }
    // The one reported work's values by scope.
    std::map<std::string, std::string> reportedWork(std::size_t index = 0) const
    {
        // Needs a sent report with more than index works, which the tests assert before they call
        // this. Scopes and values are parallel lists: the value at position i belongs to the scope
        // at position i.
        const Json report = contentReport().value_or(Json::object());
        std::map<std::string, std::string> values;
        const Json& work = report["contents"][index];
        for (std::size_t i = 0; i < report["scopes"].size(); ++i)
            values[report["scopes"][i].get<std::string>()] = work["values"][i].get<std::string>();
        // doc_id stands beside the values in the report and has no scope, so it is added under its
        // own key.
        values["doc_id"] = work["doc_id"].get<std::string>();
        return values;
    }
};

TEST_F(BjhRunnerTest, ReportsFansAndEarningsAfterTheHomeCheckAndPauses)
{
    // Taken from the fake clock, so the difference below is exact: the pause after the home report
    // is the whole of the waiting in this run.
    const qint64 start = clock_->nowMs();
    runAccount();
    ASSERT_TRUE(homeReport());
    // The fan number 1234 becomes the text "1234". The earnings are total_income from the income
    // answer, not the monthIncome "3" of the home answer.
    EXPECT_EQ(homeReport()->dump(), R"({"platform_id":7,"scopes":["fans","earnings"],"values":["1234","56.7"]})");
    EXPECT_EQ(clock_->nowMs() - start, TaskRunner::kHomeReportPauseMs);
    const auto home = server_.requestsTo("/pcui/home/index").at(0);
    EXPECT_EQ(home.header("cookie"), "BDUSS=abc; SID=x");
    EXPECT_EQ(home.header("referer"), server_.baseUrl().toStdString() + "/builder/rc/home");
    EXPECT_EQ(home.header("User-Agent"), BrowserIdentity::userAgent().toStdString());
    const QStringList lines = logLines();
    EXPECT_EQ(lines.first(), "BjhRunner【7】run");
    EXPECT_TRUE(lines.contains("BjhRunner【7】: run 【account】 task"));
    EXPECT_EQ(lines.last(), "BjhRunner【7】run end");
}

TEST_F(BjhRunnerTest, WritesFansAsTheyComeAndDashesAsZero)
{
    // "--" and null both turn into "0", while a number and a numeric text are written as they
    // stand.
    const std::pair<Json, const char*> cases[] = {{"--", "0"}, {1234, "1234"}, {"88", "88"}, {nullptr, "0"}};
    for (const auto& [fans, expected] : cases) {
        server_.replyJson("GET", "/pcui/home/index", bjhHome(fans));
        // Drops the requests of the previous case; otherwise homeReport could pass on an old
        // report.
        server_.clearRequests();
        runAccount();
        ASSERT_TRUE(homeReport()) << fans.dump();
        EXPECT_EQ((*homeReport())["values"][0], expected) << fans.dump();
    }
}

// The home check succeeds and the fans are known, yet no half report with fans alone is sent. The
// log line is made of the answer's errmsg and errno, here "denied (20)".
TEST_F(BjhRunnerTest, AFailedIncomeSendsNoHomeReport)
{
    server_.replyJson("GET", "/author/eco/income2/newtotalincome", Json {{"errno", 20}, {"errmsg", "denied"}});
    runAccount();
    EXPECT_FALSE(homeReport());
    const QString lines = logLines().join('\n');
    EXPECT_TRUE(lines.contains("BjhRunner【7】 getBaijiahaoUserIncome failed: PlatformHttpException: denied (20)"))
        << lines.toStdString();
}

// An answer with errno 0 but no total_income is no failure: the earnings become "0" and the fans
// still go out. Compare the refused income above, which stops the report.
TEST_F(BjhRunnerTest, IncomeWithoutTotalReportsZeroEarnings)
{
    server_.replyJson("GET", "/author/eco/income2/newtotalincome", Json {{"errno", 0}, {"data", Json::object()}});
    runAccount();
    ASSERT_TRUE(homeReport());
    EXPECT_EQ((*homeReport())["values"], Json::array({"1234", "0"}));
}

// The home check comes before the tasks, so with two tasks waiting there is still one cookie
// update and no request for income or articles. The run breaks off there, which is why its end
// line is missing.
TEST_F(BjhRunnerTest, AFailedHomeCheckInvalidatesTheCookiesAndRunsNoTask)
{
    server_.replyJson("GET", "/pcui/home/index", Json {{"errno", 110}, {"errmsg", "未登录"}});
    run({AnalyticsTask {7, "account"}, AnalyticsTask {7, "contents"}});
    ASSERT_EQ(server_.requestCount("/api/v1/update-cookie"), 1u);
    // The account id travels as the text "7" here, while the platform report carries it as a
    // number.
    EXPECT_EQ(server_.requestsTo("/api/v1/update-cookie")[0].body,
              R"({"user_cookie_update_batch":[{"id":"7","is_invalid":true}]})");
    EXPECT_EQ(server_.requestCount("/author/eco/income2/newtotalincome"), 0u);
    EXPECT_EQ(server_.requestCount("/pcui/article/lists"), 0u);
    const QStringList lines = logLines();
    EXPECT_TRUE(lines.contains("BjhRunner【7】: getUserInfo failed: PlatformHttpException: 未登录 (110)"))
        << lines.join('\n').toStdString();
    EXPECT_FALSE(lines.contains("BjhRunner【7】run end"));
}

TEST_F(BjhRunnerTest, ReadsOnePageWhenThereIsOnlyOne)
{
    server_.replyJson("GET", "/pcui/article/lists", bjhPage(Json::array({bjhArticle("1", kBjhRecent)}), 1, 1));
    runContents();
    ASSERT_EQ(server_.requestCount("/pcui/article/lists"), 1u);
    const auto page = server_.requestsTo("/pcui/article/lists")[0];
    // Compares the whole target, so the order of the parameters counts, and type and search must
    // be sent although they are empty.
    EXPECT_EQ(page.target, "/pcui/article/lists?currentPage=1&pageSize=10&type=&collection=publish&search=&dynamic=1");
    EXPECT_EQ(page.header("referer"), server_.baseUrl().toStdString() + "/builder/rc/content");
    ASSERT_TRUE(contentReport());
    EXPECT_EQ((*contentReport())["scopes"], Json::array({"title", "cover", "pubtime", "views", "comments", "collections",
                                                          "shares", "diggs", "ctype", "cstatus", "openurl"}));
    // The values follow the order of the scopes above: views 10, comments 2, collections 5, shares
    // 3, diggs 4. The type "news" is reported as "article", the status "publish" as "published",
    // and the cover is the src from inside the cover text.
    EXPECT_EQ((*contentReport())["contents"][0].dump(),
              R"({"doc_id":"1","values":["标题1","https://img/1.png","2025-03-06 10:00:00","10","2","5","3","4","article","published","https://b/1"]})");
    EXPECT_TRUE(logLines().contains("TaskRunner: run AccountContents task"));
}

// The first page says there are five, but its old article shows that the window has been passed.
// The recent article of the same page is still reported and the old one is left out.
TEST_F(BjhRunnerTest, AnOldArticleOnThePageEndsThePaging)
{
    server_.handle("GET", "/pcui/article/lists", [](const RecordedRequest& request) {
        const std::string page = request.param("currentPage");
        if (page == "1")
            return Reply::json(bjhPage(Json::array({bjhArticle("1", kBjhRecent), bjhArticle("2", kBjhOld)}), 1, 5));
        // Later pages would bring recent articles, so reading on would show in the request count
        // and in the number of works.
        return Reply::json(bjhPage(Json::array({bjhArticle("p" + page, kBjhRecent)}), std::stoi(page), 5));
    });
    runContents();
    EXPECT_EQ(server_.requestCount("/pcui/article/lists"), 1u);
    ASSERT_TRUE(contentReport());
    ASSERT_EQ((*contentReport())["contents"].size(), 1u);
    EXPECT_EQ(reportedWork()["doc_id"], "1");
}

// Each answer carries the page number that was asked for, so the run goes 1, 2, 3 and ends when
// the current page reaches the total of 3.
TEST_F(BjhRunnerTest, PagesOnUntilTheLastPage)
{
    server_.handle("GET", "/pcui/article/lists", [](const RecordedRequest& request) {
        const int page = std::stoi(request.param("currentPage"));
        return Reply::json(bjhPage(Json::array({bjhArticle(std::to_string(page), kBjhRecent)}), page, 3));
    });
    runContents();
    EXPECT_EQ(server_.requestCount("/pcui/article/lists"), 3u);
    ASSERT_TRUE(contentReport());
    EXPECT_EQ((*contentReport())["contents"].size(), 3u);
}

// The answer is page 1 of 1000 whatever page is asked for. The repeat can first be seen in the
// second answer, hence two requests, and what was read is still reported.
TEST_F(BjhRunnerTest, StopsWhenThePlatformRepeatsItsPage)
{
    server_.replyJson("GET", "/pcui/article/lists", bjhPage(Json::array({bjhArticle("1", kBjhRecent)}), 1, 1000));
    runContents();
    EXPECT_EQ(server_.requestCount("/pcui/article/lists"), 2u);
    EXPECT_TRUE(contentReport());
}

// Each page is new, recent and far from the last of 1000, so none of the other stops applies and
// the limit of 100 pages ends the run. The works read up to then are reported.
TEST_F(BjhRunnerTest, StopsAfterAHundredPages)
{
    server_.handle("GET", "/pcui/article/lists", [](const RecordedRequest& request) {
        const int page = std::stoi(request.param("currentPage"));
        return Reply::json(bjhPage(Json::array({bjhArticle(std::to_string(page), kBjhRecent)}), page, 1000));
    });
    runContents();
    EXPECT_EQ(server_.requestCount("/pcui/article/lists"), 100u);
    ASSERT_TRUE(contentReport());
    EXPECT_EQ((*contentReport())["contents"].size(), 100u);
}

// When the window leaves no article, no request is sent and no failure is logged: an empty result
// is an ordinary outcome here.
TEST_F(BjhRunnerTest, NoRecentArticleSendsNothing)
{
    server_.replyJson("GET", "/pcui/article/lists", bjhPage(Json::array({bjhArticle("1", kBjhOld)}), 1, 1));
    runContents();
    EXPECT_FALSE(contentReport());
    EXPECT_FALSE(logLines().join('\n').contains("reportedContentList failed"));
}

TEST_F(BjhRunnerTest, MapsIdsCoversAndWordsOfOddArticles)
{
    Json byNid = bjhArticle("x", kBjhRecent);
    // Without a feed_id the doc_id is taken from nid.
    byNid.erase("feed_id");
    byNid["nid"] = "123";
    // An empty list is valid JSON without an image, so the cover is empty and the report goes out.
    // A text that is no JSON costs the whole report, as the next test shows.
    byNid["cover_images"] = "[]";
    // A status without a word of its own is passed on as it came.
    byNid["status"] = "audit";
    Json wordless = bjhArticle("w", kBjhRecent);
    wordless.erase("type");
    wordless.erase("status");
    wordless.erase("read_amount");
    // With neither feed_id nor nid the article is left out, so three articles become two works.
    // Its article_id "az" is still there and does not serve as a replacement.
    Json idless = bjhArticle("z", kBjhRecent);
    idless.erase("feed_id");
    idless.erase("nid");
    server_.replyJson("GET", "/pcui/article/lists", bjhPage(Json::array({byNid, wordless, idless}), 1, 1));
    runContents();
    ASSERT_TRUE(contentReport());
    ASSERT_EQ((*contentReport())["contents"].size(), 2u);
    auto first = reportedWork(0);
    EXPECT_EQ(first["doc_id"], "123");
    EXPECT_EQ(first["cover"], "");
    EXPECT_EQ(first["cstatus"], "audit");
    auto second = reportedWork(1);
    EXPECT_EQ(second["ctype"], "");
    EXPECT_EQ(second["cstatus"], "");
    // A missing figure is reported as the text "null", while a missing word is reported as an
    // empty text.
    EXPECT_EQ(second["views"], "null");
}

TEST_F(BjhRunnerTest, ACoverThatIsNoJsonDropsTheReportWithItsLine)
{
    Json broken = bjhArticle("1", kBjhRecent);
    broken["cover_images"] = "not json";
    server_.replyJson("GET", "/pcui/article/lists", bjhPage(Json::array({broken}), 1, 1));
    runContents();
    EXPECT_FALSE(contentReport());
    // The reason after the colon is left open, as its wording is not what this test is about.
    EXPECT_TRUE(logLines().join('\n').contains("BjhRunner【7】: reportedContentList failed: "));
}

// The article itself is good and recent, but without the page values the report is given up and
// the failure logged.
TEST_F(BjhRunnerTest, APageWithoutPagingValuesDropsTheReport)
{
    Json page = bjhPage(Json::array({bjhArticle("1", kBjhRecent)}), 1, 1);
    page["data"].erase("page");
    server_.replyJson("GET", "/pcui/article/lists", page);
    runContents();
    EXPECT_FALSE(contentReport());
    EXPECT_TRUE(logLines().join('\n').contains("BjhRunner【7】: reportedContentList failed: "));
}

// Here the page itself counts as unreadable, so it yields no article and nothing is reported. That
// is why the reportedContentList line is absent, unlike in the two tests above.
TEST_F(BjhRunnerTest, AnArticleFieldOfTheWrongKindFailsThePage)
{
    Json wrong = bjhArticle("1", kBjhRecent);
    wrong["read_amount"] = "many";
    server_.replyJson("GET", "/pcui/article/lists", bjhPage(Json::array({wrong}), 1, 1));
    runContents();
    EXPECT_FALSE(contentReport());
    EXPECT_FALSE(logLines().join('\n').contains("reportedContentList failed"));
}

TEST_F(BjhRunnerTest, AStoppedSyncSendsNoReport)
{
    server_.replyJson("GET", "/pcui/article/lists", bjhPage(Json::array({bjhArticle("1", kBjhRecent)}), 1, 1));
    // Set before the run starts. The server would answer the requests well, so the stop alone
    // explains the missing reports.
    stop_->disposed = true;
    run({AnalyticsTask {7, "account"}, AnalyticsTask {7, "contents"}});
    EXPECT_FALSE(homeReport());
    EXPECT_FALSE(contentReport());
}

} // namespace
