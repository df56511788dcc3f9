// The resource library against the loopback server: what each event asks
// the server, how the per-category lists are cached and paged, the
// selection, and what stays when a request fails or comes back late.
#include "files/state/user_resource_bloc.h"

#include "core/account/user_repository.h"
#include "core/cloud/image_cache_service.h"
#include "files/files_test_env.h"
#include "support/console_capture.h"

#include <QStringList>

#include <atomic>


using namespace mofan;
using mofan::test::pumpUntil;

namespace {

// Most tests send one event with add() and read the state once it is idle. Those about overlapping
// requests hold a reply behind a ReplyGate, let a later event overtake it, then open the gate and
// settle. Lists are compared as ids joined by spaces, so one string covers both content and order.
class UserResourceBlocTest : public ::testing::Test, protected mofan::test::FilesTestEnv {
protected:
    UserResourceBlocTest() { bloc_ = std::make_shared<UserResourceBloc>(std::make_shared<UserRepository>(), std::make_shared<ImageCacheService>()); }

    // A running handler keeps the bloc alive: back to our one owner, every
    // handler has finished.
    void settle() { ASSERT_TRUE(pumpUntil([&] { return bloc_.use_count() == 1; })); }

    // For events that run alone. With a reply held at a gate this would wait in vain, so
    // overlapping tests call bloc_->add themselves and settle after opening the gate.
    void add(UserResourceEvent event)
    {
        bloc_->add(std::move(event));
        settle();
    }

    // The bloc after `initial` listed these "all" resources.
    void start(const std::vector<std::string>& ids, bool hasMore = true)
    {
        // Both replies stay in force until a test replaces them, so a test that expects another
        // page has to set it first.
        server_.replyJson("POST", kList, page(ids, hasMore));
        replyProfile(100, 10);
        add(UserResourceEventInitial{});
        // Tests count requests from after this load.
        server_.clearRequests();
    }

    static QString ids(const UserResourceList& resources)
    {
        QStringList out;
        for (const UserResource& resource : resources)
            out << resource->id;
        return out.join(' ');
    }
    QString listed() const { return ids(bloc_->state().resources); }
    QString cached(const QString& category) const { return ids(bloc_->state().cache.value(category)); }
    QString selected() const
    {
        QStringList out;
        for (const UserResource& resource : bloc_->state().selectedResources)
            out << resource->id;
        return out.join(' ');
    }
    // Throws for an id that is not listed, which fails the test at once instead of going on with a
    // made-up resource.
    UserResource resource(const QString& id) const
    {
        for (const UserResource& r : bloc_->state().resources)
            if (r->id == id)
                return r;
        throw std::runtime_error("not listed");
    }
    // Nothing is filtered out, so the comparison also catches requests nobody expected.
    std::vector<std::string> paths() const
    {
        std::vector<std::string> out;
        for (const auto& request : server_.requests())
            out.push_back(request.path);
        return out;
    }

    std::shared_ptr<UserResourceBloc> bloc_;
};

} // namespace

TEST_F(UserResourceBlocTest, InitialListsTheFirstPageOfAllThenFetchesTheProfile)
{
    EXPECT_EQ(bloc_->state(), UserResourceState{}) << "a fresh bloc asks for nothing";
    EXPECT_EQ(server_.requestCount(), 0u);

    server_.replyJson("POST", kList, page({"9", "8"}, true));
    replyProfile(100, 10);
    add(UserResourceEventInitial{});

    // The profile is asked for only after the list has come.
    EXPECT_EQ(paths(), (std::vector<std::string>{kList, kGetUser}));
    // The body is compared as text, which pins down the fields and their order. A before_id of 0
    // asks for the first page.
    EXPECT_EQ(server_.requestsTo(kList).front().body, R"({"before_id":0,"file_type":"all","query":""})");
    // The same list must be both on show and stored for its category, as later switches rely on
    // the stored one.
    EXPECT_EQ(listed(), "9 8");
    EXPECT_EQ(cached("all"), "9 8");
    EXPECT_TRUE(bloc_->state().currentHasMore());
    ASSERT_TRUE(bloc_->state().userInfo);
    EXPECT_EQ(bloc_->state().userInfo->totalCapacity.valueOr(0), 100);
}

