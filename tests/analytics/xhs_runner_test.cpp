// The Xiaohongshu data runner against the loopback server standing in for the
// Xiaohongshu creator site and the API: the login check and fan count, the
// paging of the posted notes by the page numbers the platform hands out, the
// words of each note, and the failure lines.
#include "analytics/runners/xhs_runner.h"

#include "accounts/browser_identity.h"
#include "analytics/analytics_test_env.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>

using namespace mofan;
using namespace mofan::test;

namespace {

// Shanghai times relative to the env's now (2025-03-07 12:00).
constexpr const char* kXhsRecent = "2025-03-06 10:00:00";
// Seven days and two hours before now. The platform gives its times as texts, not as seconds.
constexpr const char* kXhsOld = "2025-02-28 10:00:00";

// The five figures run from 1 to 5 without repeating, so two swapped columns show in the report.
// There are two images because the cover must be the first of them.
Json xhsNote(const std::string& id, const char* time = kXhsRecent)
{
    return Json {{"collected_count", 1}, {"comments_count", 2}, {"display_title", "笔记" + id}, {"id", id},
                 {"images_list", Json::array({{{"url", "https://img/" + id + ".jpg"}}, {{"url", "https://img/b.jpg"}}})},
                 {"likes", 3}, {"permission_code", 0}, {"shared_count", 4}, {"time", time}, {"type", "normal"},
                 {"view_count", 5}};
}

// nextPage is the number the platform hands out for the following request, not the number of this
// page; -1 means there is none. A result other than 0 marks a failed answer.
Json xhsPage(Json notes, int nextPage, int result = 0)
{
    return Json {{"data", {{"notes", std::move(notes)}, {"page", nextPage}}}, {"result", result}, {"success", true},
                 {"msg", "成功"}};
}

Reply xhsReply(const Json& body, int status = 200)
{
    return Reply::text(body.dump(), status, "application/json; charset=utf-8");
}

class XhsRunnerTest : public ::testing::Test, protected AnalyticsEnv {
protected:
    // The same personal information answers both the login check and the fan count, so this one
    // default carries every test past the check.
    void SetUp() override
    {
        for (const char* path : {"/api/v1/update-cookie", "/api/v1/data-analytics/contents/report",
                                 "/api/v1/data-analytics/platform/report"})
            server_.replyJson("POST", path, ok(nullptr));
        server_.reply("GET", "/api/galaxy/creator/home/personal_info",
                      xhsReply(Json {{"result", 0}, {"success", true}, {"msg", "成功"},
                                     {"data", {{"name", "小红"}, {"fans_count", 88}, {"follow_count", 1}}}}));
    }

    // Runs one Xiaohongshu account through the given tasks until the run is over; the login check
    // is part of it, whatever the tasks are.
    void run(QList<AnalyticsTask> tasks)
    {
        const AnalyticsAccount account {7, "xhs", "xiaohongshu", storedCookies({{"a1", "abc"}, {"web_session", "s"}})};
        auto runner = std::make_shared<XhsRunner>(account, runnerContext());
        runWithFakeTime(runner->run(std::move(tasks)));
    }
    void runContents() { run({AnalyticsTask {7, "contents"}}); }

