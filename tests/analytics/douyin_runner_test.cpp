// The Douyin data runner against the loopback server standing in for the
// Douyin creator site and the API: the media user's figures, the paging of
// the works by cursor, the words of each work, and the failure lines.
#include "analytics/runners/douyin_runner.h"

#include "accounts/browser_identity.h"
#include "analytics/analytics_test_env.h"

#include <QTimeZone>
#include <QUrlQuery>

#include <gtest/gtest.h>


using namespace mofan;
using namespace mofan::test;

namespace {

constexpr const char* kDouyinUserPath = "/web/api/media/user/info";
constexpr const char* kDouyinWorksPath = "/web/api/media/aweme/post/";

// total_favorited is a Json value because the tests send it both as text and as a number. The
// follower count 1200 and the work count 15 differ, so a mix-up in the report would show.
Json douyinUser(Json totalFavorited)
{
    return Json {{"avatar_thumb", {{"url_list", Json::array({"https://p/a.jpg"})}}},
                 {"aweme_count", 15},
                 {"follower_count", 1200},
                 {"following_count", 3},
                 {"nickname", "抖音号"},
                 {"region", "CN"},
                 {"sec_uid", "sec"},
                 {"short_id", "s1"},
                 {"total_favorited", std::move(totalFavorited)},
                 {"uid", "u1"},
                 {"unique_id", "uq"}};
}

Json douyinUserAnswer(Json user)
{
    return Json {{"status_code", 0}, {"status_msg", ""}, {"user", std::move(user)}, {"is_registered", true}};
}

// created is in seconds. The first cover link carries the id and the second does not, so the
// reported cover shows which one was taken. The six figures differ from one another, so that
// swapped columns would be noticed.
Json douyinAweme(const std::string& id, std::int64_t created = kRecentWorkSecs)
{
    return Json {{"Cover", {{"url_list", Json::array({"https://c/" + id + ".jpg", "https://c/2.jpg"})}}},
                 {"aweme_id", id},
                 {"aweme_type", 4},
                 {"desc", "作品" + id},
                 {"create_time", created},
                 {"statistics",
                  {{"collect_count", 1}, {"comment_count", 2}, {"digg_count", 5}, {"forward_count", 4},
                   {"play_count", 100}, {"share_count", 3}}},
                 {"status", {{"private_status", 0}, {"is_private", false}}},
                 {"status_value", 102}};
}

// A null for hasMore or maxCursor leaves the key out of the page altogether, which is how a test
// builds an answer without its paging values.
Json douyinPage(Json works, Json hasMore, Json maxCursor)
{
    Json page {{"status_code", 0}, {"status_msg", "success"}};
    if (!hasMore.is_null())
        page["has_more"] = std::move(hasMore);
    if (!maxCursor.is_null())
        page["max_cursor"] = std::move(maxCursor);
    page["min_cursor"] = 0;
    page["aweme_list"] = std::move(works);
    return page;
}

// Sends the body with a charset in its content type and lets a test choose the HTTP status, so
// that a good body can come with a failing status.
Reply douyinReply(const Json& body, int status = 200)
{
    return Reply::text(body.dump(), status, "application/json; charset=utf-8");
}

// Built like the Baijiahao tests: replace an answer, run, then read the recorded requests and the
// log. SetUp answers the user request well, because the tasks are reached after that check.
class DouyinRunnerTest : public ::testing::Test, protected AnalyticsEnv {
protected:
    void SetUp() override
    {
        answerAnalyticsCalls();
        server_.reply("GET", kDouyinUserPath, douyinReply(douyinUserAnswer(douyinUser("3.4万"))));
    }

    // Makes a new runner for each call and drives it by the fake clock until it is done. The two
    // cookies have to keep this order, since the header is compared as a whole.
    void run(QList<AnalyticsTask> tasks)
    {
        const AnalyticsAccount account {7, "dy", "douyin", storedCookies({{"sessionid", "abc"}, {"ttwid", "x"}})};
        auto runner = std::make_shared<DouyinRunner>(account, runnerContext());
        runWithFakeTime(runner->run(std::move(tasks)));
    }
    void runContents() { run({AnalyticsTask {7, "contents"}}); }

