// The page crawl a "RequestID:" block starts: the sources read through the
// page reader (the loopback server under "/reader/") and their texts posted
// back, on a fake clock.
#include "instant_creation/engine/state/creation_page_state_env.h"

#include <QStringList>

#include <atomic>
#include <chrono>
#include <thread>

namespace mofan {
namespace {

using test::CreationPageEnv;
using test::kPageCreationPath;
using test::kPagePointsPath;
using test::pageFinishedBlock;
using test::pageTextBlock;
using test::runTask;

class CreationPageCrawlTest : public CreationPageEnv {
protected:
    CreationPageCrawlTest()
    {
        // The answer repeats the address that was asked for, so each posted text shows which
        // source it was read from and a mix-up of indexes would be seen. Tests that need failing
        // or slow pages replace this handler.
        server_.handle("GET", "/reader/*", [](const test::RecordedRequest& r) {
            return test::Reply::text("正文 " + r.path.substr(std::string("/reader/").size()));
        });
        server_.replyJson("POST", test::kPageCrawlPath, ok(nullptr));
    }

    // The sources go in through the same line handler as the RequestID block, so a test can choose
    // which of the two the page sees first.
    void giveSources(const Json& sources)
    {
        page_->handleCreationLine(QString::fromStdString(test::pageContextsBlock(sources)));
    }

    // The pages the reader was asked for, in any order.
    QStringList readPages() const
    {
        QStringList pages;
        for (const test::RecordedRequest& r : server_.requests())
            if (r.path.rfind("/reader/", 0) == 0)
                pages << QString::fromStdString(r.path.substr(std::string("/reader/").size()));
        // The reads may reach the server in any order, so they are sorted to compare with a fixed
        // list. Duplicates stay, and a page read twice would show.
        pages.sort();
        return pages;
    }