    // Answers the first request and any later page alike, so a test with several different pages
    // installs a handler instead.
    void replyNotes(Json page) { server_.reply("GET", "/api/galaxy/creator/note/user/posted", xhsReply(page)); }
    std::vector<RecordedRequest> noteRequests() const { return server_.requestsTo("/api/galaxy/creator/note/user/posted"); }
};

// The information is asked for twice, once as the login check and once for the figure itself. The
// count arrives as the number 88 and is reported as a text.
TEST_F(XhsRunnerTest, ReportsTheFansFromASecondLookAtThePersonalInformation)
{
    const qint64 start = clock_->nowMs();
    run({AnalyticsTask {7, "account"}});
    ASSERT_TRUE(homeReport());
    EXPECT_EQ(homeReport()->dump(), R"({"platform_id":7,"scopes":["fans"],"values":["88"]})");
    EXPECT_EQ(server_.requestCount("/api/galaxy/creator/home/personal_info"), 2u);
    // Measured on the fake clock: neither look may add a wait to the pause after the report.
    EXPECT_EQ(clock_->nowMs() - start, TaskRunner::kHomeReportPauseMs);
    const auto info = server_.requestsTo("/api/galaxy/creator/home/personal_info").at(0);
    EXPECT_EQ(info.header("cookie"), "a1=abc; web_session=s");
    EXPECT_EQ(info.header("referer"), server_.baseUrl().toStdString() + "/creator/home");
    EXPECT_EQ(info.header("User-Agent"), BrowserIdentity::userAgent().toStdString());
    const QStringList lines = logLines();
    EXPECT_EQ(lines.first(), "XhsRunner【7】run");
    EXPECT_TRUE(lines.contains("XhsRunner【7】: run 【account】 task"));
    EXPECT_EQ(lines.last(), "XhsRunner【7】: run end");
}

// The login check passes and the second look is refused. Nothing is reported and no line is logged
// for it.
TEST_F(XhsRunnerTest, AFailedSecondLookSendsNothingAndSaysNothing)
{
    // Shared, so that the lambda's copies count together, and atomic, so that the count holds
    // whichever thread the handler is called on.
    auto asked = std::make_shared<std::atomic<int>>(0);
    server_.handle("GET", "/api/galaxy/creator/home/personal_info", [asked](const RecordedRequest&) {
        // The increment comes before the comparison, so the first request sees 1 and gets the good
        // answer.
        if (++*asked == 1)
            return xhsReply(Json {{"result", 0}, {"data", {{"fans_count", 1}}}});
        return xhsReply(Json {{"result", -1}, {"msg", "busy"}});
    });
    run({AnalyticsTask {7, "account"}});
    EXPECT_FALSE(homeReport());
    EXPECT_FALSE(logLines().join('\n').contains("reportedUserHomeData"));
}

// The reason in the line depends on the answer: a failed status gives the body text, a refused
// result gives msg, and a refusal without msg gives the word null. The result 1e300 must count as
// a refusal too and still bring its own msg.
TEST_F(XhsRunnerTest, AFailedLoginCheckSaysWhyAndInvalidatesWithoutWaiting)
{
    struct Case {
        Reply reply;
        const char* line;
    };
    const Case cases[] = {
        {Reply::text("server busy", 500), "XhsRunner【7】: getUserInfo failed: Failed to get data overview: server busy"},
        {xhsReply(Json {{"result", -1}, {"msg", "未登录"}}), "XhsRunner【7】: getUserInfo failed: Failed to get data overview: 未登录"},
        {xhsReply(Json {{"result", -1}}), "XhsRunner【7】: getUserInfo failed: Failed to get data overview: null"},
        // A real beyond the 64-bit range is held at its end, not cast blindly.
        {xhsReply(Json {{"result", 1e300}, {"msg", "溢出"}}), "XhsRunner【7】: getUserInfo failed: Failed to get data overview: 溢出"},
    };
    for (const Case& c : cases) {
        server_.reply("GET", "/api/galaxy/creator/home/personal_info", c.reply);
        // Each case starts with no requests and an empty log, or the lines of the case before
        // would satisfy its checks.
        server_.clearRequests();
        log_.clear();
        // Both tasks are offered, so the checks below can tell that a failed login starts neither
        // of them.
        EXPECT_TRUE(invalidatesWithoutWaiting([this] { run({AnalyticsTask {7, "account"}, AnalyticsTask {7, "contents"}}); }))
            << c.line;
        const QStringList lines = logLines();
        // The whole line must match, so an addition to the reason fails as well. The expected text
        // is UTF-8 and is converted before it is compared.
        EXPECT_TRUE(lines.contains(QString::fromUtf8(c.line))) << lines.join('\n').toStdString();
        EXPECT_FALSE(lines.join('\n').contains("run 【")) << c.line;
        EXPECT_FALSE(lines.contains("XhsRunner【7】: run end")) << c.line;
        EXPECT_EQ(noteRequests().size(), 0u) << c.line;
    }
}

// The first request carries no page. Its answer hands out 1, which goes into the second request,
// and the -1 in that answer ends the paging after two notes.
TEST_F(XhsRunnerTest, PagesByThePageNumbersThePlatformHandsOut)
{
    server_.handle("GET", "/api/galaxy/creator/note/user/posted", [](const RecordedRequest& request) {
        if (!request.hasParam("page"))
            return xhsReply(xhsPage(Json::array({xhsNote("a")}), 1));
        return xhsReply(xhsPage(Json::array({xhsNote("b")}), -1));
    });
    runContents();
    const auto requests = noteRequests();
    ASSERT_EQ(requests.size(), 2u);
    // The targets are compared whole: the first must not carry an empty or made-up page parameter.
    EXPECT_EQ(requests[0].target, "/api/galaxy/creator/note/user/posted?tab=1");
    EXPECT_EQ(requests[1].target, "/api/galaxy/creator/note/user/posted?tab=1&page=1");
    EXPECT_EQ(requests[0].header("referer"), server_.baseUrl().toStdString() + "/creator/notemanage");
    EXPECT_EQ(requests[0].header("authority"), "127.0.0.1");
    EXPECT_EQ(requests[0].header("user-agent"), BrowserIdentity::userAgent().toStdString());
    ASSERT_TRUE(contentReport());
    EXPECT_EQ((*contentReport())["contents"].size(), 2u);
    EXPECT_FALSE(logLines().contains("TaskRunner: run AccountContents task"));
}

// Both answers hand out page 1 as the next one, yet no second request may follow: an empty page
// ends the paging, and so does an old note.
TEST_F(XhsRunnerTest, NothingRecentReportsEveryScopeWithoutContents)
{
    // An empty first page, and a first page of old notes only.
    for (const Json& notes : {Json::array(), Json::array({xhsNote("old", kXhsOld)})}) {
        replyNotes(xhsPage(notes, 1));
        server_.clearRequests();
        runContents();
        EXPECT_EQ(noteRequests().size(), 1u) << notes.dump();
        ASSERT_TRUE(contentReport()) << notes.dump();
        // The report goes out even with nothing in it. Its scopes fix the order in which the
        // values of a note are read, and that order is not the one used for Toutiao.
        EXPECT_EQ(contentReport()->dump(),
                  R"({"platform_id":7,"scopes":["title","cover","pubtime","openurl","collections","comments","diggs",)"
                  R"("views","shares","cvisibility","ctype"],"contents":[]})");
    }
}

// The refusal comes after a good first page. It ends the paging but does not discard note "a",
// which is still reported.
TEST_F(XhsRunnerTest, AnExpiredLoginOnALaterPageStillReportsWhatCameBefore)
{
    server_.handle("GET", "/api/galaxy/creator/note/user/posted", [](const RecordedRequest& request) {
        if (!request.hasParam("page"))
            return xhsReply(xhsPage(Json::array({xhsNote("a")}), 1));
        return xhsReply(Json {{"result", -100}, {"success", false}, {"msg", "登录已过期"}});
    });
    runContents();
    EXPECT_EQ(noteRequests().size(), 2u);
    ASSERT_TRUE(contentReport());
    ASSERT_EQ((*contentReport())["contents"].size(), 1u);
    EXPECT_EQ(reportedWorkOf(*contentReport())["doc_id"], "a");
}

// Three notes on one page: the new one is kept, the one without an id is left out, and the old one
// ends the paging, so the offered page 1 is not asked for.
TEST_F(XhsRunnerTest, AnOldNoteEndsThePagingAndIsNotReported)
{
    Json idless = xhsNote("z");
    idless.erase("id");
    replyNotes(xhsPage(Json::array({xhsNote("new"), idless, xhsNote("old", kXhsOld)}), 1));
    runContents();
    EXPECT_EQ(noteRequests().size(), 1u);
    ASSERT_TRUE(contentReport());
    ASSERT_EQ((*contentReport())["contents"].size(), 1u);
    EXPECT_EQ(reportedWorkOf(*contentReport())["doc_id"], "new");
}

// Every answer hands out page 1. The first request had no page, so 1 is new and is asked for; the
// second answer names the page it was asked for, and the paging stops. Otherwise it would read the
// same page again and again.
TEST_F(XhsRunnerTest, StopsWhenThePlatformHandsOutThePageJustRead)
{
    replyNotes(xhsPage(Json::array({xhsNote("a")}), 1));
    runContents();
    EXPECT_EQ(noteRequests().size(), 2u);
    EXPECT_TRUE(contentReport());
}

// A missing page number is not read as the end, which would be -1. The note already read is lost
// with the report, and a line is logged.
TEST_F(XhsRunnerTest, APageWithoutItsNextPageDropsTheReportWithItsLine)
{
    Json page = xhsPage(Json::array({xhsNote("a")}), 1);
    page["data"].erase("page");
    replyNotes(page);
    runContents();
    EXPECT_FALSE(contentReport());
    EXPECT_TRUE(logLines().join('\n').contains("XhsRunner【7】: reportedContentList failed: "));
}

// Permission 0 and 1 have words of their own, while 2 is passed on as the text "2". Of the types
// "normal" becomes "article" and the others keep their name. A null gives an empty text in both
// columns.
TEST_F(XhsRunnerTest, MapsEachNoteWithItsVisibilityAndTypeWords)
{
    struct Case {
        // Json and not int or text, so that a case can also hold a null.
        Json permission;
        Json type;
        const char* cvisibility;
        const char* ctype;
    };
    const Case cases[] = {
        {0, "normal", "public", "article"},
        {1, "video", "oneself", "video"},
        {2, "multi", "2", "multi"},
        {nullptr, nullptr, "", ""},
    };
    Json notes = Json::array();
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        // The id is the index of the case, which makes the first note "0" with the link
        // /explore/0.
        Json note = xhsNote(std::to_string(i));
        note["permission_code"] = cases[i].permission;
        note["type"] = cases[i].type;
        notes.push_back(note);
    }
    // Added after the table's notes, so it stands at index std::size(cases) in the report. A note
    // without images is still reported, with an empty cover.
    Json coverless = xhsNote("nocover");
    coverless["images_list"] = Json::array();
    notes.push_back(coverless);
    replyNotes(xhsPage(notes, -1));
    runContents();
    ASSERT_TRUE(contentReport());
    // The extra one is the note without a cover; the indexes used below rely on this size.
    ASSERT_EQ((*contentReport())["contents"].size(), std::size(cases) + 1);
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        auto work = reportedWorkOf(*contentReport(), i);
        EXPECT_EQ(work["cvisibility"], cases[i].cvisibility) << i;
        EXPECT_EQ(work["ctype"], cases[i].ctype) << i;
    }
    EXPECT_EQ(reportedWorkOf(*contentReport(), std::size(cases))["cover"], "");
    const std::string base = server_.baseUrl().toStdString();
    // Views come before shares in the report, hence "5" ahead of "4". The time is passed on as the
    // platform wrote it.
    EXPECT_EQ((*contentReport())["contents"][0].dump(),
              R"({"doc_id":"0","values":["笔记0","https://img/0.jpg","2025-03-06 10:00:00",")" + base
                  + R"(/explore/0","1","2","3","5","4","public","article"]})");
}

} // namespace