    // Gives the same page for every cursor. Tests that need different pages install a handler
    // instead.
    void replyWorks(const Json& page) { server_.reply("GET", kDouyinWorksPath, douyinReply(page)); }
    std::vector<RecordedRequest> worksRequests() const { return server_.requestsTo(kDouyinWorksPath); }
};

TEST_F(DouyinRunnerTest, ReportsTheUsersFiguresWithTheLikesAsWrittenThenPauses)
{
    // The likes are passed on as written: "3.4万" is not turned into 34000, and the number 8848
    // becomes a text.
    const std::pair<Json, const char*> cases[] = {{"3.4万", "3.4万"}, {"0", "0"}, {8848, "8848"}};
    for (const auto& [favorited, expected] : cases) {
        server_.reply("GET", kDouyinUserPath, douyinReply(douyinUserAnswer(douyinUser(favorited))));
        server_.clearRequests();
        // The log is emptied for each case, so the checks of the first and last line after the
        // loop see the last run alone.
        log_.clear();
        EXPECT_EQ(msTakenBy([this] { run({AnalyticsTask {7, "account"}}); }), TaskRunner::kHomeReportPauseMs);
        EXPECT_EQ(homeReportText(), std::string(R"({"platform_id":7,"scopes":["fans","diggs","contents"],"values":["1200",")")
                                        + expected + R"(","15"]})");
    }
    // Index 0 is the user request of the last case, as the earlier ones were cleared.
    const auto user = server_.requestsTo(kDouyinUserPath).at(0);
    EXPECT_EQ(user.header("cookie"), "sessionid=abc; ttwid=x");
    EXPECT_EQ(user.header("user-agent"), BrowserIdentity::userAgent().toStdString());
    const QStringList lines = logLines();
    EXPECT_EQ(lines.first(), "DouyinRunner【7】run");
    EXPECT_TRUE(lines.contains("DouyinRunner【7】: run 【account】 task"));
    EXPECT_EQ(lines.last(), "DouyinRunner【7】run end");
}

// Three ways to fail: a 403 with an otherwise good body, a refusing status_code whose status_msg
// becomes the logged reason, and an answer with status_code 0 but no user. In each the cookies are
// invalidated and no task starts.
TEST_F(DouyinRunnerTest, AFailedUserRequestSaysWhyAndInvalidatesWithoutWaiting)
{
    struct Case {
        Reply reply;
        const char* line;
    };
    Json refused = douyinUserAnswer(douyinUser("1"));
    refused["status_code"] = 8;
    refused["status_msg"] = "用户未登录";
    const Case cases[] = {
        {douyinReply(douyinUserAnswer(douyinUser("1")), 403), "DouyinRunner【7】: getUserInfo failed: Failed to load media user info"},
        {douyinReply(refused), "DouyinRunner【7】: getUserInfo failed: 用户未登录"},
        {douyinReply(Json {{"status_code", 0}}), "DouyinRunner【7】: getUserInfo failed: "},
    };
    for (const Case& c : cases) {
        server_.reply("GET", kDouyinUserPath, c.reply);
        server_.clearRequests();
        log_.clear();
        EXPECT_TRUE(invalidatesWithoutWaiting([this] { run({AnalyticsTask {7, "account"}, AnalyticsTask {7, "contents"}}); }))
            << c.line;
        const QStringList lines = logLines();
        // filter finds the lines that contain the text, so the last case, which ends after the
        // colon, leaves the reason open. The failure must be logged exactly once.
        EXPECT_TRUE(lines.filter(QString::fromUtf8(c.line)).size() == 1) << lines.join('\n').toStdString();
        EXPECT_FALSE(lines.join('\n').contains("run 【")) << c.line;
        EXPECT_FALSE(lines.contains("DouyinRunner【7】run end")) << c.line;
        EXPECT_TRUE(worksRequests().empty()) << c.line;
        EXPECT_FALSE(homeReport()) << c.line;
    }
}

