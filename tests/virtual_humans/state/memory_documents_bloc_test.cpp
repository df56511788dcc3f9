// One virtual human's memory documents against the loopback server: paging,
// segments, deletes, and loads that overlap.
#include "virtual_humans/state/memory_documents_bloc.h"

#include "virtual_humans/virtual_humans_test_env.h"

#include "support/reply_gate.h"

#include <atomic>
#include <future>
#include <mutex>

using namespace mofan;
using namespace mofan::test;

namespace {

// Drives a MemoryDocumentsBloc with events and checks its state, the requests the server saw and
// the deletion outcomes it announced. Simple tests go through add(), which waits until every
// handler has finished. Tests of overlapping loads call bloc_->add() directly and use PagedServer
// or ReplyGate to choose which answer lands first. Those tests wait for a request to arrive before
// they change the next reply, since the order of these steps decides what is being tested.
Json document(const std::string& id)
{
    return Json{{"id", id}, {"name", id + ".txt"}, {"word_count", 10}, {"enabled", true}};
}

// Builds a list reply in the server's envelope. The total is always 99, so a test that sees paging
// stop knows that has_more stopped it and not the count.
Json page(std::vector<std::string> ids, Json hasMore = true)
{
    Json docs = Json::array();
    for (const auto& id : ids)
        docs.push_back(document(id));
    Json data{{"data", docs}, {"limit", 20}, {"total", 99}};
    // Null leaves the key out altogether, which is a different input from has_more being false.
    if (!hasMore.is_null())
        data["has_more"] = hasMore;
    return Json{{"code", 0}, {"data", data}, {"msg", ""}};
}

class MemoryDocumentsBlocTest : public VirtualHumansTestEnv {
protected:
    // Makes a fresh bloc for vh-1 and returns once its first page has landed, so each test starts
    // with one list request already counted. It may be called again within a test, as the loop
    // over reload cases does.
    void start(Json firstPage)
    {
        server_.replyJson("GET", kMemoryDocumentsPath, firstPage);
        bloc_ = std::make_shared<MemoryDocumentsBloc>("vh-1");
        deletions_ = bloc_->listenDeletions([this](const MemoryDeletion& d) { told_.push_back(d); });
        add(MemoryEventInitialLoad{"vh-1"});
    }

    // A running handler keeps the bloc alive: back to our one owner, every
    // handler has finished.
    void settle() { ASSERT_TRUE(pumpUntil([&] { return bloc_.use_count() == 1; })); }

    // Sends one event and waits for its handler to end. Two calls in a row can't overlap, so tests
    // of overlapping loads use bloc_->add() instead.
    void add(MemoryEvent event)
    {
        bloc_->add(std::move(event));
        settle();
    }

    // The ids in list order, joined by spaces, so one comparison covers content, order and
    // repeats.
    QString listing() const
    {
        QStringList ids;
        for (const MemoryDocument& d : bloc_->state().documents)
            ids << d.id;
        return ids.join(' ');
    }

    // The page number of each list request since the last clearRequests(), in order, including
    // requests that failed.
    std::vector<std::string> pagesAsked() const
    {
        std::vector<std::string> pages;
        for (const RecordedRequest& r : server_.requestsTo(kMemoryDocumentsPath))
            pages.push_back(r.param("page"));
        return pages;
    }

