// The studio page's holders against the loopback server: paging the studio
// list, the home's start, selecting a studio, the studio changes, resets and
// closing.
#include "studio/state/ai_studio_cubit.h"
#include "studio/studio_services.h"

#include "studio/studio_test_env.h"

#include "support/reply_gate.h"

#include <vector>

using namespace mofan;
using namespace mofan::test;

namespace {

// Works on a whole studio cubit and reaches the list, detail, member and management cubits through
// it, since several tests are about how a step on the outer one carries over to those it owns.
class StudioCubitsTest : public StudioTestEnv {
protected:
    // A page with a single studio and a total of 9. With an empty hasMore the field is left out of
    // the reply altogether, which is a different case from sending false.
    static Json listPage(std::int64_t currentPage, Nullable<bool> hasMore, const std::string& id = "s1")
    {
        Json data{{"studios", Json::array({studioJson(id)})}, {"total_count", 9}, {"current_page", currentPage}};
        if (hasMore)
            data["has_more"] = *hasMore;
        return ok(data);
    }
    // The page number of each request to the list path, in order of arrival, so a test can state
    // which pages were asked and which weren't.
    std::vector<std::string> pagesAsked() const
    {
        std::vector<std::string> pages;
        for (const auto& request : server_.requestsTo(kStudiosPath))
            pages.push_back(request.param("page"));
        return pages;
    }