TEST_F(UserResourceBlocTest, AFailedFirstLoadLeavesTheProfileUnfetched)
{
    server_.replyJson("POST", kList, refused());
    add(UserResourceEventInitial{});
    // The refused list is the only request, so the load ended before the profile.
    EXPECT_EQ(paths(), std::vector<std::string>{kList});
    EXPECT_FALSE(bloc_->state().userInfo);

    test::ConsoleCapture console;
    // The reply reports success, but its record has nothing except an id. Reading it fails, and
    // the load must end in the log as a failure too.
    server_.replyJson("POST", kList, ok(Json{{"data", Json::array({Json{{"id", "1"}}})}}));
    add(UserResourceEventInitial{});
    EXPECT_FALSE(bloc_->state().userInfo);
    EXPECT_TRUE(console.lines().size() > 0 && console.lines().back().text.contains("初始化UserResource失败"));
}

TEST_F(UserResourceBlocTest, ACachedCategoryIsShownAgainWithoutARequest)
{
    start({"9", "8"});
    server_.replyJson("POST", kList, page({"5"}, false));
    add(UserResourceEventSwitchCategory{"image"});
    // The first visit to a category needs a request; only later visits can use the stored list.
    EXPECT_EQ(server_.requestsTo(kList).back().body, R"({"before_id":0,"file_type":"image","query":""})");
    EXPECT_EQ(listed(), "5");
    EXPECT_FALSE(bloc_->state().currentHasMore());

    // A search filters the current category only; "all" stays as loaded.
    server_.replyJson("POST", kList, page({"4"}, false));
    add(UserResourceEventSearch{"猫"});
    // A search sends its text as "file_name" where the other lists send "query".
    EXPECT_EQ(server_.lastRequest().body, R"({"before_id":0,"file_type":"image","file_name":"猫"})");
    EXPECT_EQ(bloc_->state().query, "猫");
    // Cleared so that the zero below speaks for the switch alone.
    server_.clearRequests();

    add(UserResourceEventSwitchCategory{"all"});
    EXPECT_EQ(server_.requestCount(), 0u);
    EXPECT_EQ(listed(), "9 8");
    // The paging flag is kept per category: "image" had no more pages, and going back must bring
    // the flag of "all" back as well.
    EXPECT_TRUE(bloc_->state().currentHasMore());
    EXPECT_EQ(bloc_->state().currentCategory, "all");

    // An uncached category is fetched with the search text as "query".
    server_.replyJson("POST", kList, page({}, false, "pdf"));
    add(UserResourceEventSwitchCategory{"document"});
    // The search text outlives two switches of category and goes along with the new list.
    EXPECT_EQ(server_.lastRequest().body, R"({"before_id":0,"file_type":"document","query":"猫"})");
}

TEST_F(UserResourceBlocTest, AFailedSwitchKeepsTheCategoryAndSaysWhy)
{
    start({"9"});
    server_.replyJson("POST", kList, refused());
    add(UserResourceEventSwitchCategory{"image"});
    // The category changes only when its list has arrived, so a refusal leaves the old tab and its
    // list in place.
    EXPECT_EQ(bloc_->state().currentCategory, "all");
    EXPECT_EQ(listed(), "9");
    // A stored category is shown without asking the server, so an entry left by a failure would
    // keep the real list from being fetched.
    EXPECT_FALSE(bloc_->state().cache.contains("image"));
    // The message is a fixed opening followed by the server's own "msg".
    EXPECT_EQ(bloc_->state().listFailure, "加载失败：不行");
    EXPECT_FALSE(bloc_->state().isLoading);
    EXPECT_EQ(bloc_->state().pendingCategory, "");

    // The next list asks for the tab shown, and clears the failure.
    server_.replyJson("POST", kList, page({"4"}, false));
    add(UserResourceEventSearch{"猫"});
    // The failed "image" must leave no trace in the next request.
    EXPECT_EQ(server_.lastRequest().json()["file_type"], "all");
    EXPECT_EQ(listed(), "4");
    EXPECT_EQ(bloc_->state().listFailure, "");
}