    // This must stay the only lasting owner: settle() waits for a use count of 1, so a second
    // shared_ptr kept by a test would make it time out.
    std::shared_ptr<MemoryDocumentsBloc> bloc_;
    Subscription deletions_;
    // Each deletion outcome in the order announced, accepted or not.
    std::vector<MemoryDeletion> told_;
};

// Replies to the document list per page number; a page can be held back
// until the test lets it go.
class PagedServer {
public:
    void reply(const std::string& page, Json body)
    {
        std::lock_guard lock(mutex_);
        replies_[page] = std::move(body);
    }
    // Holds the next request for this page and returns the function that lets it go. Call that
    // function at most once, as setting a promise twice throws. If it is destroyed uncalled, the
    // broken promise also ends the wait, so a test that stops early does not leave the server's
    // thread blocked.
    std::function<void()> holdBack(const std::string& page)
    {
        auto gate = std::make_shared<std::promise<void>>();
        {
            std::lock_guard lock(mutex_);
            gates_[page] = gate->get_future().share();
        }
        return [gate] { gate->set_value(); };
    }
    // Picks the gate and the body when the request arrives, then waits. A reply() made during the
    // wait therefore changes later requests only, which is how a test gets an old answer delivered
    // late.
    Reply answer(const RecordedRequest& request)
    {
        std::shared_future<void> gate;
        Json body;
        {
            std::lock_guard lock(mutex_);
            const std::string page = request.param("page");
            if (auto it = gates_.find(page); it != gates_.end()) {
                gate = it->second;
                // A gate holds one request. Removing it lets a second request for the same page
                // through while the first still waits.
                gates_.erase(it);
            }
            body = replies_[page];
        }
        // The wait is outside the lock; inside it, the held request would block every other answer
        // and the test's own calls to reply() and holdBack().
        if (gate.valid())
            gate.wait();
        return Reply::json(body);
    }

private:
    std::mutex mutex_;
    std::map<std::string, Json> replies_;
    std::map<std::string, std::shared_future<void>> gates_;
};

} // namespace

TEST_F(MemoryDocumentsBlocTest, PagesAskForTheBlocsPersonaAndStopWithoutHasMore)
{
    start(page({"d1", "d2"}));
    RecordedRequest first = server_.lastRequest();
    EXPECT_EQ(first.param("virtual_human_id"), "vh-1");
    EXPECT_EQ(first.param("page"), "1");
    EXPECT_EQ(first.param("limit"), "20");
    EXPECT_EQ(first.header("Authorization"), kToken);
    EXPECT_EQ(listing(), "d1 d2");
    EXPECT_TRUE(bloc_->state().hasMore);

    // The reply has no has_more, and the event names another persona, so one load checks both the
    // ignored id and the end of paging.
    server_.replyJson("GET", kMemoryDocumentsPath, page({"d3"}, nullptr));
    add(MemoryEventInitialLoad{"someone-else"});
    EXPECT_EQ(server_.lastRequest().param("virtual_human_id"), "vh-1") << "the bloc's own persona, always";
    EXPECT_EQ(listing(), "d3") << "page 1 replaces the list";

    server_.clearRequests();
    server_.replyJson("GET", kMemoryDocumentsPath, page({"d1", "d2"}));
    // The refresh loads page 1 and the next event page 2. Both get d1 d2 because the reply is the
    // same for every page, hence the repeated ids expected below.
    add(MemoryEventRefresh{});
    add(MemoryEventFetchNextPage{});
    server_.replyJson("GET", kMemoryDocumentsPath, page({"d4"}, nullptr));
    add(MemoryEventFetchNextPage{});
    EXPECT_EQ(listing(), "d1 d2 d1 d2 d4") << "pages are appended as the server gives them";
    EXPECT_EQ(bloc_->state().currentPage, 3);
    EXPECT_FALSE(bloc_->state().hasMore) << "a page without has_more is the last";
    // Asks for nothing, since page 3 ended the paging; the list of pages asked stays at 1, 2, 3.
    add(MemoryEventFetchNextPage{});
    EXPECT_EQ(pagesAsked(), (std::vector<std::string>{"1", "2", "3"}));
}