TEST_F(DouyinRunnerTest, AsksWithTheFifteenQueryKeysInOrderAndTheCreatorHeaders)
{
    // The page offers cursor 17, but has_more is false, so the run must stop at one request.
    replyWorks(douyinPage(Json::array({douyinAweme("1")}), false, 17));
    runContents();
    ASSERT_EQ(worksRequests().size(), 1u);
    const RecordedRequest request = worksRequests()[0];
    const std::string target = request.target;
    // Parsed from behind the question mark. QUrlQuery keeps the items in the order they were sent,
    // which the comparison below relies on.
    const QUrlQuery query(QString::fromStdString(target.substr(target.find('?') + 1)));
    QStringList keys;
    for (const auto& item : query.queryItems())
        keys << item.first;
    EXPECT_EQ(keys, (QStringList {"scene", "device_platform", "status", "count", "max_cursor", "cookie_enabled",
                                  "screen_width", "screen_height", "browser_language", "browser_platform",
                                  "browser_name", "browser_version", "browser_online", "timezone_name", "aid"}));
    const std::pair<const char*, std::string> values[] = {
        {"scene", "star_atlas"}, {"device_platform", "web"}, {"status", "0"}, {"count", "12"},
        {"max_cursor", "0"}, {"cookie_enabled", "true"}, {"screen_width", "1536"}, {"screen_height", "864"},
        {"browser_language", "zh-CN"}, {"browser_platform", "MacIntel"}, {"browser_name", "Mozilla"},
        {"browser_version", BrowserIdentity::userAgent().toStdString()}, {"browser_online", "true"},
        {"timezone_name", "Asia/Shanghai"}, {"aid", "1128"},
    };
    for (const auto& [key, value] : values)
        EXPECT_EQ(request.param(key), value) << key;
    EXPECT_EQ(request.header("cookie"), "sessionid=abc; ttwid=x");
    EXPECT_EQ(request.header("referer"), server_.baseUrl().toStdString() + "/creator-micro/content/manage");
    // The host alone, without the port that the loopback address has.
    EXPECT_EQ(request.header("authority"), "127.0.0.1");
    EXPECT_EQ(request.header("user-agent"), BrowserIdentity::userAgent().toStdString());
    EXPECT_TRUE(logLines().contains("TaskRunner: run AccountContents task"));
}

// The cursor comes from the answer before, not from counting: 0 is answered with 1700, that with
// 1600. The last answer names 1500, but it is not asked for because has_more is false.
TEST_F(DouyinRunnerTest, PagesByEachAnswersCursorUntilHasMoreIsFalse)
{
    server_.handle("GET", kDouyinWorksPath, [](const RecordedRequest& request) {
        const std::string cursor = request.param("max_cursor");
        if (cursor == "0")
            return douyinReply(douyinPage(Json::array({douyinAweme("a")}), true, 1700));
        if (cursor == "1700")
            return douyinReply(douyinPage(Json::array({douyinAweme("b")}), true, 1600));
        return douyinReply(douyinPage(Json::array({douyinAweme("c")}), false, 1500));
    });
    runContents();
    std::vector<std::string> cursors;
    for (const auto& request : worksRequests())
        cursors.push_back(request.param("max_cursor"));
    EXPECT_EQ(cursors, (std::vector<std::string> {"0", "1700", "1600"}));
    EXPECT_EQ(reportedWorks().size(), 3u);
}

// has_more is true and a cursor is given, so the old work alone ends the paging. The new work of
// the same page is still reported.
TEST_F(DouyinRunnerTest, AnOldWorkEndsThePagingAfterItsPage)
{
    replyWorks(douyinPage(Json::array({douyinAweme("new"), douyinAweme("old", kOldWorkSecs)}), true, 5));
    runContents();
    EXPECT_EQ(worksRequests().size(), 1u);
    EXPECT_EQ(reportedIds(), (std::vector<std::string> {"new"}));
}