    Json postedResults()
    {
        // EXPECT is used because an ASSERT cannot return from a function with a result. If no post
        // comes, a null Json is returned and the caller's comparison fails too. Just the first
        // post is looked at; a test that rules out a second one checks the request count.
        EXPECT_TRUE(server_.waitForRequestsTo(test::kPageCrawlPath, 1));
        const auto posts = server_.requestsTo(test::kPageCrawlPath);
        return posts.empty() ? Json() : posts.front().json();
    }
};

TEST_F(CreationPageCrawlTest, ARequestIdWithoutACountReadsFiveSourcesForItsRequest)
{
    // Six sources are offered, one more than the limit of five. Their indexes are 10 to 60, so a
    // position in the list cannot pass for an index.
    Json sources = Json::array();
    for (int i = 1; i <= 6; ++i)
        sources.push_back(test::pageSource(i * 10, "https://s" + std::to_string(i) + ".example/a"));
    giveSources(sources);
    // "x" is not a number, so the default of five applies, while the part after the colon is still
    // used as the request id.
    page_->handleCreationLine(QStringLiteral("RequestID:\"x:abc\""));
    const Json posted = postedResults();
    EXPECT_EQ(readPages(), (QStringList{"https://s1.example/a", "https://s2.example/a", "https://s3.example/a",
                                        "https://s4.example/a", "https://s5.example/a"}));
    EXPECT_EQ(posted["request_id"], "abc");
    EXPECT_EQ(posted["data"], (Json{{"10", "正文 https://s1.example/a"}, {"20", "正文 https://s2.example/a"},
                                    {"30", "正文 https://s3.example/a"}, {"40", "正文 https://s4.example/a"},
                                    {"50", "正文 https://s5.example/a"}}));
    // The page reader gets none of the server API's headers.
    for (const test::RecordedRequest& r : server_.requests())
        if (r.path.rfind("/reader/", 0) == 0) {
            EXPECT_FALSE(r.hasHeader("Authorization"));
            EXPECT_FALSE(r.hasHeader("App-Platform"));
        }
    // The results go to the server with the user's token.
    EXPECT_EQ(server_.requestsTo(test::kPageCrawlPath).front().header("Authorization"), "tok-1");
}

TEST_F(CreationPageCrawlTest, ARequestIdThatIsNotCountColonIdIsLoggedAndReadsNothing)
{
    giveSources(Json::array({test::pageSource(1, "https://a.example/")}));
    // One block has a colon too many and the other two have none. Unlike "x:abc" above, where the
    // shape is right and just the count is unreadable, these are rejected whole.
    for (const QString& block : {QStringLiteral("RequestID:\"3:abc:def\""), QStringLiteral("RequestID:5"),
                                 QStringLiteral("RequestID:\"abc\"")}) {
        SCOPED_TRACE(block.toStdString());
        test::ConsoleCapture console;
        page_->handleCreationLine(block);
        EXPECT_TRUE(printed(console, QStringLiteral("无效的后端数据格式: ") + block));
    }
    test::processPendingEvents();
    // Goes well past the three seconds a crawl may wait for its sources, so one that was started
    // by mistake would have run by now.
    clock_->advance(5000);
    test::processPendingEvents();
    EXPECT_TRUE(readPages().isEmpty());
    EXPECT_EQ(server_.requestCount(test::kPageCrawlPath), 0u);
}

TEST_F(CreationPageCrawlTest, ARequestIdBeforeTheSourcesWaitsForThemUpToThreeSeconds)
{
    page_->handleCreationLine(QStringLiteral("RequestID:\"2:early\""));
    // Two of the three seconds pass without sources: the request is still pending and nothing has
    // been read.
    clock_->advance(2000);
    test::processPendingEvents();
    EXPECT_TRUE(readPages().isEmpty());
    giveSources(Json::array({test::pageSource(1, "https://a.example/"), test::pageSource(2, "https://b.example/"),
                             test::pageSource(3, "https://c.example/")}));
    // One more wait of 100 ms is enough for the pending crawl to find the sources. The count of 2
    // then leaves out the third.
    clock_->advance(100);
    const Json posted = postedResults();
    EXPECT_EQ(posted["request_id"], "early");
    EXPECT_EQ(readPages(), (QStringList{"https://a.example/", "https://b.example/"}));

    // With no sources at all it gives up after 30 waits of 100 ms.
    auto other = makePage();
    test::ConsoleCapture console;
    other->handleCreationLine(QStringLiteral("RequestID:\"2:late\""));
    // 29 waits of 100 ms: the last one is still to come, so nothing may be logged yet. The next
    // 100 ms complete the 30.
    clock_->advance(2900);
    EXPECT_FALSE(printed(console, QStringLiteral("searchContexts 为空，无法执行爬虫任务")));
    clock_->advance(100);
    ASSERT_TRUE(test::pumpUntil([&] { return printed(console, QStringLiteral("searchContexts 为空，无法执行爬虫任务")); }));
    // The one post is that of the "early" request; the page that gave up sent none.
    EXPECT_EQ(server_.requestCount(test::kPageCrawlPath), 1u);
}

TEST_F(CreationPageCrawlTest, OnlyThePagesThatWereReadArePostedUnderTheirIndex)
{
    server_.handle("GET", "/reader/*", [](const test::RecordedRequest& r) {
        if (r.path.find("missing") != std::string::npos)
            return test::Reply::empty(404);
        // The byte E9 is "é" in Latin-1 but not valid UTF-8 at the end of a text. The page answers
        // with 200 and still counts as failed, so its text is left out rather than posted garbled.
        if (r.path.find("latin") != std::string::npos)
            return test::Reply::text(std::string("caf\xe9"), 200, "text/plain");
        return test::Reply::text("可读的页面");
    });
    // The indexes have gaps, so the key "4" in the result can only come from the source itself.
    // The ftp address is turned down before the reader is asked, which is why just three pages are
    // read.
    giveSources(Json::array({test::pageSource(4, "https://ok.example/p"),
                             test::pageSource(9, "https://missing.example/p"),
                             test::pageSource(12, "https://latin.example/p"),
                             test::pageSource(15, "ftp://files.example/p")}));
    test::ConsoleCapture console;
    // A count above the number of sources is allowed: all four are tried.
    page_->handleCreationLine(QStringLiteral("RequestID:\"5:r-2\""));
    const Json posted = postedResults();
    EXPECT_EQ(server_.requestCount(test::kPageCrawlPath), 1u);
    EXPECT_EQ(posted, (Json{{"request_id", "r-2"}, {"data", Json{{"4", "可读的页面"}}}}));
    EXPECT_EQ(readPages(), (QStringList{"https://latin.example/p", "https://missing.example/p", "https://ok.example/p"}));
    EXPECT_TRUE(printed(console, QStringLiteral("请求 URL https://missing.example/p 返回非 200 状态码: 404")));
    EXPECT_TRUE(printed(console, QStringLiteral("获取 URL https://latin.example/p 详情时出错：")));
    EXPECT_TRUE(printed(console, QStringLiteral("无效的 URL: ftp://files.example/p")));
}

TEST_F(CreationPageCrawlTest, APageWithoutAnswerForEightSecondsTimesOut)
{
    // The handler waits in real time while the timeout runs on the fake clock, so the page stays
    // unanswered for as long as the test needs.
    auto released = std::make_shared<std::atomic<bool>>(false);
    server_.handle("GET", "/reader/*", [released](const test::RecordedRequest&) {
        // Held until the test is done with it (at most 10 s).
        for (int i = 0; i < 2000 && !released->load(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        return test::Reply::text("太晚了");
    });
    giveSources(Json::array({test::pageSource(1, "https://slow.example/p")}));
    test::ConsoleCapture console;
    page_->handleCreationLine(QStringLiteral("RequestID:\"2:r-3\""));
    // The clock may move only once the page has been asked for, so that the eight seconds cover
    // the read itself.
    ASSERT_TRUE(test::pumpUntil([&] { return readPages().size() == 1; }));
    // One millisecond short of the limit nothing may have been posted or logged; the next single
    // millisecond brings the timeout.
    clock_->advance(7999);
    test::processPendingEvents();
    EXPECT_EQ(server_.requestCount(test::kPageCrawlPath), 0u);
    EXPECT_FALSE(printed(console, QStringLiteral("超时")));
    clock_->advance(1);
    const Json posted = postedResults();
    // Released after the post has been seen, so the late text cannot have been part of it.
    released->store(true);
    // The crawl goes on without the page.
    EXPECT_EQ(posted, (Json{{"request_id", "r-3"}, {"data", Json::object()}}));
    EXPECT_TRUE(printed(console, QStringLiteral("请求 URL https://slow.example/p 超时")));
    EXPECT_TRUE(printed(console, QStringLiteral("获取 URL https://slow.example/p 详情时出错：请求超时")));
}

TEST_F(CreationPageCrawlTest, ARunWhosePageClosedReadsItsReplyToTheEndAndPostsTheCrawlForItsOwnUser)
{
    // The user leaves the page while the server still searches; the server's run
    // then asks for its pages to be read and ends with its stored creation.
    struct Case {
        const char* name;
        bool anotherUserMeanwhile;
    };
    for (const Case c : {Case{"the same user", false}, Case{"another user signed in meanwhile", true}}) {
        SCOPED_TRACE(c.name);
        // The second case ends with u2 signed in, so each round signs in u1 itself and does not
        // depend on the order of the cases.
        signIn(Json{{"uuid", "u1"}, {"token", "tok-1"}});
        // The waits and counts below expect the first request of the round, so those of the round
        // before must be gone.
        server_.clearRequests();
        const auto reply = server_.openStream("POST", kPageCreationPath);
        auto page = makePage();
        bool ended = false;
        // The lambda captures nothing: its parameters are copied into the coroutine and live as
        // long as it does, while captures would stay in the closure. `done` points to `ended`,
        // which is declared before the task and so outlives it.
        auto running = [](std::shared_ptr<CreationPageState> p, CreationRequest r, bool* done) -> QCoro::Task<> {
            co_await p->startCreation(std::move(r));
            *done = true;
        };
        QCoro::Task<> run = running(page, request(QStringLiteral("离开的页面")), &ended);
        ASSERT_TRUE(server_.waitForRequestsTo(kPageCreationPath, 1));
        // Closed before the first block is pushed, so all that follows is read by a page the user
        // has already left.
        page->close();
        // The change comes after the creation request went out as u1, so the run and the current
        // login now belong to different users.
        if (c.anotherUserMeanwhile)
            signIn(Json{{"uuid", "u2"}, {"token", "tok-2"}});

        test::ConsoleCapture console;
        reply->push(test::pageContextsBlock(Json::array({test::pageSource(7, "https://a.example/7")})) + "\n\n");
        reply->push("RequestID:\"1:req-9\"\n\n");
        if (c.anotherUserMeanwhile) {
            // With another user signed in there is no post to wait for. The log line marks the
            // point where the results were dropped, and only then does a count of 0 mean
            // something.
            ASSERT_TRUE(test::pumpUntil([&] { return printed(console, QStringLiteral("登录已变化，不再发送爬虫结果")); }));
            EXPECT_EQ(server_.requestCount(test::kPageCrawlPath), 0u);
        } else {
            const Json posted = postedResults();
            EXPECT_EQ(posted, (Json{{"request_id", "req-9"}, {"data", Json{{"7", "正文 https://a.example/7"}}}}));
            EXPECT_EQ(server_.requestsTo(test::kPageCrawlPath).front().header("Authorization"), "tok-1");
        }
        reply->push(pageTextBlock("正文") + "\n\n");
        reply->push(test::pageCallRecordBlock() + "\n\n");
        reply->push("RagCreation:" + Json{{"id", "1300"}, {"original_theme", "离开的页面"}}.dump() + "\n\n");
        reply->close();
        ASSERT_TRUE(test::pumpUntil([&] { return ended; }));
        // Read to its last block, the connection never cut.
        EXPECT_EQ(reply->sentCount(), 5u);
        EXPECT_FALSE(reply->writeFailed());
        // The call record is the fourth block, so its presence shows that the closed page went on
        // handling blocks after the crawl had started.
        EXPECT_TRUE(page->callRecord().hasValue()) << "the blocks after the sources were read";
        EXPECT_TRUE(toasts_->errors.isEmpty());
        // Removes this round's stream, which is used up, so the next round opens its own.
        server_.forget("POST", kPageCreationPath);
    }
}

TEST_F(CreationPageCrawlTest, AFailedPostOfTheResultsIsLogged)
{
    giveSources(Json::array({test::pageSource(1, "https://a.example/")}));
    // Dropping the token after the sources were given leaves the crawl itself as the step that
    // fails.
    signIn(Json{{"uuid", "u1"}});
    test::ConsoleCapture console;
    page_->handleCreationLine(QStringLiteral("RequestID:\"1:r-4\""));
    ASSERT_TRUE(test::pumpUntil([&] { return printed(console, QStringLiteral("发送爬虫结果失败：")); }));
    // The reader was not asked either, so the run failed before its first page and not just at the
    // post.
    EXPECT_TRUE(readPages().isEmpty());
    EXPECT_EQ(server_.requestCount(test::kPageCrawlPath), 0u);
}

} // namespace
} // namespace mofan
