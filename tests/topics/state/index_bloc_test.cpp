// IndexBloc against the loopback server: the hot data, the pages of one
// source, and the collections with saving and deleting.
#include "topics/state/index_bloc.h"

#include "topics/topics_test_env.h"

#include "support/reply_gate.h"

#include <atomic>
#include <future>

using namespace mofan;
using namespace mofan::test;

namespace {

// Runs IndexBloc against a loopback server and checks the state it ends in, the requests it sent
// and the toasts it raised. A test scripts the replies first, since a request may leave as soon as
// its event is added, then adds events. The fixture's add waits after each event until the
// handlers are done; tests of overlapping work add to the bloc directly and hold a reply on the
// server, so that they decide which answer comes first. That wait counts the owners of the bloc,
// so a test must not keep another shared_ptr to it.
class IndexBlocTest : public TopicsTestEnv {
protected:
    void SetUp() override
    {
        TopicsTestEnv::SetUp();
        bloc_ = std::make_shared<IndexBloc>(toasts_);
        sub_ = bloc_->listen([this](const IndexState& s) { seen_.push_back(s); });
    }

    // A running handler keeps the bloc alive: back to our one owner, every
    // handler has finished.
    void settle() { ASSERT_TRUE(pumpUntil([&] { return bloc_.use_count() == 1; })); }
    // Adds one event and waits for it. An ASSERT in a helper ends only that helper, so after a
    // timeout the test is marked failed but carries on with its next line.
    void add(IndexEvent event)
    {
        bloc_->add(std::move(event));
        settle();
    }

    QStringList summaryNames() const
    {
        QStringList names;
        if (const auto& data = bloc_->state().hotData)
            for (const HotSourceSummary& s : sourceSummaries(*data))
                names << s.name;
        return names;
    }
    QStringList collectionIds() const
    {
        QStringList ids;
        for (const auto& item : bloc_->state().collections)
            ids << item->id;
        return ids;
    }
    // The Ref may be empty for a source without an entry yet, so a wait has to test it before
    // reading its fields.
    Ref<HotPageEntry> entry(const QString& key) const { return bloc_->state().paginationData.value(key); }

    std::shared_ptr<IndexBloc> bloc_;
    Subscription sub_;
    std::vector<IndexState> seen_;
};

Json twoSources()
{
    return Json{{"36kr", hotSourceJson("36kr", hotItems("36kr", 2))},
                {"toutiao", hotSourceJson("toutiao", hotItems("toutiao", 3))}};
}

} // namespace

TEST_F(IndexBlocTest, InitLoadsTheHotDataThenTheFirstPageOfCollections)
{
    replyHotData(twoSources());
    replyCollections(collectionPage({collectionJson("1", "甲"), collectionJson("2", "乙")}, 3));
    add(IndexEventInit{});

    const auto requests = server_.requests();
    ASSERT_EQ(requests.size(), 2u);
    // target includes the query and path does not, so comparing target with the bare path shows
    // that no parameter was sent.
    EXPECT_EQ(requests[0].target, kHotDataPath) << "all sources: no query";
    EXPECT_EQ(requests[0].header("Authorization"), kToken);
    EXPECT_EQ(requests[1].path, kCollectionsPath);
    EXPECT_EQ(requests[1].param("page"), "0");
    EXPECT_EQ(requests[1].param("size"), "10");

    ASSERT_FALSE(seen_.empty());
    EXPECT_TRUE(seen_.front().isLoading);
    const IndexState& state = bloc_->state();
    EXPECT_FALSE(state.isLoading);
    EXPECT_FALSE(state.hasError);
    EXPECT_EQ(summaryNames(), QStringList({"toutiao", "36kr"}));
    EXPECT_EQ(collectionIds(), QStringList({"1", "2"}));
    EXPECT_TRUE(state.hasMoreCollections);
    EXPECT_EQ(state.collectionsPage, 0);
    EXPECT_FALSE(state.isLoadingCollections);
}