// An empty list and a list of old works alone both lead to a report with the scopes and no works.
// The Baijiahao runner sends nothing in that case.
TEST_F(DouyinRunnerTest, NothingRecentStillReportsTheTwelveScopes)
{
    for (const Json& works : {Json::array(), Json::array({douyinAweme("old", kOldWorkSecs)})}) {
        replyWorks(douyinPage(works, false, 0));
        server_.clearRequests();
        runContents();
        EXPECT_TRUE(reportsNoWorks(R"(["title","cover","pubtime","openurl","collections","comments","diggs","views",)"
                                   R"("shares","cvisibility","ctype","cstatus"])"))
            << works.dump();
    }
}

TEST_F(DouyinRunnerTest, MapsEachWorkWithTheWordsOfItsCodes)
{
    struct Case {
        int awemeType;
        int statusValue;
        int privateStatus;
        const char* ctype;
        const char* cstatus;
        const char* cvisibility;
    };
    // The known codes become words: type 2 article and 4 video, status 102 published, 141 offline
    // and 143 deleted, visibility 0 public, 1 oneself and 2 friendly. A code without a word is
    // sent as its digits, as with type 0, status 140 and visibility 5.
    const Case cases[] = {
        {2, 102, 1, "article", "published", "oneself"},
        {0, 143, 0, "0", "deleted", "public"},
        {4, 141, 2, "video", "offline", "friendly"},
        {4, 140, 5, "video", "140", "5"},
    };
    Json works = Json::array();
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        // The index serves as the id, and the works are expected back in the order of the page, so
        // reported[i] can be held against cases[i].
        Json aweme = douyinAweme(std::to_string(i));
        aweme["aweme_type"] = cases[i].awemeType;
        aweme["status_value"] = cases[i].statusValue;
        aweme["status"]["private_status"] = cases[i].privateStatus;
        works.push_back(aweme);
    }
    replyWorks(douyinPage(works, false, 0));
    runContents();
    const auto reported = reportedWorks();
    // Must be an ASSERT, since the loop below indexes reported by the number of cases.
    ASSERT_EQ(reported.size(), std::size(cases));
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const auto& work = reported[i];
        EXPECT_EQ(work.at("ctype"), cases[i].ctype) << i;
        EXPECT_EQ(work.at("cstatus"), cases[i].cstatus) << i;
        EXPECT_EQ(work.at("cvisibility"), cases[i].cvisibility) << i;
    }
    // Shares are share_count 3 and forward_count 4 together; the work has no
    // link of its own.
    EXPECT_EQ((*contentReport())["contents"][0].dump(),
              R"({"doc_id":"0","values":["作品0","https://c/0.jpg","2025-03-06 12:00:00","","1","2","5","100","7",)"
              R"("oneself","article","published"]})");
}

TEST_F(DouyinRunnerTest, MissingFiguresAreNullAndMissingWordsEmpty)
{
    Json bare = douyinAweme("bare");
    // Without statistics all five figures become the text "null". Without the status object the
    // visibility is empty, yet the work is still "published", because that word comes from
    // status_value beside it.
    bare.erase("statistics");
    bare.erase("status");
    bare.erase("aweme_type");
    bare.erase("Cover");
    Json noForward = douyinAweme("half");
    // One part of the sum is missing, so the shares are "null" and not the 3 that share_count
    // alone would give.
    noForward["statistics"].erase("forward_count");
    Json idless = douyinAweme("x");
    // A work without an id is left out, so three works become two.
    idless.erase("aweme_id");
    replyWorks(douyinPage(Json::array({bare, noForward, idless}), false, 0));
    runContents();
    ASSERT_TRUE(contentReport());
    ASSERT_EQ((*contentReport())["contents"].size(), 2u);
    EXPECT_EQ((*contentReport())["contents"][0].dump(),
              R"({"doc_id":"bare","values":["作品bare","","2025-03-06 12:00:00","","null","null","null","null","null",)"
              R"("","","published"]})");
    // One work without forwards does not cost the account its report.
    EXPECT_EQ((*contentReport())["contents"][1].dump(),
              R"({"doc_id":"half","values":["作品half","https://c/half.jpg","2025-03-06 12:00:00","","1","2","5","100",)"
              R"("null","public","video","published"]})");
}