TEST_F(MemoryDocumentsBlocTest, AFailedNextPageIsAskedForAgainAndKeepsTheList)
{
    start(page({"d1"}));
    // The refusal arrives inside a reply the server did send, as a code other than 0.
    server_.replyJson("GET", kMemoryDocumentsPath, Json{{"code", 500}, {"data", nullptr}, {"msg", "busy"}});
    add(MemoryEventFetchNextPage{});
    EXPECT_EQ(listing(), "d1");
    EXPECT_TRUE(bloc_->state().hasError);
    EXPECT_FALSE(bloc_->state().isLoadingMore);
    // The page number moves on only with a successful load, so the retry asks for page 2 again and
    // the requests read 1, 2, 2.
    EXPECT_EQ(bloc_->state().currentPage, 1);

    server_.replyJson("GET", kMemoryDocumentsPath, page({"d2"}, false));
    add(MemoryEventFetchNextPage{});
    EXPECT_EQ(pagesAsked(), (std::vector<std::string>{"1", "2", "2"}));
    EXPECT_EQ(listing(), "d1 d2");
    EXPECT_EQ(bloc_->state().currentPage, 2);
}

TEST_F(MemoryDocumentsBlocTest, ADocumentOfTheWrongKindFailsThePageAndKeepsTheList)
{
    start(page({"d1", "d2"}));
    Json bad = page({"d7"});
    // The text "true" in place of a boolean makes the reader throw. The bloc has to turn that into
    // an error state that names the key and still clear isLoading.
    bad["data"]["data"][0]["enabled"] = "true";
    server_.replyJson("GET", kMemoryDocumentsPath, bad);
    add(MemoryEventRefresh{});
    EXPECT_EQ(listing(), "d1 d2");
    EXPECT_TRUE(bloc_->state().hasError);
    EXPECT_FALSE(bloc_->state().isLoading);
    EXPECT_TRUE(bloc_->state().errorMessage.valueOr(QString()).contains("enabled"));

    // Signing out makes the refresh fail with its own message, and the list shown before stays.
    signOut();
    add(MemoryEventRefresh{});
    EXPECT_EQ(bloc_->state().errorMessage, Nullable<QString>(QStringLiteral("Exception: 用户未登录")));
    EXPECT_EQ(listing(), "d1 d2");
}

TEST_F(MemoryDocumentsBlocTest, SegmentsAreFetchedPerDocumentReplacedAndKeptOverReloads)
{
    start(page({"d1"}));
    server_.replyJson("GET", kMemorySegmentsPath, ok(Json::parse(R"({"data":[{"id":"s1","content":"一"}]})")));
    add(MemoryEventFetchSegments{"d1"});
    EXPECT_EQ(server_.lastRequest().param("document_id"), "d1");
    EXPECT_EQ(server_.lastRequest().param("virtual_human_id"), "vh-1");
    ASSERT_TRUE(bloc_->state().docSegments.contains("d1"));

    // The second fetch brings s2 and s3 without s1, so a merge would leave three segments and a
    // replacement leaves two.
    server_.replyJson("GET", kMemorySegmentsPath, ok(Json::parse(R"({"data":[{"id":"s2","content":"二"},{"id":"s3"}]})")));
    add(MemoryEventFetchSegments{"d1"});
    EXPECT_EQ(bloc_->state().docSegments.value("d1"),
              (QList<MemorySegment>{MemorySegment{"s2", "二"}, MemorySegment{"s3", ""}}));

    add(MemoryEventRefresh{});
    EXPECT_EQ(bloc_->state().docSegments.value("d1").size(), 2) << "a reload keeps what was fetched";

    // A refused fetch sets the error but must not clear the segments already held for d1.
    server_.replyJson("GET", kMemorySegmentsPath, Json{{"code", 1}, {"data", nullptr}, {"msg", "x"}});
    add(MemoryEventFetchSegments{"d1"});
    EXPECT_TRUE(bloc_->state().hasError);
    EXPECT_EQ(bloc_->state().docSegments.value("d1").size(), 2);
}