TEST_F(UserResourceBlocTest, LoadMoreAppendsThePageAfterTheLastIdAndKeepsTheSelection)
{
    start({"9", "8"});
    const UserResource first = resource("9");
    add(UserResourceEventSelectResource{first, false});

    // Built by hand because page() writes "has_more" every time, and this reply has to lack it.
    server_.replyJson("POST", kList, ok(Json{{"data", Json::array({resourceJson("7")})}}));
    add(UserResourceEventLoadMore{});
    // The cursor is the id of the last listed resource, sent as a number: after "9 8" it is 8.
    EXPECT_EQ(server_.lastRequest().body, R"({"before_id":8,"file_type":"all","query":""})");
    EXPECT_EQ(listed(), "9 8 7");
    EXPECT_EQ(cached("all"), "9 8 7");
    EXPECT_EQ(resource("9"), first) << "paging keeps the listed objects";
    EXPECT_EQ(selected(), "9");
    EXPECT_FALSE(bloc_->state().currentHasMore()) << "no \"has_more\" means no more";
    EXPECT_FALSE(bloc_->state().isLoading);
}

TEST_F(UserResourceBlocTest, LoadMoreSendsNothingWithAnEmptyListOrWhileLoading)
{
    // start() still reports that there are more pages, so it is the empty list that stops the
    // request: there is no last id to continue from.
    start({});
    add(UserResourceEventLoadMore{});
    EXPECT_EQ(server_.requestCount(), 0u);

    start({"9"});
    test::ReplyGate gate;
    const std::shared_future<void> released = gate.waiter();
    server_.handle("POST", kList, [released](const test::RecordedRequest&) {
        released.wait();
        return test::Reply::json(page({"3"}, true));
    });
    bloc_->add(UserResourceEventLoadMore{});
    // The second event only tests the guard if the first has already set the loading flag.
    ASSERT_TRUE(pumpUntil([&] { return bloc_->state().isLoading; }));
    bloc_->add(UserResourceEventLoadMore{});
    // Makes sure that the one expected request is at the server before the gate opens.
    ASSERT_TRUE(server_.waitForRequestsTo(kList, 1));
    gate.open();
    settle();
    // The second event is dropped, not queued: a queued one would have sent its own request by
    // now.
    EXPECT_EQ(server_.requestCount(kList), 1u);
    EXPECT_EQ(listed(), "9 3");
    EXPECT_FALSE(bloc_->state().isLoading);
}

TEST_F(UserResourceBlocTest, AFailedPageSaysWhyUntilItIsAskedForAgainOrANewListComes)
{
    // The last id is the one used as cursor, so the bad one has to stand at the end.
    start({"9", "x8"});
    test::ConsoleCapture console;
    add(UserResourceEventLoadMore{});
    EXPECT_EQ(server_.requestCount(), 0u) << "an id that is no number cannot be a cursor";
    EXPECT_TRUE(console.lines().back().text.contains("加载更多 UserResource 失败"));
    EXPECT_FALSE(bloc_->state().isLoading);
    EXPECT_TRUE(bloc_->state().pageFailure.startsWith("加载失败："));

    start({"9", "8"});
    EXPECT_EQ(bloc_->state().pageFailure, "") << "a new list";
    server_.replyJson("POST", kList, refused());
    add(UserResourceEventLoadMore{});
    EXPECT_EQ(listed(), "9 8");
    EXPECT_FALSE(bloc_->state().isLoading);
    // A refused page says nothing about what follows, so asking again must remain possible.
    EXPECT_TRUE(bloc_->state().currentHasMore());
    EXPECT_EQ(bloc_->state().pageFailure, "加载失败：不行");
    EXPECT_EQ(bloc_->state().listFailure, "") << "the list shown is still whole";

    // Asked for again: the failure goes at once, and with the page.
    test::ReplyGate gate;
    const std::shared_future<void> released = gate.waiter();
    server_.handle("POST", kList, [released](const test::RecordedRequest&) {
        released.wait();
        return test::Reply::json(page({"7"}, true));
    });
    // Sent without settling, as the reply is held. The checks that follow need no pumping: the
    // failure is gone and the loading flag set by the time add returns.
    bloc_->add(UserResourceEventLoadMore{});
    EXPECT_EQ(bloc_->state().pageFailure, "");
    EXPECT_TRUE(bloc_->state().isLoading);
    EXPECT_EQ(bloc_->state().pendingCategory, "") << "a next page is no list";
    gate.open();
    settle();
    EXPECT_EQ(listed(), "9 8 7");
    EXPECT_EQ(bloc_->state().pageFailure, "");

    server_.replyJson("POST", kList, refused());
    add(UserResourceEventLoadMore{});
    EXPECT_EQ(bloc_->state().pageFailure, "加载失败：不行");
    // Taken after the failed page, so the differences below come from the searches alone.
    const int lists = bloc_->state().shownLists;
    server_.replyJson("POST", kList, page({"4"}, false));
    add(UserResourceEventSearch{""});
    // An empty search text is still a search and is sent as "file_name", not as "query".
    EXPECT_EQ(server_.lastRequest().body, R"({"before_id":0,"file_type":"all","file_name":""})");
    EXPECT_EQ(listed(), "4");
    EXPECT_EQ(bloc_->state().shownLists, lists + 1);
    EXPECT_EQ(bloc_->state().pageFailure, "") << "the failed page belonged to the list before";

    server_.replyJson("POST", kList, refused());
    add(UserResourceEventSearch{"猫"});
    // The failed search leaves the list of the search before it on show.
    EXPECT_EQ(listed(), "4");
    EXPECT_EQ(bloc_->state().shownLists, lists + 1) << "a failed list shows none";
    EXPECT_FALSE(bloc_->state().isLoading);
}