// A later page may fail by its status code, by a field of the wrong kind or by being no JSON. Each
// time the paging ends there and the works of the page before are still reported.
TEST_F(DouyinRunnerTest, AFailedPageStopsThePagingAndReportsWhatCame)
{
    Json wrongKind = douyinAweme("bad");
    wrongKind["statistics"]["play_count"] = "many";
    struct Case {
        Reply second;
        const char* label;
    };
    // The page is complete apart from its status code, so its work "r" would turn up in the report
    // if the code were ignored.
    Json refused = douyinPage(Json::array({douyinAweme("r")}), true, 2);
    refused["status_code"] = 2190008;
    const Case cases[] = {
        {douyinReply(refused), "status_code"},
        {douyinReply(douyinPage(Json::array({wrongKind}), true, 2)), "wrong kind"},
        {Reply::text("<html>", 502, "text/html"), "no JSON"},
    };
    for (const Case& c : cases) {
        // The handler captures its own copy, so it does not depend on the loop variable when a
        // request comes in.
        const Reply second = c.second;
        server_.handle("GET", kDouyinWorksPath, [second](const RecordedRequest& request) {
            if (request.param("max_cursor") == "0")
                return douyinReply(douyinPage(Json::array({douyinAweme("first")}), true, 9));
            return second;
        });
        server_.clearRequests();
        runContents();
        // Two requests, the good one and the failed one, so the failed page is not asked for
        // again.
        EXPECT_EQ(worksRequests().size(), 2u) << c.label;
        EXPECT_EQ(reportedIds(), (std::vector<std::string> {"first"})) << c.label;
    }
}

// The first page lacks has_more and the second lacks max_cursor. Either gap costs the whole report
// although the work was read, unlike a failed page, after which the earlier works are still sent.
TEST_F(DouyinRunnerTest, APageWithoutItsPagingValuesDropsTheReportWithItsLine)
{
    for (const auto& page : {douyinPage(Json::array({douyinAweme("1")}), nullptr, 3),
                             douyinPage(Json::array({douyinAweme("1")}), true, nullptr)}) {
        replyWorks(page);
        server_.clearRequests();
        log_.clear();
        runContents();
        EXPECT_FALSE(contentReport()) << page.dump();
        EXPECT_TRUE(logLines().join('\n').contains("DouyinRunner【7】: reportedContentList failed: "))
            << logLines().join('\n').toStdString();
    }
}

// Each answer raises the cursor by one and promises more, so the cursors run from 0 to 99 and the
// works from "w0" to "w99". With recent works and no repeat, the limit of 100 pages is what ends
// the run.
TEST_F(DouyinRunnerTest, StopsAfterAHundredPages)
{
    server_.handle("GET", kDouyinWorksPath, [](const RecordedRequest& request) {
        const std::int64_t cursor = std::stoll(request.param("max_cursor"));
        return douyinReply(douyinPage(Json::array({douyinAweme("w" + std::to_string(cursor))}), true, cursor + 1));
    });
    runContents();
    EXPECT_EQ(worksRequests().size(), 100u);
    EXPECT_EQ(reportedWorks().size(), 100u);
}

// Guards the year of the written date. By ISO week counting, 31 December 2025 belongs to the first
// week of 2026, so a week-based year would give 2026-12-31.
TEST_F(DouyinRunnerTest, PubtimeOfNewYearsEveIsTheLastDayOfDecember)
{
    // Moves now to 2 January 2026, 09:00, which makes the work 33.5 hours old. At the usual time
    // of the tests it would lie in the future.
    clock_->setNow(QDateTime(QDate(2026, 1, 2), QTime(9, 0), QTimeZone("Asia/Shanghai")));
    const std::int64_t created = QDateTime(QDate(2025, 12, 31), QTime(23, 30), QTimeZone("Asia/Shanghai")).toSecsSinceEpoch();
    replyWorks(douyinPage(Json::array({douyinAweme("eve", created)}), false, 0));
    runContents();
    ASSERT_TRUE(contentReport());
    EXPECT_EQ(reportedWorkOf(*contentReport())["pubtime"], "2025-12-31 23:30:00");
}

} // namespace