TEST_F(MemoryDocumentsBlocTest, ADocumentLeavesOnlyWhenTheServerAcceptsItsDeletion)
{
    start(page({"d1", "d2"}));
    // A refusal leaves d1 listed and is reported twice: in the state's error and as a
    // MemoryDeletion with accepted false and the same message.
    server_.replyJson("POST", kDeleteMemoryDocumentPath, refused("文档正在索引"));
    add(MemoryEventDeleteDocument{"d1"});
    EXPECT_EQ(server_.lastRequest().json(), (Json{{"document_id", "d1"}, {"virtual_human_id", "vh-1"}}));
    EXPECT_EQ(listing(), "d1 d2");
    EXPECT_TRUE(bloc_->state().hasError);
    EXPECT_EQ(bloc_->state().errorMessage, Nullable<QString>(QStringLiteral("Exception: 文档正在索引")));
    ASSERT_EQ(told_.size(), 1u);
    EXPECT_EQ(told_[0], (MemoryDeletion{"d1", false, QStringLiteral("Exception: 文档正在索引")}));

    server_.replyJson("POST", kDeleteMemoryDocumentPath, ok(nullptr));
    add(MemoryEventDeleteDocument{"d1"});
    EXPECT_EQ(listing(), "d2");
    // The list doesn't decide what may be deleted. The id goes to the server, is accepted and
    // announced as the third outcome, and the list stays as it was.
    add(MemoryEventDeleteDocument{"gone"});
    EXPECT_EQ(server_.requestCount(kDeleteMemoryDocumentPath), 3u) << "an id not listed is still sent";
    EXPECT_EQ(listing(), "d2");
    ASSERT_EQ(told_.size(), 3u);
    EXPECT_EQ(told_[1], (MemoryDeletion{"d1", true, {}}));

    // Points the app at an address that refuses connections, so this delete fails before any
    // reply. It is still announced, as the fourth outcome.
    settings_->setBaseUrl(refusedBaseUrl());
    add(MemoryEventDeleteDocument{"d2"});
    EXPECT_EQ(listing(), "d2") << "a delete that never reached the server removes nothing";
    ASSERT_EQ(told_.size(), 4u);
    EXPECT_FALSE(told_[3].accepted);
}

TEST_F(MemoryDocumentsBlocTest, ARenameGoesUnderTheResourceOrTheDocumentAndReloadsOnlyOnceAccepted)
{
    start(page({"d1"}));
    Json withResource = document("d1");
    // A resource must carry its full set of keys, or memoryDocumentFromJson() would throw before
    // the rename is tried.
    withResource["resource"] = Json{{"id", "r-1"},          {"uuid", "u-1"},   {"file_name", "a.pdf"},
                                    {"file_size", 1},       {"file_type", "pdf"}, {"oss_key", "k"},
                                    {"is_deleted", false},  {"created_at", ""}, {"updated_at", ""}};
    const struct {
        const char* name;
        Json document;
        Json reply; // null: the server is not reached
        std::string sentId;
        // Empty means the rename is expected to succeed. In the unreachable case only its presence
        // has meaning, because that branch checks just the start of the message.
        std::optional<QString> failure;
    } cases[] = {
        {"under the resource", withResource, ok(nullptr), "r-1", std::nullopt},
        {"under the document", document("d1"), ok(nullptr), "d1", std::nullopt},
        {"refused", document("d1"), refused("名称重复"), "d1", QStringLiteral("修改失败: 名称重复")},
        {"unreachable", document("d1"), nullptr, "", QString()},
    };
    for (const auto& c : cases) {
        server_.clearRequests();
        if (c.reply.is_null())
            settings_->setBaseUrl(refusedBaseUrl());
        else
            server_.replyJson("POST", "/api/v1/edit-resource", c.reply);
        // The result is empty on success and otherwise the text to show, so the caller learns the
        // outcome directly and not through the bloc's state.
        const std::optional<QString> failure =
            runTask(bloc_->renameDocument(memoryDocumentFromJson(c.document), QStringLiteral("新名字.pdf")));
        // Waits for a reload the rename may have started, so that the request counts below are
        // final.
        settle();
        // Undoes the unreachable address, so a case added after that one still reaches the server.
        settings_->setBaseUrl(server_.baseUrl());
        if (c.reply.is_null()) {
            ASSERT_TRUE(failure.has_value()) << c.name;
            EXPECT_TRUE(failure->startsWith(QStringLiteral("修改失败: "))) << c.name;
            EXPECT_EQ(server_.requestCount(), 0u) << c.name;
            continue;
        }
        EXPECT_EQ(failure, c.failure) << c.name;
        // The id sent is the resource's r-1 when the document has a cloud file, and the document's
        // own d1 when it has none.
        EXPECT_EQ(server_.requestsTo("/api/v1/edit-resource").at(0).json(),
                  (Json{{"id", c.sentId}, {"file_name", "新名字.pdf"}}))
            << c.name;
        // An accepted rename leads to one list request and a refused one to none; start()'s
        // request was cleared at the top of the loop.
        EXPECT_EQ(server_.requestCount(kMemoryDocumentsPath), c.failure ? 0u : 1u) << c.name << ": the reload";
    }
}