TEST_F(UserResourceBlocTest, APageThatArrivesAfterASwitchGoesOnlyIntoItsOwnCategory)
{
    start({"9", "8"});
    test::ReplyGate gate;
    const std::shared_future<void> released = gate.waiter();
    server_.handle("POST", kList, [released](const test::RecordedRequest& request) {
        const Json body = request.json();
        // A next page carries the last id, here 8, while a new list carries 0. So the page is held
        // and the list of "image" is answered at once.
        if (body.value("before_id", 0) != 0) {
            released.wait();
            return test::Reply::json(page({"7"}, false));
        }
        return test::Reply::json(page({"50", "51"}, true));
    });
    bloc_->add(UserResourceEventLoadMore{});
    // The page must be on its way before the switch, otherwise nothing would arrive late.
    ASSERT_TRUE(server_.waitForRequestsTo(kList, 1));
    bloc_->add(UserResourceEventSwitchCategory{"image"});
    // The switch completes while the page is still held, so it does not have to wait for it.
    ASSERT_TRUE(pumpUntil([&] { return bloc_->state().currentCategory == "image"; }));
    gate.open();
    settle();

    EXPECT_EQ(listed(), "50 51");
    EXPECT_EQ(cached("image"), "50 51");
    // The late page continues the list it was asked for, "9 8", although another category is on
    // show by now.
    EXPECT_EQ(cached("all"), "9 8 7");
    EXPECT_TRUE(bloc_->state().currentHasMore());
    // The two flags differ on purpose: the late page ends "all", while "image" still has more.
    EXPECT_FALSE(bloc_->state().hasMoreMap.value("all", true));
    EXPECT_FALSE(bloc_->state().isLoading);
}

TEST_F(UserResourceBlocTest, SelectionByTapControlTapAndSelectAll)
{
    start({"9", "8", "7"});
    const UserResource a = resource("9"), b = resource("8"), c = resource("7");
    struct Step {
        UserResource resource;
        bool multi;
        const char* selection;
    };
    // The steps build on each other. A control tap on 8 adds it to "9", and a second one takes it
    // out of "9 8 7". A plain tap on 8 with nothing selected gives "8", and one on 9 then replaces
    // it.
    const Step steps[] = {
        {a, false, "9"}, {b, true, "9 8"}, {c, true, "9 8 7"}, {b, true, "9 7"},
        {c, false, ""},  // a plain tap on a selected one clears all
        {b, false, "8"}, {a, false, "9"},
    };
    for (const Step& step : steps) {
        add(UserResourceEventSelectResource{step.resource, step.multi});
        EXPECT_EQ(selected(), step.selection) << step.resource->id.toStdString() << " multi " << step.multi;
    }
    // Starts from the single selection "9", so the other two have to be added.
    add(UserResourceEventSelectAllResource{});
    EXPECT_EQ(selected(), "9 8 7");
    // Selecting is local and asks the server for nothing.
    EXPECT_EQ(server_.requestCount(), 0u);
}