TEST_F(IndexBlocTest, AnUnreadableOrRefusedReplyFailsAndKeepsTheOldData)
{
    replyHotData(twoSources());
    replyCollections(collectionPage({}, 0));
    add(IndexEventInit{});
    const Ref<HotData> before = bloc_->state().hotData;
    ASSERT_TRUE(before);

    auto itemWith = [](const char* key, Json extra) {
        Json item = hotItemJson("x", "标题");
        item.update(extra);
        return Json{{key, hotSourceJson(key, {item})}};
    };
    struct Case {
        const char* name;
        Json reply;
    };
    const std::vector<Case> cases = {
        {"refused", refused("服务繁忙")},
        {"hot_value 12.5", ok(itemWith("zhihu", Json{{"hot_value", 12.5}}))},
        {"hot_value \"12\"", ok(itemWith("zhihu", Json{{"hot_value", "12"}}))},
        {"a weibo label of 3", ok(itemWith("weibo", Json{{"label", 3}}))},
        {"no data", Json{{"code", 0}, {"msg", ""}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        server_.replyJson("GET", kHotDataPath, c.reply);
        // Taken anew for each case, because the cases run one after another on the same bloc and
        // server. The + 1 below then means one reload of the collections per event, even when the
        // hot data fails.
        const std::size_t collectionLoads = server_.requestCount(kCollectionsPath);
        add(IndexEventInit{});
        EXPECT_TRUE(bloc_->state().hasError);
        EXPECT_FALSE(bloc_->state().isLoading);
        EXPECT_EQ(bloc_->state().hotData, before) << "the old data stays";
        EXPECT_EQ(server_.requestCount(kCollectionsPath), collectionLoads + 1) << "the collections reload anyway";
    }

    // A success after the failures clears the error and replaces the data, so netease alone takes
    // the place of toutiao and 36kr.
    server_.replyJson("GET", kHotDataPath, ok(itemWith("netease", Json{{"label", 3}})));
    add(IndexEventInit{});
    EXPECT_FALSE(bloc_->state().hasError) << "netease's label is not read";
    EXPECT_EQ(summaryNames(), QStringList({"netease"}));

    // No server can be reached at this address, so both loads fail. The loading flags have to fall
    // as well, or the page would seem to load for good.
    settings_->setBaseUrl(refusedBaseUrl());
    add(IndexEventInit{});
    EXPECT_TRUE(bloc_->state().hasError) << "an unreachable server fails the same way";
    EXPECT_FALSE(bloc_->state().isLoading);
    EXPECT_FALSE(bloc_->state().isLoadingCollections);
    EXPECT_TRUE(bloc_->state().hasErrorCollections);
}

TEST_F(IndexBlocTest, CollectionsArePagedUntilTheLastPage)
{
    // Each page's one entry is named after the page asked for, so the list of ids shows which
    // pages were loaded and in what order.
    server_.handle("GET", kCollectionsPath, [](const RecordedRequest& r) {
        const std::string page = r.param("page");
        return Reply::json(Json{{"code", 0},
                                {"data", collectionPage({collectionJson("p" + page, "第" + page + "页")}, 3)},
                                {"msg", ""}});
    });
    add(IndexEventLoadCollections{false});
    EXPECT_EQ(collectionIds(), QStringList({"p0"}));
    // Pages count from 0 and max_page is the last page's number, not how many there are: max_page
    // 3 allows pages 0 to 3, four requests in all.
    for (int page = 1; page <= 3; ++page) {
        SCOPED_TRACE(page);
        EXPECT_TRUE(bloc_->state().hasMoreCollections);
        add(IndexEventLoadCollections{true});
        EXPECT_EQ(server_.lastRequest().param("page"), std::to_string(page));
        EXPECT_EQ(bloc_->state().collectionsPage, page);
    }
    EXPECT_FALSE(bloc_->state().hasMoreCollections) << "page 3 of max_page 3 is the last";
    EXPECT_EQ(collectionIds(), QStringList({"p0", "p1", "p2", "p3"}));

    add(IndexEventLoadCollections{true});
    EXPECT_EQ(server_.requestCount(kCollectionsPath), 4u) << "no page beyond the last";

    add(IndexEventLoadCollections{false});
    EXPECT_EQ(collectionIds(), QStringList({"p0"})) << "a fresh first page replaces the list";
    EXPECT_EQ(bloc_->state().collectionsPage, 0);
    EXPECT_TRUE(bloc_->state().hasMoreCollections);

    // A failed further page changes nothing but the error: the list, the page number and
    // hasMoreCollections stay, so page 1 can be asked for again.
    server_.replyJson("GET", kCollectionsPath, ok(Json{{"items", Json::array()}}));
    add(IndexEventLoadCollections{true});
    EXPECT_TRUE(bloc_->state().hasErrorCollections) << "max_page is required";
    EXPECT_EQ(collectionIds(), QStringList({"p0"}));
    EXPECT_EQ(bloc_->state().collectionsPage, 0);
    EXPECT_TRUE(bloc_->state().hasMoreCollections);
}

TEST_F(IndexBlocTest, ALoadOfCollectionsIsDroppedWhileAnotherRuns)
{
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    // Holds the first load open until the test releases it. The handler has to run off the test's
    // thread, or the wait would block the code that ends it.
    server_.handle("GET", kCollectionsPath, [released](const RecordedRequest&) {
        released.wait();
        return Reply::json(Json{{"code", 0}, {"data", collectionPage({collectionJson("1", "甲")}, 5)}, {"msg", ""}});
    });
    bloc_->add(IndexEventLoadCollections{false});
    ASSERT_TRUE(server_.waitForRequestsTo(kCollectionsPath, 1));
    EXPECT_TRUE(bloc_->state().isLoadingCollections);
    // Both kinds of load are added while the first is held. They are dropped and not queued, so
    // the count is still 1 after the release.
    bloc_->add(IndexEventLoadCollections{true});
    bloc_->add(IndexEventLoadCollections{false});
    release.set_value();
    settle();
    EXPECT_EQ(server_.requestCount(kCollectionsPath), 1u);
    EXPECT_EQ(collectionIds(), QStringList({"1"}));
}

TEST_F(IndexBlocTest, PagesOfTwoSourcesLoadSideBySide)
{
    // The first request waits until the second has arrived, so both are in flight together.
    auto arrived = std::make_shared<std::atomic<int>>(0);
    server_.handle("GET", kHotDataPath, [arrived](const RecordedRequest& r) {
        const int order = ++*arrived;
        // The first request polls for at most 500 * 2 ms = 1 second and then answers anyway, so a
        // second request that never comes cannot hang the test.
        for (int i = 0; order == 1 && *arrived < 2 && i < 500; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        const std::string key = r.param("platform");
        return Reply::json(Json{{"code", 0},
                                {"data", Json{{key, hotSourceJson(key, hotItems(key, 2, key), 1, 4)}}},
                                {"msg", ""}});
    });
    bloc_->add(IndexEventFetchPage{QStringLiteral("weibo"), 1});
    bloc_->add(IndexEventFetchPage{QStringLiteral("zhihu"), 1});
    // The event loop has not been pumped since the two adds, so the entries must be marked as
    // loading inside add itself.
    EXPECT_TRUE(entry("weibo")->isLoading);
    EXPECT_TRUE(entry("zhihu")->isLoading);
    settle();

    for (const char* key : {"weibo", "zhihu"}) {
        SCOPED_TRACE(key);
        const Ref<HotPageEntry> e = entry(QString::fromLatin1(key));
        ASSERT_TRUE(e && e->data);
        EXPECT_FALSE(e->isLoading);
        EXPECT_EQ(e->data.value().name, key);
        EXPECT_EQ(e->data.value().page, 1);
        EXPECT_EQ(e->data.value().maxPage, 4);
    }
    for (const RecordedRequest& r : server_.requestsTo(kHotDataPath)) {
        EXPECT_EQ(r.param("page"), "1");
        EXPECT_EQ(r.param("size"), "50");
    }
}

TEST_F(IndexBlocTest, APageReplyPrefersTheRequestedSourceElseTheFirst)
{
    auto page = [](std::vector<std::string> keys) {
        Json data = Json::object();
        for (const std::string& key : keys)
            data[key] = hotSourceJson(key, hotItems(key, 1));
        return data;
    };
    replyHotData(page({"toutiao", "weibo"}));
    add(IndexEventFetchPage{QStringLiteral("weibo"), 0});
    EXPECT_EQ(entry("weibo")->data.value().name, "weibo");

    // The reply has only toutiao, yet the result is stored under weibo, the key that was asked
    // for.
    replyHotData(page({"toutiao"}));
    add(IndexEventFetchPage{QStringLiteral("weibo"), 0});
    EXPECT_EQ(entry("weibo")->data.value().name, "toutiao") << "a reply without the source: its first one";
    const Ref<HotPageEntry> shown = entry("weibo");

    // A page that fails keeps the page shown and marks the entry.
    for (const Json& failing : {ok(Json::object()), refused("不可用")}) {
        SCOPED_TRACE(failing.dump());
        // The two failures differ: one reply is accepted but holds no source to take, the other is
        // refused by the server. Both must leave the old data in the entry.
        server_.replyJson("GET", kHotDataPath, failing);
        add(IndexEventFetchPage{QStringLiteral("weibo"), 1});
        EXPECT_TRUE(entry("weibo")->hasError);
        EXPECT_FALSE(entry("weibo")->isLoading);
        EXPECT_EQ(entry("weibo")->data, shown->data);
    }

    // Reloading the hot data leaves the pages alone.
    const Ref<HotPageEntry> before = entry("weibo");
    replyHotData(page({"zhihu"}));
    replyCollections(collectionPage({}, 0));
    add(IndexEventInit{});
    // This includes the error mark from the loop above: a reload of the hot data does not clear
    // it.
    EXPECT_EQ(entry("weibo"), before);
}

TEST_F(IndexBlocTest, ASavedItemReloadsTheFirstPageOfCollections)
{
    replyCollections(collectionPage({collectionJson("1", "甲")}, 2));
    add(IndexEventLoadCollections{false});
    // Brings the list to page 1, so that the return to page 0 after the save can be seen.
    add(IndexEventLoadCollections{true});
    ASSERT_EQ(bloc_->state().collectionsPage, 1);

    server_.replyJson("POST", kCreateCollectionPath, ok(Json::object()));
    // Scripted before the event because add() returns only after the reload as well. Entry 9
    // appears only if the list was really loaded again.
    replyCollections(collectionPage({collectionJson("9", "新"), collectionJson("1", "甲")}, 2));
    add(IndexEventAddCollection{QStringLiteral("zhihu"), QStringLiteral("h-1"), QStringLiteral("标题"),
                                QStringLiteral("https://img.example.com/c.png"), QStringLiteral("https://z.example.com/1"),
                                321});
    const Json body = server_.requestsTo(kCreateCollectionPath).back().json();
    EXPECT_EQ(body, (Json{{"platform", "zhihu"},
                          {"hot_item_id", "h-1"},
                          {"title", "标题"},
                          {"cover", "https://img.example.com/c.png"},
                          {"url", "https://z.example.com/1"},
                          {"hot_value", 321}}));
    EXPECT_EQ(server_.lastRequest().param("page"), "0");
    EXPECT_EQ(collectionIds(), QStringList({"9", "1"}));
    EXPECT_EQ(bloc_->state().collectionsPage, 0);
    EXPECT_EQ(toasts_->successes, QStringList({"收藏成功"}));

    const std::size_t loads = server_.requestCount(kCollectionsPath);
    server_.replyJson("POST", kCreateCollectionPath, refused("重复收藏"));
    add(IndexEventAddCollection{});
    EXPECT_EQ(toasts_->errors, QStringList({"收藏失败"}));
    EXPECT_EQ(server_.requestCount(kCollectionsPath), loads) << "no reload after a failed save";
    settings_->setBaseUrl(refusedBaseUrl());
    add(IndexEventAddCollection{});
    EXPECT_EQ(toasts_->errors, QStringList({"收藏失败", "收藏失败"}));
}

TEST_F(IndexBlocTest, DeletingRemovesTheEntryWithoutAReload)
{
    replyCollections(collectionPage({collectionJson("1", "甲"), collectionJson("2", "乙"), collectionJson("3", "丙")}, 0));
    add(IndexEventLoadCollections{false});
    server_.replyJson("POST", kDeleteCollectionPath, ok(Json::object()));
    add(IndexEventDeleteCollection{QStringLiteral("2")});
    EXPECT_EQ(server_.requestsTo(kDeleteCollectionPath).back().json(), (Json{{"id", "2"}}));
    EXPECT_EQ(collectionIds(), QStringList({"1", "3"}));
    // Still only the load at the start: the entry was taken out of the list on the client.
    EXPECT_EQ(server_.requestCount(kCollectionsPath), 1u);
    EXPECT_EQ(toasts_->successes, QStringList({"删除成功"}));

    // Entry 42 is not in the list. The server accepts the delete, so the success toast still
    // appears while the list stays the same.
    add(IndexEventDeleteCollection{QStringLiteral("42")});
    EXPECT_EQ(collectionIds(), QStringList({"1", "3"}));
    EXPECT_EQ(toasts_->successes, QStringList({"删除成功", "删除成功"}));

    // Entry 1 is in the list but stays, so removal depends on the server's consent.
    server_.replyJson("POST", kDeleteCollectionPath, refused("不存在"));
    add(IndexEventDeleteCollection{QStringLiteral("1")});
    EXPECT_EQ(collectionIds(), QStringList({"1", "3"}));
    EXPECT_EQ(toasts_->errors, QStringList({"删除失败"}));
}

TEST_F(IndexBlocTest, AnEarlierLoadOfTheHotDataAnsweredLateChangesNothing)
{
    // The first load (the start) is held; a pull to refresh asks again.
    auto gate = std::make_shared<ReplyGate>();
    auto arrived = std::make_shared<std::atomic<int>>(0);
    server_.handle("GET", kHotDataPath, [gate, arrived](const RecordedRequest&) {
        // The order of arrival picks the answer: the held first load brings 36kr and the second
        // brings toutiao, so the name on show tells which reply won.
        const bool first = ++*arrived == 1;
        if (first)
            gate->wait();
        const std::string key = first ? "36kr" : "toutiao";
        return Reply::json(Json{{"code", 0}, {"data", Json{{key, hotSourceJson(key, hotItems(key, 1))}}}, {"msg", ""}});
    });
    replyCollections(collectionPage({}, 0));
    bloc_->add(IndexEventInit{});
    ASSERT_TRUE(server_.waitForRequestsTo(kHotDataPath, 1));
    bloc_->add(IndexEventInit{});
    // settle() cannot be used yet, as the held handler still owns the bloc. Waiting on the state
    // also proves that the second load ends isLoading while the first is still open.
    ASSERT_TRUE(pumpUntil([&] { return summaryNames() == QStringList({"toutiao"}) && !bloc_->state().isLoading; }));
    gate->open();
    settle();
    EXPECT_EQ(summaryNames(), QStringList({"toutiao"}));
    EXPECT_FALSE(bloc_->state().isLoading);
    EXPECT_FALSE(bloc_->state().hasError);
}

TEST_F(IndexBlocTest, AListPageReopenedWhileAnotherPageLoadsShowsItsOwnPage)
{
    // Page 1 of weibo is held; the user goes back and opens the list again,
    // which asks for page 0.
    auto gate = std::make_shared<ReplyGate>();
    server_.handle("GET", kHotDataPath, [gate](const RecordedRequest& r) {
        const std::int64_t page = r.param("page") == "1" ? 1 : 0;
        if (page == 1)
            gate->wait();
        return Reply::json(
            Json{{"code", 0}, {"data", Json{{"weibo", hotSourceJson("weibo", hotItems("weibo", 2), page, 4)}}}, {"msg", ""}});
    });
    bloc_->add(IndexEventFetchPage{QStringLiteral("weibo"), 1});
    ASSERT_TRUE(server_.waitForRequestsTo(kHotDataPath, 1));
    bloc_->add(IndexEventFetchPage{QStringLiteral("weibo"), 0});
    ASSERT_TRUE(pumpUntil([&] { return entry("weibo") && !entry("weibo")->isLoading; }));
    ASSERT_EQ(entry("weibo")->data.value().page, 0);
    // Page 1 now arrives for an entry that shows page 0. It answers the older request, so the
    // entry keeps page 0 and is marked neither loading nor failed.
    gate->open();
    settle();
    EXPECT_EQ(entry("weibo")->data.value().page, 0);
    EXPECT_FALSE(entry("weibo")->isLoading);
    EXPECT_FALSE(entry("weibo")->hasError);
}

TEST_F(IndexBlocTest, AWriteWhileAPageOfCollectionsLoadsIsNotUndoneByThatPage)
{
    struct Case {
        const char* name;
        bool loadMore;        // the page held is a further page
        bool save;            // else the write deletes "2"
        QStringList expected; // the list in the end
        std::int64_t page;    // collectionsPage in the end
    };
    const std::vector<Case> cases = {
        {"a save reloads the first page", false, true, {"9", "1", "2"}, 0},
        {"a save during a further page reloads the first page", true, true, {"9", "1", "2"}, 0},
        {"a delete keeps the entry out", false, false, {"1"}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh bloc for each case. The listener from SetUp stays with the first one, so seen_
        // gets nothing from these runs.
        bloc_ = std::make_shared<IndexBloc>(toasts_);
        // The wait for a toast below would end at once on one left from the case before.
        toasts_->successes.clear();
        replyCollections(collectionPage({collectionJson("1", "甲"), collectionJson("2", "乙")}, 3));
        if (c.loadMore)
            add(IndexEventLoadCollections{false});
        // Drops the preparing load from the record, so the two loads counted at the end are the
        // held one and its repeat.
        server_.clearRequests();

        // The server has answered the held page before the write reaches it.
        auto gate = std::make_shared<ReplyGate>();
        auto written = std::make_shared<std::atomic<bool>>(false);
        server_.handle("GET", kCollectionsPath, [gate, written, save = c.save](const RecordedRequest&) {
            // Has to be read before the wait: the write sets the flag while this request is held,
            // so reading it afterwards would give the new list and not the outdated one.
            const bool late = !*written;
            if (late)
                gate->wait();
            std::vector<Json> items;
            if (save && !late)
                items.push_back(collectionJson("9", "新"));
            items.push_back(collectionJson("1", "甲"));
            // Entry 2 is in the held answer and in the list after a save, but gone after a delete.
            // The held answer is therefore the outdated one in each case.
            if (late || save)
                items.push_back(collectionJson("2", "乙"));
            return Reply::json(Json{{"code", 0}, {"data", collectionPage(items, 3)}, {"msg", ""}});
        });
        const std::string writePath = c.save ? kCreateCollectionPath : kDeleteCollectionPath;
        server_.handle("POST", writePath, [written](const RecordedRequest&) {
            *written = true;
            return Reply::json(Json{{"code", 0}, {"data", Json::object()}, {"msg", ""}});
        });
        bloc_->add(IndexEventLoadCollections{c.loadMore});
        // The page has to be on the server before the write is added, or there would be nothing
        // outdated to hold.
        ASSERT_TRUE(server_.waitForRequestsTo(kCollectionsPath, 1));
        if (c.save)
            bloc_->add(IndexEventAddCollection{QStringLiteral("zhihu"), QStringLiteral("h-9"), QStringLiteral("新"),
                                               QString(), QString(), 1});
        else
            bloc_->add(IndexEventDeleteCollection{QStringLiteral("2")});
        // The toast shows that the write is done. Opening the gate only now makes the held page
        // arrive after it.
        ASSERT_TRUE(pumpUntil([&] { return !toasts_->successes.isEmpty(); }));
        gate->open();
        settle();
        EXPECT_EQ(collectionIds(), c.expected);
        EXPECT_EQ(bloc_->state().collectionsPage, c.page);
        EXPECT_FALSE(bloc_->state().isLoadingCollections);
        EXPECT_FALSE(bloc_->state().hasErrorCollections);
        const auto loads = server_.requestsTo(kCollectionsPath);
        ASSERT_EQ(loads.size(), 2u) << "the held page is asked for again";
        // In the second case the held request was for page 1, yet the repeat asks for page 0,
        // because a save starts the list afresh.
        EXPECT_EQ(loads.back().param("page"), c.save || !c.loadMore ? "0" : "1");
    }
}