TEST_F(MemoryDocumentsBlocTest, APageAskedForBeforeAReloadIsDropped)
{
    start(page({"d1", "d2"}));
    // Shared with the server's thread, which may answer after the test.
    const auto pages = std::make_shared<PagedServer>();
    server_.handle("GET", kMemoryDocumentsPath, [pages](const RecordedRequest& r) { return pages->answer(r); });
    pages->reply("1", page({"d1", "d2"}));
    pages->reply("2", page({"d3"}, false));

    const auto releasePage2 = pages->holdBack("2");
    bloc_->add(MemoryEventFetchNextPage{});
    // Counts include the request made by start(), so 2 means that page 2 is now held at the
    // server.
    ASSERT_TRUE(server_.waitForRequestsTo(kMemoryDocumentsPath, 2));
    // A second next-page event while the first is loading is ignored. The count of 3 below is
    // start(), page 2 and the refresh.
    bloc_->add(MemoryEventFetchNextPage{});
    EXPECT_TRUE(bloc_->state().isLoadingMore);
    bloc_->add(MemoryEventRefresh{});
    ASSERT_TRUE(pumpUntil([&] { return !bloc_->state().isLoading; }));
    // Page 2 now answers for a list that the refresh has already replaced. Appending it would give
    // d1 d2 d3 and move currentPage to 2.
    releasePage2();
    settle();
    EXPECT_EQ(listing(), "d1 d2") << "no page twice after a refresh";
    EXPECT_FALSE(bloc_->state().isLoadingMore);
    EXPECT_EQ(bloc_->state().currentPage, 1);
    EXPECT_TRUE(bloc_->state().hasMore);
    EXPECT_EQ(server_.requestCount(kMemoryDocumentsPath), 3u) << "one next page while one is loading";

    // A reload that answers after a later one does not undo it.
    pages->reply("1", page({"old"}));
    const auto releaseOld = pages->holdBack("1");
    bloc_->add(MemoryEventRefresh{});
    // The held request has to arrive before the reply is changed, because PagedServer fixes the
    // body on arrival. Changed sooner, the older reload might carry "new" and the test would prove
    // nothing.
    ASSERT_TRUE(server_.waitForRequestsTo(kMemoryDocumentsPath, 4));
    pages->reply("1", page({"new"}));
    bloc_->add(MemoryEventRefresh{});
    ASSERT_TRUE(server_.waitForRequestsTo(kMemoryDocumentsPath, 5));
    ASSERT_TRUE(pumpUntil([&] { return listing() == "new"; }));
    // The older reload lands last, and its "old" must not replace the newer list.
    releaseOld();
    settle();
    EXPECT_EQ(listing(), "new");
    EXPECT_FALSE(bloc_->state().isLoading);
}