TEST_F(UserResourceBlocTest, ADeleteReloadsTheCurrentCategoryAndTheProfile)
{
    start({"9", "8"});
    server_.replyJson("POST", kList, page({"5"}, true));
    add(UserResourceEventSwitchCategory{"image"});
    // Now two categories are stored, and "image" is on show with its only resource selected. The
    // checks on the cache and the selection need both.
    add(UserResourceEventSelectAllResource{});

    test::ConsoleCapture console;
    server_.replyJson("POST", kDelete, refused());
    add(UserResourceEventDelete{bloc_->state().resources});
    EXPECT_EQ(selected(), "5") << "a refused delete changes nothing";
    EXPECT_TRUE(console.lines().back().text.contains("删除资源失败"));

    // Removes the refused delete from the record, so the first delete found below is the accepted
    // one.
    server_.clearRequests();
    server_.replyJson("POST", kDelete, ok(nullptr));
    server_.replyJson("POST", kList, page({"4"}, false));
    replyProfile(100, 50);
    add(UserResourceEventDelete{{resource("5")}});
    // The reload starts after the delete was accepted; a list asked for earlier could still
    // contain the deleted resource.
    EXPECT_EQ(paths(), (std::vector<std::string>{kDelete, kList, kGetUser}));
    EXPECT_EQ(server_.requestsTo(kDelete).front().body, R"({"ids":["5"]})");
    EXPECT_EQ(listed(), "4");
    EXPECT_EQ(selected(), "");
    // "all" is dropped from the cache because its stored list may hold the deleted resource too.
    // Only the category just reloaded remains.
    EXPECT_EQ(bloc_->state().cache.keys(), std::vector<QString>{"image"});
    EXPECT_EQ(bloc_->state().userInfo->usedCapacity.valueOr(0), 50);
}

TEST_F(UserResourceBlocTest, ATabChosenWhileAnotherTabLoadsStaysChosen)
{
    start({"9", "8"});
    test::ReplyGate gate;
    const std::shared_future<void> released = gate.waiter();
    server_.handle("POST", kList, [released](const test::RecordedRequest&) {
        released.wait();
        return test::Reply::json(page({"5"}, false));
    });
    // "image" is fetched; the user goes back to the cached "all" before it came.
    const int lists = bloc_->state().shownLists;
    bloc_->add(UserResourceEventSwitchCategory{"image"});
    // The fetch has to be under way before the user turns back, or there would be no late answer
    // to ignore.
    ASSERT_TRUE(server_.waitForRequestsTo(kList, 1));
    // While a tab loads, pendingCategory names the one on its way and currentCategory the one
    // still on show.
    EXPECT_EQ(bloc_->state().pendingCategory, "image");
    EXPECT_EQ(bloc_->state().currentCategory, "all");
    bloc_->add(UserResourceEventSwitchCategory{"all"});
    // Checked right after add: a cached tab is shown without waiting, and it withdraws the pending
    // one.
    EXPECT_EQ(bloc_->state().pendingCategory, "");
    EXPECT_EQ(bloc_->state().shownLists, lists + 1) << "a cached tab is a new list too";
    gate.open();
    settle();
    // The answer for "image" has arrived by now and must not pull the user away from the tab
    // chosen last.
    EXPECT_EQ(bloc_->state().currentCategory, "all");
    EXPECT_EQ(listed(), "9 8");
    EXPECT_TRUE(bloc_->state().currentHasMore());
}

TEST_F(UserResourceBlocTest, OfTwoSearchesOnlyTheLaterOnesAnswerLands)
{
    start({"9", "8"});
    test::ReplyGate gate;
    const std::shared_future<void> released = gate.waiter();
    server_.handle("POST", kList, [released](const test::RecordedRequest& request) {
        // Only the first search is held; the second is answered at once and so overtakes it.
        if (request.json().value("file_name", "") == "猫") {
            released.wait();
            return test::Reply::json(page({"1"}, false));
        }
        return test::Reply::json(page({"2"}, true));
    });
    bloc_->add(UserResourceEventSearch{"猫"});
    // Fixes the order of the two requests, so that the held one is certainly the earlier.
    ASSERT_TRUE(server_.waitForRequestsTo(kList, 1));
    bloc_->add(UserResourceEventSearch{"狗"});
    // Includes the loading flag, since the later search must be able to finish while the earlier
    // is still open.
    ASSERT_TRUE(pumpUntil([&] { return listed() == "2" && !bloc_->state().isLoading; }));
    gate.open();
    settle();
    // settle() has let the held answer be handled, so the list staying at "2" shows that it was
    // discarded and not merely missing.
    EXPECT_EQ(listed(), "2");
    EXPECT_EQ(cached("all"), "2");
    EXPECT_EQ(bloc_->state().query, "狗");
    EXPECT_TRUE(bloc_->state().currentHasMore());
    EXPECT_FALSE(bloc_->state().isLoading);
}

