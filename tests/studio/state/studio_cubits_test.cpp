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

class StudioCubitsTest : public StudioTestEnv {
protected:
    static Json listPage(std::int64_t currentPage, Nullable<bool> hasMore, const std::string& id = "s1")
    {
        Json data{{"studios", Json::array({studioJson(id)})}, {"total_count", 9}, {"current_page", currentPage}};
        if (hasMore)
            data["has_more"] = *hasMore;
        return ok(data);
    }
    std::vector<std::string> pagesAsked() const
    {
        std::vector<std::string> pages;
        for (const auto& request : server_.requestsTo(kStudiosPath))
            pages.push_back(request.param("page"));
        return pages;
    }

    std::shared_ptr<AIStudioCubit> cubit_ = newStudioCubit();
    StudioListCubit& list_ = *cubit_->listCubit();
};

TEST_F(StudioCubitsTest, TheListPagesFromZeroByThePageTheServerReports)
{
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

    runTask(list_.loadStudios());
    runTask(list_.loadMoreStudios());
    runTask(list_.loadInitialStudios());
    EXPECT_EQ(server_.requestCount(kStudiosPath), 2u) << "nothing more to ask";

    server_.replyJson("GET", kStudiosPath, listPage(0, true, "s3"));
    runTask(list_.refreshStudioList());
    EXPECT_EQ(pagesAsked().back(), "0");
    ASSERT_EQ(list_.state().studios().size(), 1);
    EXPECT_EQ(list_.state().studios()[0].id, "s3");
}

TEST_F(StudioCubitsTest, NoFurtherPageWhileARefreshRuns)
{
    server_.replyJson("GET", kStudiosPath, listPage(0, true));
    runTask(list_.refreshStudioList());
    auto gate = std::make_shared<ReplyGate>();
    server_.handle("GET", kStudiosPath, [gate](const RecordedRequest&) {
        gate->wait();
        return Reply::json(listPage(0, true));
    });
    auto refresh = list_.refreshStudioList();
    ASSERT_TRUE(list_.state().isLoading);
    runTask(list_.loadMoreStudios());
    gate->open();
    runTask(std::move(refresh));
    EXPECT_EQ(pagesAsked(), (std::vector<std::string>{"0", "0"}));
}

TEST_F(StudioCubitsTest, AFailedPageKeepsTheListAndCanBeAskedAgain)
{
    server_.replyJson("GET", kStudiosPath, listPage(0, true));
    runTask(list_.loadInitialStudios());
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
    EXPECT_EQ(pagesAsked(), (std::vector<std::string>{"0", "1", "1"}));
    EXPECT_EQ(list_.state().studios().size(), 2);
}

TEST_F(StudioCubitsTest, TheHomeStartsWithTheFirstPage)
{
    std::vector<AIStudioState> states;
    auto subscription = cubit_->listen([&states](const AIStudioState& s) { states.push_back(s); });
    server_.replyJson("GET", kStudiosPath, listPage(0, false));
    runTask(cubit_->initializeHome());
    ASSERT_EQ(states.size(), 2u);
    EXPECT_TRUE(states[0].isLoading);
    EXPECT_FALSE(states[1].isLoading);
    EXPECT_TRUE(states[1].isInitialized);
    EXPECT_EQ(list_.state().studios().size(), 1);
}

TEST_F(StudioCubitsTest, ClosingDuringTheStartEmitsNothingAfterwards)
{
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
    const std::size_t seen = states.size();
    const std::size_t listSeen = listStates.size();
    runTask(cubit_->close());
    EXPECT_TRUE(list_.isClosed()) << "the sub-cubits close with it";
    EXPECT_TRUE(cubit_->memberCubit()->isClosed());
    gate->open();
    runTask(std::move(start));
    EXPECT_EQ(states.size(), seen);
    EXPECT_EQ(listStates.size(), listSeen);
}

TEST_F(StudioCubitsTest, SelectingAStudioRecordsItsIdAlsoWhenTheDetailFails)
{
    server_.replyJson("GET", kStudiosPath + "/s1", refused("不存在"));
    runTask(cubit_->selectStudio("s1"));
    EXPECT_EQ(cubit_->state().selectedStudioId, QStringLiteral("s1"));
    EXPECT_FALSE(cubit_->state().errorMessage);
    EXPECT_EQ(cubit_->detailCubit()->state().errorMessage,
              QStringLiteral("Exception: 获取工作室详情失败: Exception: 不存在"));

    server_.replyJson("GET", kStudiosPath + "/s2", ok(studioJson("s2")));
    runTask(cubit_->selectStudio("s2"));
    EXPECT_EQ(cubit_->state().selectedStudioId, QStringLiteral("s2"));
    ASSERT_TRUE(cubit_->detailCubit()->state().studio);
    EXPECT_EQ(cubit_->detailCubit()->state().studio->id, "s2");
    EXPECT_FALSE(cubit_->detailCubit()->state().errorMessage);

    server_.replyJson("GET", kStudiosPath + "/s1/members", ok(Json::array({memberJson("m1", "vh1")})));
    runTask(cubit_->memberCubit()->loadMembers("s1"));
    cubit_->clearSelectedStudio();
    EXPECT_FALSE(cubit_->state().selectedStudioId);
    EXPECT_FALSE(cubit_->detailCubit()->state().studio);
    EXPECT_EQ(cubit_->memberCubit()->state(), VirtualMemberState{});
}

TEST_F(StudioCubitsTest, RefusedChangesGiveNothingAndKeepTheRefusal)
{
    StudioManagementCubit& management = *cubit_->managementCubit();
    server_.replyJson("DELETE", kStudiosPath + "/s1", ok(nullptr));
    EXPECT_TRUE(runTask(management.deleteStudio("s1")));
    EXPECT_EQ(management.state().deletedStudioId, QStringLiteral("s1"));

    server_.replyJson("DELETE", kStudiosPath + "/s2", refused("无权删除"));
    EXPECT_FALSE(runTask(management.deleteStudio("s2")));
    EXPECT_EQ(management.state().deletedStudioId, QStringLiteral("s1"));
    EXPECT_EQ(management.state().errorMessage, QStringLiteral("Exception: 删除工作室失败: Exception: 无权删除"));
    EXPECT_FALSE(management.state().isLoading);

    server_.replyJson("POST", kStudiosPath, refused("名称重复"));
    EXPECT_FALSE(runTask(management.createStudio("名", "", {}, CollaborationMode::intelligent, {})));
    EXPECT_FALSE(management.state().createdStudio);
    server_.replyJson("POST", kStudiosPath, ok(studioJson("s5")));
    const std::optional<AIStudio> created =
        runTask(management.createStudio("名", "", {}, CollaborationMode::intelligent, {}));
    ASSERT_TRUE(created);
    EXPECT_EQ(management.state().createdStudio, *created);
}

} // namespace