TEST_F(MemoryDocumentsBlocTest, ANextPageAnsweredAroundAReloadNeitherAppendsNorLeavesAnError)
{
    // Each case sets how the next page ends, in documents or a refusal, and whether it ends before
    // or after the reload that makes it out of date.
    struct Case {
        const char* name;
        bool refused;
        bool answersWhileTheReloadIsOnItsWay; // else after it landed
    };
    const Case cases[] = {
        {"answered while the reload is on its way", false, true},
        {"refused while the reload is on its way", true, true},
        {"refused after the reload landed", true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        start(page({"d1", "d2"}));
        // Drops start()'s request, so the waits below count from 1 in every case.
        server_.clearRequests();
        const auto pages = std::make_shared<PagedServer>();
        server_.handle("GET", kMemoryDocumentsPath, [pages](const RecordedRequest& r) { return pages->answer(r); });
        pages->reply("1", page({"r1", "r2"}));
        pages->reply("2", c.refused ? Json{{"code", 500}, {"data", nullptr}, {"msg", "busy"}} : page({"d3"}, false));
        // Both gates are set before any event is sent, so neither answer can slip through early.
        const auto releaseNext = pages->holdBack("2");
        const auto releaseReload = pages->holdBack("1");
        bloc_->add(MemoryEventFetchNextPage{});
        ASSERT_TRUE(server_.waitForRequestsTo(kMemoryDocumentsPath, 1));
        bloc_->add(MemoryEventRefresh{});
        ASSERT_TRUE(server_.waitForRequestsTo(kMemoryDocumentsPath, 2));
        if (c.answersWhileTheReloadIsOnItsWay) {
            releaseNext();
            // The outdated page clears its own isLoadingMore but adds no documents and no error,
            // while isLoading stays true because the reload is still held.
            ASSERT_TRUE(pumpUntil([&] { return !bloc_->state().isLoadingMore; }));
            EXPECT_EQ(listing(), "d1 d2");
            EXPECT_FALSE(bloc_->state().hasError);
            EXPECT_TRUE(bloc_->state().isLoading);
            releaseReload();
        } else {
            releaseReload();
            ASSERT_TRUE(pumpUntil([&] { return !bloc_->state().isLoading; }));
            releaseNext();
        }
        settle();
        // All three cases end in the same state, that of the reload alone, whichever answer came
        // first.
        EXPECT_EQ(listing(), "r1 r2");
        EXPECT_EQ(bloc_->state().currentPage, 1);
        EXPECT_TRUE(bloc_->state().hasMore);
        EXPECT_FALSE(bloc_->state().hasError);
        EXPECT_FALSE(bloc_->state().isLoadingMore);
    }

    // The next page of the list shown is not asked while page 1 loads.
    const auto pages = std::make_shared<PagedServer>();
    server_.handle("GET", kMemoryDocumentsPath, [pages](const RecordedRequest& r) { return pages->answer(r); });
    pages->reply("1", page({"n1"}));
    pages->reply("2", page({"r3"}, false));
    // The bloc left by the last case is used on, showing r1 r2 with more to come, so only the
    // running reload can stop the next page.
    const auto releaseReload = pages->holdBack("1");
    bloc_->add(MemoryEventRefresh{});
    ASSERT_TRUE(bloc_->state().isLoading);
    // Ignored rather than queued: after the reload the list is just n1, and a new event is needed
    // to get page 2.
    bloc_->add(MemoryEventFetchNextPage{});
    EXPECT_FALSE(bloc_->state().isLoadingMore);
    releaseReload();
    settle();
    EXPECT_EQ(listing(), "n1");
    add(MemoryEventFetchNextPage{});
    EXPECT_EQ(listing(), "n1 r3");
    EXPECT_EQ(bloc_->state().currentPage, 2);
}

// Covers a list answer made before a deletion but delivered after it. The bloc asks for page 1
// again once the deletion is accepted and ignores the earlier answer, so d1 can't come back.
TEST_F(MemoryDocumentsBlocTest, ADeletionWhilePageOneLoadsIsNotUndoneByThatPage)
{
    start(page({"d1", "d2"}));
    auto pages = std::make_shared<PagedServer>();
    server_.handle("GET", kMemoryDocumentsPath, [pages](const RecordedRequest& r) { return pages->answer(r); });
    // The refresh after an upload is answered from before the deletion.
    pages->reply("1", page({"d1", "d2"}));
    const auto releaseOld = pages->holdBack("1");
    bloc_->add(MemoryEventRefresh{});
    ASSERT_TRUE(server_.waitForRequestsTo(kMemoryDocumentsPath, 2));
    // Set only after the held refresh has taken its d1 d2 body, so just the request that follows
    // the deletion sees d2 alone.
    pages->reply("1", page({"d2"}));
    server_.replyJson("POST", kDeleteMemoryDocumentPath, ok(nullptr));
    bloc_->add(MemoryEventDeleteDocument{"d1"});
    ASSERT_TRUE(pumpUntil([&] { return !told_.empty(); }));
    EXPECT_TRUE(told_[0].accepted);
    // The earlier request is still held here, so isLoading can turn false only through the newer
    // one.
    ASSERT_TRUE(pumpUntil([&] { return !bloc_->state().isLoading; })) << "page 1 is asked for again";
    releaseOld();
    settle();
    EXPECT_EQ(listing(), "d2");
    EXPECT_FALSE(bloc_->state().isLoading);
    // The three requests are the initial load, the held refresh and the reload that the deletion
    // caused.
    EXPECT_EQ(pagesAsked(), (std::vector<std::string>{"1", "1", "1"}));
}

TEST_F(MemoryDocumentsBlocTest, AnOlderReadOfADocumentsSegmentsChangesNothing)
{
    // The selection dialog asks again for a document still being indexed.
    start(page({"d1"}));
    auto gate = std::make_shared<ReplyGate>();
    // Counts the reads so that only the first is held. It is atomic because the handler may run on
    // the server's thread, and shared so that it lives as long as the handler.
    auto reads = std::make_shared<std::atomic<int>>(0);
    server_.handle("GET", kMemorySegmentsPath, [gate, reads](const RecordedRequest&) {
        if (++*reads == 1) {
            gate->wait();
            return Reply::json(Json::parse(R"({"code":0,"msg":"","data":{"data":[{"id":"s1","content":"一"}]}})"));
        }
        return Reply::json(
            Json::parse(R"({"code":0,"msg":"","data":{"data":[{"id":"s1","content":"一"},{"id":"s2","content":"二"}]}})"));
    });
    bloc_->add(MemoryEventFetchSegments{"d1"});
    ASSERT_TRUE(server_.waitForRequestsTo(kMemorySegmentsPath, 1));
    bloc_->add(MemoryEventFetchSegments{"d1"});
    // The second read lands first with two segments. Opening the gate then delivers the older
    // answer with one, which must not shrink the list.
    ASSERT_TRUE(pumpUntil([&] { return bloc_->state().docSegments.value("d1").size() == 2; }));
    gate->open();
    settle();
    EXPECT_EQ(bloc_->state().docSegments.value("d1").size(), 2);
}

TEST_F(MemoryDocumentsBlocTest, NothingReachesAClosedBloc)
{
    start(page({"d1"}));
    std::vector<MemoryState> seen;
    // The listener is added after the first load has settled, so any state it sees comes from the
    // deletion or from a later event.
    auto sub = bloc_->listen([&seen](const MemoryState& s) { seen.push_back(s); });
    server_.replyJson("POST", kDeleteMemoryDocumentPath, ok(nullptr));
    bloc_->add(MemoryEventDeleteDocument{"d1"});
    // Closes the bloc while the deletion is on its way. The server still gets that request, but
    // its outcome reaches neither the state listener nor told_.
    bloc_->close();
    bloc_->add(MemoryEventRefresh{});
    // The running handler still has to end after the close; waiting for it makes the empty lists
    // below final.
    settle();
    EXPECT_EQ(server_.requestCount(kDeleteMemoryDocumentPath), 1u);
    EXPECT_EQ(server_.requestCount(kMemoryDocumentsPath), 1u) << "events after closing are dropped";
    EXPECT_TRUE(seen.empty());
    EXPECT_TRUE(told_.empty());
}