TEST_F(UserResourceBlocTest, ASearchOvertakenByAReloadLeavesNoLoadingFlag)
{
    start({"9", "8"});
    test::ReplyGate gate;
    const std::shared_future<void> released = gate.waiter();
    server_.handle("POST", kList, [released](const test::RecordedRequest& request) {
        // Only a search sends "file_name", so the search is held and the reload gets its answer
        // straight away.
        if (request.json().contains("file_name")) {
            released.wait();
            return test::Reply::json(page({"1"}, false));
        }
        return test::Reply::json(page({"9", "8", "7"}, true));
    });
    bloc_->add(UserResourceEventSearch{"猫"});
    ASSERT_TRUE(server_.waitForRequestsTo(kList, 1));
    EXPECT_TRUE(bloc_->state().isLoading);
    // An upload or a delete reloads while the search is on its way.
    bloc_->add(UserResourceEventInitial{});
    // Pumps until the reload has landed; the search is still at the gate.
    ASSERT_TRUE(pumpUntil([&] { return listed() == "9 8 7"; }));
    // The reload replaces the search, so it has to clear the flag the search had set. The late
    // answer is discarded and could not be relied on for that.
    EXPECT_FALSE(bloc_->state().isLoading);
    gate.open();
    settle();
    EXPECT_EQ(listed(), "9 8 7");
    EXPECT_FALSE(bloc_->state().isLoading);
}

TEST_F(UserResourceBlocTest, AProfileReadBeforeALaterOneDoesNotBringItsQuotaBack)
{
    // Two uploads in a row each reload the profile; the first read is slow.
    start({"9"});
    test::ReplyGate gate;
    const std::shared_future<void> released = gate.waiter();
    auto reads = std::make_shared<std::atomic<int>>(0);
    server_.handle("GET", kGetUser, [released, reads](const test::RecordedRequest&) {
        // The reads are told apart by their order of arrival: the first reports 20 bytes used and
        // waits, the second reports 30 at once.
        const bool first = ++*reads == 1;
        if (first)
            released.wait();
        return test::Reply::json(ok(Json{{"uuid", "u1"}, {"token", "tok-1"}, {"total_capacity", 100},
                                         {"used_capacity", first ? 20 : 30}}));
    });
    bloc_->add(UserResourceEventUpdateUserInfo{});
    // Without this wait the second read might reach the server first and be the one that is held.
    ASSERT_TRUE(server_.waitForRequestsTo(kGetUser, 1));
    bloc_->add(UserResourceEventUpdateUserInfo{});
    // The profile from start() is already there, so userInfo can be dereferenced while waiting for
    // the new number.
    ASSERT_TRUE(pumpUntil([&] { return bloc_->state().userInfo->usedCapacity.valueOr(0) == 30; }));
    gate.open();
    settle();
    // The read that was asked for last wins, not the one that arrived last: the 20 comes after the
    // 30 and is dropped.
    EXPECT_EQ(bloc_->state().userInfo->usedCapacity.valueOr(0), 30);
}

TEST(UserResourcePrintedFormTest, EventsAndStatesPrintUnderTheirNames)
{
    // The texts are compared in full, field order included, so adding or renaming a state field
    // has to be matched here. An empty text prints as nothing after its colon.
    const struct {
        QString printed;
        const char* expected;
    } cases[] = {
        {toString(UserResourceEventLoadMore{}), "UserResourceEvent.loadMore()"},
        {toString(UserResourceEventSwitchCategory{"image"}), "UserResourceEvent.switchCategory(category: image)"},
        {toString(UserResourceEventSearch{"猫"}), "UserResourceEvent.search(query: 猫)"},
        {toString(UserResourceState{}),
         "UserResourceState(resources: [], currentCategory: all, cache: {}, selectedResources: {}, hasMoreMap: {}, "
         "userInfo: null, query: , isLoading: false, listFailure: , pendingCategory: , pageFailure: , shownLists: 0)"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.printed, QString::fromUtf8(c.expected));
}