    // Declared before list_, which refers to a cubit it owns; members are initialised in the order
    // of declaration.
    std::shared_ptr<AIStudioCubit> cubit_ = newStudioCubit();
    StudioListCubit& list_ = *cubit_->listCubit();
};

TEST_F(StudioCubitsTest, TheListPagesFromZeroByThePageTheServerReports)
{
    // Page 0 is asked and the server answers that it is page 1. The next request follows the
    // reported number, so it asks for 1 + 1 = 2 and page 1 is skipped.
    server_.replyJson("GET", kStudiosPath, listPage(1, true));
    runTask(list_.loadInitialStudios());
    EXPECT_EQ(server_.lastRequest().target, kStudiosPath + "?page=0&page_size=20");
    EXPECT_EQ(list_.state().currentPage, 1);
    EXPECT_TRUE(list_.state().hasMore);
    EXPECT_EQ(list_.state().totalCount, 9);

    server_.replyJson("GET", kStudiosPath, listPage(2, {}, "s2"));
    runTask(list_.loadMoreStudios());
    EXPECT_EQ(pagesAsked(), (std::vector<std::string>{"0", "2"}));
    ASSERT_EQ(list_.state().studios().size(), 2);
    EXPECT_EQ(list_.state().studios()[1].id, "s2");
    EXPECT_FALSE(list_.state().hasMore) << "a reply without has_more ends paging";

    // Studios are held and hasMore is false, so none of these three calls sends a request.
    runTask(list_.loadStudios());
    runTask(list_.loadMoreStudios());
    runTask(list_.loadInitialStudios());
    EXPECT_EQ(server_.requestCount(kStudiosPath), 2u) << "nothing more to ask";

    // A refresh asks for page 0 even though paging has ended, and its studio replaces the two held
    // instead of joining them.
    server_.replyJson("GET", kStudiosPath, listPage(0, true, "s3"));
    runTask(list_.refreshStudioList());
    EXPECT_EQ(pagesAsked().back(), "0");
    ASSERT_EQ(list_.state().studios().size(), 1);
    EXPECT_EQ(list_.state().studios()[0].id, "s3");
}

TEST_F(StudioCubitsTest, NoFurtherPageWhileARefreshRuns)
{
    // This first refresh leaves hasMore true, so that the running refresh is what stops the
    // further page below, not the end of the list.
    server_.replyJson("GET", kStudiosPath, listPage(0, true));
    runTask(list_.refreshStudioList());
    auto gate = std::make_shared<ReplyGate>();
    server_.handle("GET", kStudiosPath, [gate](const RecordedRequest&) {
        gate->wait();
        return Reply::json(listPage(0, true));
    });
    auto refresh = list_.refreshStudioList();
    ASSERT_TRUE(list_.state().isLoading);
    // Ends at once with nothing asked. A request for page 1 would show up in the pages compared
    // below.
    runTask(list_.loadMoreStudios());
    gate->open();
    runTask(std::move(refresh));
    EXPECT_EQ(pagesAsked(), (std::vector<std::string>{"0", "0"}));
}

TEST_F(StudioCubitsTest, ARefreshSupersedesAPageOnItsWay)
{
    struct Case {
        const char* name;
        bool further;    // the page on its way is "load more", else the first page
        bool lateFirst;  // its answer comes before the refresh's
    };
    const Case cases[] = {
        {"the first page answered last", false, false},
        {"the first page answered first", false, true},
        {"a further page answered last", true, false},
        {"a further page answered first", true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A cubit for each case, so no list or page number carries over from the one before.
        auto cubit = newStudioCubit();
        StudioListCubit& list = *cubit->listCubit();
        if (c.further) {
            server_.replyJson("GET", kStudiosPath, listPage(0, true, "s1"));
            runTask(list.loadInitialStudios());
        }
        // Drops the preparing request, so that the counts below start at the late page in all four
        // cases.
        server_.clearRequests();
        Json fresh = listPage(0, true, "fresh");
        // Differs from the 9 that listPage gives, so the final total tells which reply was taken.
        fresh["data"]["total_count"] = 4;
        // Replies go out by order of arrival, and both are held until opened by index: 0 is the
        // late page, 1 the refresh. The late one differs in studio, page number, has_more and
        // total, so each field it might leak into is checked below.
        auto replies = OrderedReplies::make({{listPage(c.further ? 1 : 3, false, "late"), true}, {fresh, true}});
        server_.handle("GET", kStudiosPath, replies->handler());
        auto late = c.further ? list.loadMoreStudios() : list.loadInitialStudios();
        // The late request must arrive first, since its place in the order decides which reply it
        // gets.
        ASSERT_TRUE(server_.waitForRequestsTo(kStudiosPath, 1));
        auto refresh = list.refreshStudioList();
        ASSERT_TRUE(server_.waitForRequestsTo(kStudiosPath, 2)) << "the refresh is asked, not dropped";
        EXPECT_EQ(pagesAsked(), (std::vector<std::string>{c.further ? "1" : "0", "0"}));
        if (c.lateFirst) {
            replies->open(0);
            runTask(std::move(late));
            // In the further-page case s1 was held before, so an empty list also shows that the
            // refresh clears the list when it starts.
            EXPECT_TRUE(list.state().studios().isEmpty()) << "the late page shows nowhere";
            // The loading now belongs to the refresh, and the end of the superseded load must not
            // switch it off.
            EXPECT_TRUE(list.state().isLoading);
            replies->open(1);
            runTask(std::move(refresh));
        } else {
            replies->open(1);
            runTask(std::move(refresh));
            replies->open(0);
            runTask(std::move(late));
        }
        ASSERT_EQ(list.state().studios().size(), 1);
        EXPECT_EQ(list.state().studios()[0].id, "fresh");
        EXPECT_EQ(list.state().currentPage, 0);
        EXPECT_TRUE(list.state().hasMore);
        EXPECT_EQ(list.state().totalCount, 4);
        EXPECT_FALSE(list.state().isLoading);
        EXPECT_FALSE(list.state().isLoadingMore);
        replies->openAll();
    }
}

TEST_F(StudioCubitsTest, AFailedPageKeepsTheListAndCanBeAskedAgain)
{
    server_.replyJson("GET", kStudiosPath, listPage(0, true));
    runTask(list_.loadInitialStudios());
    // A copy to compare with: the failed page may set the error but must leave the studios and the
    // page number alone.
    const StudioListState before = list_.state();

    server_.replyJson("GET", kStudiosPath, refused("忙"));
    runTask(list_.loadMoreStudios());
    EXPECT_EQ(list_.state().studios(), before.studios());
    EXPECT_EQ(list_.state().currentPage, before.currentPage);
    EXPECT_TRUE(list_.state().hasMore);
    EXPECT_FALSE(list_.state().isLoadingMore);
    EXPECT_EQ(list_.state().errorMessage, QStringLiteral("Exception: 获取工作室列表失败: Exception: 忙"));

    server_.replyJson("GET", kStudiosPath, listPage(1, false, "s2"));
    runTask(list_.loadMoreStudios());
    // The failure doesn't move the current page, so the second try asks for page 1 again instead
    // of going on to 2.
    EXPECT_EQ(pagesAsked(), (std::vector<std::string>{"0", "1", "1"}));
    EXPECT_EQ(list_.state().studios().size(), 2);
}

TEST_F(StudioCubitsTest, TheHomeStartsWithTheFirstPage)
{
    std::vector<AIStudioState> states;
    auto subscription = cubit_->listen([&states](const AIStudioState& s) { states.push_back(s); });
    server_.replyJson("GET", kStudiosPath, listPage(0, false));
    runTask(cubit_->initializeHome());
    // Exactly two states: loading, then initialised. The first page itself shows in the list
    // cubit's state, not in an extra state here.
    ASSERT_EQ(states.size(), 2u);
    EXPECT_TRUE(states[0].isLoading);
    EXPECT_FALSE(states[1].isLoading);
    EXPECT_TRUE(states[1].isInitialized);
    EXPECT_EQ(list_.state().studios().size(), 1);
}

TEST_F(StudioCubitsTest, ClosingDuringTheStartEmitsNothingAfterwards)
{
    // Holds the first page so that the cubit can be closed in the middle of its start.
    auto gate = std::make_shared<ReplyGate>();
    server_.handle("GET", kStudiosPath, [gate](const RecordedRequest&) {
        gate->wait();
        return Reply::json(listPage(0, false));
    });
    std::vector<AIStudioState> states;
    std::vector<StudioListState> listStates;
    auto top = cubit_->listen([&states](const AIStudioState& s) { states.push_back(s); });
    auto pages = list_.listen([&listStates](const StudioListState& s) { listStates.push_back(s); });
    auto start = cubit_->initializeHome();
    ASSERT_TRUE(pumpUntil([&] { return server_.requestCount(kStudiosPath) == 1; }));
    // Counted just before closing, so the states emitted while starting are allowed and one
    // emitted later is not.
    const std::size_t seen = states.size();
    const std::size_t listSeen = listStates.size();
    runTask(cubit_->close());
    EXPECT_TRUE(list_.isClosed()) << "the sub-cubits close with it";
    EXPECT_TRUE(cubit_->memberCubit()->isClosed());
    // The answer comes when the cubits are closed. The start has to run to its end all the same,
    // without emitting on either of them.
    gate->open();
    runTask(std::move(start));
    EXPECT_EQ(states.size(), seen);
    EXPECT_EQ(listStates.size(), listSeen);
}

TEST_F(StudioCubitsTest, SelectingAStudioRecordsItsIdAlsoWhenTheDetailFails)
{
    server_.replyJson("GET", kStudiosPath + "/s1", refused("不存在"));
    runTask(cubit_->selectStudio("s1"));
    // The selection and the detail are kept apart: the id is recorded though the detail was
    // refused, and the error stays in the detail cubit while the outer state has none.
    EXPECT_EQ(cubit_->state().selectedStudioId, QStringLiteral("s1"));
    EXPECT_FALSE(cubit_->state().errorMessage);
    EXPECT_EQ(cubit_->detailCubit()->state().errorMessage,
              QStringLiteral("Exception: 获取工作室详情失败: Exception: 不存在"));

    server_.replyJson("GET", kStudiosPath + "/s2", ok(studioJson("s2")));
    runTask(cubit_->selectStudio("s2"));
    EXPECT_EQ(cubit_->state().selectedStudioId, QStringLiteral("s2"));
    ASSERT_TRUE(cubit_->detailCubit()->state().studio);
    EXPECT_EQ(cubit_->detailCubit()->state().studio->id, "s2");
    // The refusal for s1 must not linger once the detail of s2 has landed.
    EXPECT_FALSE(cubit_->detailCubit()->state().errorMessage);

    // Loads a member first, so that clearing the selection has something to take away from the
    // member cubit.
    server_.replyJson("GET", kStudiosPath + "/s1/members", ok(Json::array({memberJson("m1", "vh1")})));
    runTask(cubit_->memberCubit()->loadMembers("s1"));
    cubit_->clearSelectedStudio();
    EXPECT_FALSE(cubit_->state().selectedStudioId);
    EXPECT_FALSE(cubit_->detailCubit()->state().studio);
    // Equal to a fresh state, so the studio id goes along with the members.
    EXPECT_EQ(cubit_->memberCubit()->state(), VirtualMemberState{});
}

TEST_F(StudioCubitsTest, OnlyTheNewestDetailLoadLands)
{
    StudioDetailCubit& detail = *cubit_->detailCubit();
    const std::string path = kStudiosPath + "/s1";
    struct Case {
        const char* name;
        Json earlier;
    };
    // A superseded load can go wrong in two ways: by putting its old name over the new one, or by
    // leaving its error beside a good detail.
    const Case cases[] = {
        {"an earlier answer", ok(studioJson("s1", "旧名"))},
        {"an earlier failure", refused("忙")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        server_.clearRequests();
        // The earlier load's reply is held and the later one's goes out at once, so the second
        // load lands first.
        auto replies = OrderedReplies::make({{c.earlier, true}, {ok(studioJson("s1", "新名")), false}});
        server_.handle("GET", path, replies->handler());
        auto earlier = detail.loadStudioDetail("s1");
        ASSERT_TRUE(server_.waitForRequestsTo(path, 1));
        runTask(detail.loadStudioDetail("s1"));
        replies->open(0);
        runTask(std::move(earlier));
        ASSERT_TRUE(detail.state().studio);
        EXPECT_EQ(detail.state().studio->name, "新名");
        // In the failure case this is the check that counts: the late refusal is dropped, not
        // recorded.
        EXPECT_FALSE(detail.state().errorMessage);
        EXPECT_FALSE(detail.state().isLoading);
    }

    // Cleared (the studio was deleted): a load on its way brings nothing back.
    auto gate = std::make_shared<ReplyGate>();
    server_.handle("GET", path, [gate](const RecordedRequest&) {
        gate->wait();
        return Reply::json(ok(studioJson("s1")));
    });
    server_.clearRequests();
    auto load = detail.loadStudioDetail("s1");
    ASSERT_TRUE(server_.waitForRequestsTo(path, 1));
    // Clearing also takes back the pending load. Otherwise its answer would show a deleted studio
    // again, or the loading flag would stay on.
    detail.clearStudioDetail();
    gate->open();
    runTask(std::move(load));
    EXPECT_FALSE(detail.state().studio);
    EXPECT_FALSE(detail.state().isLoading);
}

// The results of earlier successes stay in the state next to a later refusal, and each call's own
// return value says how that call ended.
TEST_F(StudioCubitsTest, RefusedChangesGiveNothingAndKeepTheRefusal)
{
    StudioManagementCubit& management = *cubit_->managementCubit();
    server_.replyJson("DELETE", kStudiosPath + "/s1", ok(nullptr));
    EXPECT_TRUE(runTask(management.deleteStudio("s1")));
    EXPECT_EQ(management.state().deletedStudioId, QStringLiteral("s1"));

    server_.replyJson("DELETE", kStudiosPath + "/s2", refused("无权删除"));
    EXPECT_FALSE(runTask(management.deleteStudio("s2")));
    // Still s1, from the deletion that went through. A caller has to go by the returned value, as
    // this field doesn't speak for the latest call.
    EXPECT_EQ(management.state().deletedStudioId, QStringLiteral("s1"));
    EXPECT_EQ(management.state().errorMessage, QStringLiteral("Exception: 删除工作室失败: Exception: 无权删除"));
    EXPECT_FALSE(management.state().isLoading);

    server_.replyJson("POST", kStudiosPath, refused("名称重复"));
    // A refused creation returns an empty optional and leaves createdStudio empty too.
    EXPECT_FALSE(runTask(management.createStudio("名", "", {}, CollaborationMode::intelligent, {})));
    EXPECT_FALSE(management.state().createdStudio);
    server_.replyJson("POST", kStudiosPath, ok(studioJson("s5")));
    const std::optional<AIStudio> created =
        runTask(management.createStudio("名", "", {}, CollaborationMode::intelligent, {}));
    ASSERT_TRUE(created);
    // The caller and the state's listeners get the same studio, by two ways: the returned value
    // and createdStudio.
    EXPECT_EQ(management.state().createdStudio, *created);
}

} // namespace
