// The task list holder against the loopback server: paging, the emitted
// states of failures, local deletion, reloads, overlaps and closing.
#include "studio_tasks/services/global_task_api.h"
#include "studio_tasks/state/global_task_cubit.h"

#include "studio_tasks/task_test_env.h"

#include "support/reply_gate.h"

#include <atomic>
#include <functional>
#include <vector>

using namespace mofan;
using namespace mofan::test;

namespace {


// Drives a GlobalTaskCubit through a real GlobalTaskApi against the scripted server of
// StudioTestEnv, and checks the requests sent, the states emitted and the state left behind. A
// test scripts a reply, then either runs a cubit call to its end with runTask, or starts it, waits
// until its request has reached the server and holds the answer at a ReplyGate while something
// else happens. Scripting a path again replaces its earlier answer. Counts on kTasksPath cover the
// list path alone, not sub-paths such as /t1/start, so they tell how often the list itself was
// asked.
class GlobalTaskCubitTest : public StudioTestEnv {
protected:
    // Carries just the id and the two timestamps; all other fields are left to what
    // GlobalTask::fromJson makes of their absence.
    static Json taskJson(const std::string& id)
    {
        return Json{{"id", id}, {"created_at", "2026-01-02T03:04:05Z"}, {"updated_at", "2026-01-02T03:04:05Z"}};
    }
    // The total is 5 however many tasks are listed, so a test can tell the server's count from the
    // list's length. Keys in extra are added or replace those already there; page and has_more are
    // absent unless passed that way.
    static Json pageJson(Json tasks, Json extra = Json::object())
    {
        Json data{{"tasks", std::move(tasks)}, {"total_count", 5}};
        data.update(extra);
        return ok(data);
    }
    // One entry per list request, so a page asked twice shows up twice, and a request that should
    // not have been sent lengthens the result.
    std::vector<std::string> pagesAsked() const
    {
        std::vector<std::string> pages;
        for (const auto& request : server_.requestsTo(kTasksPath))
            pages.push_back(request.param("page"));
        return pages;
    }
    // One entry per emitted state, null where the state has no message, so a comparison covers
    // both when a text appears and when it is cleared.
    std::vector<Nullable<QString>> errorsOf(const std::vector<GlobalTaskListState>& states) const
    {
        std::vector<Nullable<QString>> errors;
        for (const auto& s : states)
            errors.push_back(s.errorMessage);
        return errors;
    }
    // Leaves t1, t2, t1 in the list, a total of 5, page 0 and more to come, with one list request
    // recorded. The ASSERT in here returns from this helper only; the calling test would go on
    // after its failure.
    void loadTwoTasksListedTwice()
    {
        server_.replyJson("GET", kTasksPath,
                          pageJson(Json::array({taskJson("t1"), taskJson("t2"), taskJson("t1")}),
                                   Json{{"page", 0}, {"has_more", true}}));
        runTask(cubit_->loadTasks(true));
        ASSERT_EQ(cubit_->state().items.size(), 3);
    }

    QStringList ids() const
    {
        QStringList out;
        for (const GlobalTask& task : cubit_->state().items)
            out << task.id;
        return out;
    }

    // Has to stay above cubit_: members are initialised in declaration order, and the cubit is
    // built from this pointer.
    std::shared_ptr<GlobalTaskApi> api_ = std::make_shared<GlobalTaskApi>();
    std::shared_ptr<GlobalTaskCubit> cubit_ = std::make_shared<GlobalTaskCubit>(api_);
};

TEST_F(GlobalTaskCubitTest, PagesFromZeroByThePageTheServerReports)
{
    // Page 0 is asked but the reply calls itself page 1. The cubit goes by the reply, so the next
    // page it asks for is 2.
    server_.replyJson("GET", kTasksPath, pageJson(Json::array({taskJson("t1")}), Json{{"page", 1}, {"has_more", true}}));
    runTask(cubit_->loadTasks(true));
    EXPECT_EQ(server_.lastRequest().target, kTasksPath + "?page=0&page_size=50") << "the page's first load refreshes";
    server_.replyJson("GET", kTasksPath, pageJson(Json::array({taskJson("t2")}), Json{{"has_more", true}}));
    runTask(cubit_->loadMoreTasks());
    EXPECT_EQ(cubit_->state().page, 1) << "a reply without page";
    // With the page still at 1 after a reply that named none, this asks for page 2 again. Each
    // answer is appended without looking for duplicates: t1, t2 and t2 make the three items.
    runTask(cubit_->loadMoreTasks());
    EXPECT_EQ(pagesAsked(), (std::vector<std::string>{"0", "2", "2"}));
    EXPECT_EQ(cubit_->state().items.size(), 3);
    EXPECT_EQ(cubit_->state().totalCount, 5);
}

TEST_F(GlobalTaskCubitTest, AFailedRefreshShowsBothTextsThenClearsThemAndKeepsTheItems)
{
    loadTwoTasksListedTwice();
    server_.replyJson("GET", kTasksPath, refused("X"));
    std::vector<GlobalTaskListState> states;
    // Subscribed after the first load, so the recorded states are those of the failing refresh
    // alone.
    auto subscription = cubit_->listen([&states](const GlobalTaskListState& s) { states.push_back(s); });
    runTask(cubit_->loadTasks(true));
    // The server's message X is wrapped once by the list call, and each of the two layers prints
    // its own "Exception: ", hence the word appearing twice.
    const QString printed = QStringLiteral("Exception: 获取全局任务列表失败: Exception: X");
    ASSERT_EQ(states.size(), 4);
    EXPECT_TRUE(states[0].isLoading);
    // In order: loading starts without an error, the failure's own text, the same text behind the
    // network prefix, then the message cleared again. The two texts are separate emissions, so a
    // listener sees both.
    EXPECT_EQ(errorsOf(states), (std::vector<Nullable<QString>>{{}, printed, QStringLiteral("网络错误：") + printed, {}}));
    EXPECT_FALSE(states[3].isLoading);
    EXPECT_EQ(cubit_->state().items.size(), 3);
}

TEST_F(GlobalTaskCubitTest, ARefusedDeletionIsShownAndFailsTowardsItsCaller)
{
    loadTwoTasksListedTwice();
    server_.replyJson("DELETE", kTasksPath + "/t1", refused("M"));
    std::vector<GlobalTaskListState> states;
    auto subscription = cubit_->listen([&states](const GlobalTaskListState& s) { states.push_back(s); });
    const QString printed = QStringLiteral("Exception: 删除全局任务失败: Exception: M");
    // failureOf runs the task to its end and gives the text it failed with. The caller therefore
    // gets the failure as well as the listeners, without the prefix that the second emitted text
    // carries.
    EXPECT_EQ(failureOf(cubit_->deleteTask("t1")), printed);
    EXPECT_EQ(errorsOf(states), (std::vector<Nullable<QString>>{{}, printed, QStringLiteral("删除任务时发生错误：") + printed, {}}));
    // Nothing is taken off before the server agrees: the three entries and the total of 5 are as
    // loaded.
    EXPECT_EQ(cubit_->state().items.size(), 3);
    EXPECT_EQ(cubit_->state().totalCount, 5);
}

TEST_F(GlobalTaskCubitTest, AFailedStartAddsNoTextOfItsOwn)
{
    loadTwoTasksListedTwice();
    server_.replyJson("POST", kTasksPath + "/t1/start", refused("M"));
    std::vector<GlobalTaskListState> states;
    auto subscription = cubit_->listen([&states](const GlobalTaskListState& s) { states.push_back(s); });
    const QString printed = QStringLiteral("Exception: 启动任务执行失败: Exception: M");
    EXPECT_EQ(failureOf(cubit_->startTask("t1")), printed);
    // One state fewer than a refused deletion gives: there is no second, prefixed text between the
    // failure and its clearing.
    EXPECT_EQ(errorsOf(states), (std::vector<Nullable<QString>>{{}, printed, {}}));
    // The one request is the load from the helper, so a refused start does not refresh the list.
    EXPECT_EQ(server_.requestCount(kTasksPath), 1u) << "no reload";
}

TEST_F(GlobalTaskCubitTest, ATaskListedTwiceIsRemovedTwice)
{
    loadTwoTasksListedTwice();
    server_.replyJson("DELETE", kTasksPath + "/t1", ok(nullptr));
    runTask(cubit_->deleteTask("t1"));
    ASSERT_EQ(cubit_->state().items.size(), 1);
    EXPECT_EQ(cubit_->state().items[0].id, "t2");
    // The total drops by the number of entries removed, not by one per deletion: 5 less the two t1
    // entries is 3.
    EXPECT_EQ(cubit_->state().totalCount, 3);
}

TEST_F(GlobalTaskCubitTest, AStatusChangeStartsARefresh)
{
    loadTwoTasksListedTwice();
    server_.replyJson("PUT", kTasksPath + "/t1/status", ok(nullptr));
    runTask(cubit_->changeTaskStatus("t1", GlobalTaskStatus::paused));
    // The second list request is the refresh. It is waited for rather than expected at once, since
    // the status change may end before the refresh has been sent or answered.
    ASSERT_TRUE(server_.waitForRequestsTo(kTasksPath, 2));
    EXPECT_EQ(server_.lastRequest().param("page"), "0");
    // Waits for the refresh to finish, so that no list request is still open when the fixture is
    // torn down.
    EXPECT_TRUE(pumpUntil([&] { return !cubit_->state().isLoading; }));
}

TEST_F(GlobalTaskCubitTest, LoadingMoreWhileADeleteRunsSendsNothing)
{
    loadTwoTasksListedTwice();
    auto gate = std::make_shared<ReplyGate>();
    // The handler blocks until the gate opens, which keeps the deletion unanswered while the
    // test's thread goes on.
    server_.handle("DELETE", kTasksPath + "/t2", [gate](const RecordedRequest&) {
        gate->wait();
        return Reply::json(ok(nullptr));
    });
    auto removal = cubit_->deleteTask("t2");
    // Ends at once although the deletion is still held. The count of 1 below is the helper's load,
    // so no page was asked for.
    runTask(cubit_->loadMoreTasks());
    EXPECT_EQ(server_.requestCount(kTasksPath), 1u);
    // The gate has to be opened before the removal is awaited, or its answer would never come.
    gate->open();
    runTask(std::move(removal));
}

TEST_F(GlobalTaskCubitTest, ReplacingAnUnlistedTaskNotifiesNobody)
{
    loadTwoTasksListedTwice();
    int notified = 0;
    auto subscription = cubit_->listen([&notified](const GlobalTaskListState&) { ++notified; });
    GlobalTask other = GlobalTask::fromJson(taskJson("t9"));
    // t9 is not in the list, so the predicate matches nothing and no state is emitted.
    cubit_->replaceTask(other, [](const GlobalTask& t) { return t.id == "t9"; });
    EXPECT_EQ(notified, 0);
    GlobalTask renamed = GlobalTask::fromJson(taskJson("t1"));
    renamed.title = QStringLiteral("新");
    cubit_->replaceTask(renamed, [](const GlobalTask& t) { return t.id == "t1"; });
    // t1 stands at positions 0 and 2, yet one call gives one notification. Position 2 is looked at
    // to show that replacing does not stop at the first match.
    EXPECT_EQ(notified, 1);
    EXPECT_EQ(cubit_->state().items[2].title, "新");
}

TEST_F(GlobalTaskCubitTest, AReplyOvertakenByANewerRefreshIsDropped)
{
    auto gate = std::make_shared<ReplyGate>();
    server_.handle("GET", kTasksPath, [gate](const RecordedRequest& request) {
        // Only the filtered read is held; the one without a status is answered right away and so
        // overtakes it.
        if (request.param("status") == "paused")
            gate->wait();
        const std::string id = request.hasParam("status") ? "old" : "new";
        return Reply::json(pageJson(Json::array({taskJson(id)})));
    });
    auto older = cubit_->applyFilters(GlobalTaskStatus::paused, {}, {}, {}, {}, QString(), {});
    // Makes sure the filtered request was sent first; otherwise the two reads could reach the
    // server in the other order.
    ASSERT_TRUE(server_.waitForRequestsTo(kTasksPath, 1));
    runTask(cubit_->clearFilters());
    gate->open();
    // The older read still runs to its end, but its "old" entry must not replace "new", nor may
    // its filter come back into the query.
    runTask(std::move(older));
    ASSERT_EQ(cubit_->state().items.size(), 1);
    EXPECT_EQ(cubit_->state().items[0].id, "new");
    EXPECT_EQ(cubit_->state().query, GlobalTaskQuery{});
}

TEST_F(GlobalTaskCubitTest, RepliesAfterCloseChangeNothing)
{
    auto gate = std::make_shared<ReplyGate>();
    server_.handle("GET", kTasksPath, [gate](const RecordedRequest&) {
        gate->wait();
        return Reply::json(pageJson(Json::array({taskJson("t1")})));
    });
    auto load = cubit_->loadTasks(true);
    ASSERT_TRUE(server_.waitForRequestsTo(kTasksPath, 1));
    // Taken while the load is on its way, so the comparison at the end also demands that the
    // loading flag is left as it was.
    const GlobalTaskListState before = cubit_->state();
    runTask(cubit_->close());
    gate->open();
    runTask(std::move(load));
    EXPECT_EQ(cubit_->state(), before);
}

TEST_F(GlobalTaskCubitTest, AnOvertakenListAnswerChangesNothingAndNoPageIsAskedBeforeTheNewest)
{
    // Both kinds of late answer are tried, since a dropped list and a dropped failure would leave
    // different traces: foreign items in one case, an error text in the other.
    const struct {
        const char* what;
        Json overtaken;
    } cases[] = {
        {"a list", pageJson(Json::array({taskJson("paused-1")}), Json{{"has_more", true}})},
        {"a failure", refused("超时")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The cubit and the server are shared by both rounds. Clearing the record lets the waits
        // for 2 and 3 requests below count from zero each time.
        server_.clearRequests();
        server_.replyJson("GET", kTasksPath, pageJson(Json::array({taskJson("t1")}), Json{{"page", 0}, {"has_more", true}}));
        runTask(cubit_->clearFilters());
        // The user picks "paused", then clears the filters again, both answers held.
        auto pausedGate = std::make_shared<ReplyGate>();
        auto clearedGate = std::make_shared<ReplyGate>();
        const Json overtaken = c.overtaken;
        // Each first-page read has its own gate, so the test picks the order of the answers. A
        // further page would be answered at once, so one sent by mistake would not hang the test
        // but show in pagesAsked.
        server_.handle("GET", kTasksPath, [pausedGate, clearedGate, overtaken](const RecordedRequest& request) {
            if (request.param("status") == "paused") {
                pausedGate->wait();
                return Reply::json(overtaken);
            }
            if (request.param("page") != "0")
                return Reply::json(pageJson(Json::array({taskJson("page-2")})));
            clearedGate->wait();
            return Reply::json(pageJson(Json::array({taskJson("cleared-1")}), Json{{"page", 0}, {"has_more", true}}));
        });
        std::vector<GlobalTaskListState> states;
        auto subscription = cubit_->listen([&states](const GlobalTaskListState& s) { states.push_back(s); });
        auto paused = cubit_->applyFilters(GlobalTaskStatus::paused, {}, {}, {}, {}, QString(), {});
        ASSERT_TRUE(server_.waitForRequestsTo(kTasksPath, 2));
        auto cleared = cubit_->clearFilters();
        ASSERT_TRUE(server_.waitForRequestsTo(kTasksPath, 3));
        // The older answer is let go while the newer one is still held, which separates what the
        // overtaken read does from what the newest does.
        pausedGate->open();
        ASSERT_TRUE(pumpUntil([&] { return paused.isReady(); })) << "the overtaken answer has come";
        EXPECT_TRUE(cubit_->state().isLoading) << "the newest read still loads";
        EXPECT_EQ(ids(), QStringList{"t1"});
        for (const auto& s : states)
            EXPECT_FALSE(s.errorMessage) << "no failure of the overtaken read shown";
        // Scrolled to the end meanwhile: the next page would continue a list about to be replaced.
        runTask(cubit_->loadMoreTasks());
        // The three requests are the opening load, the "paused" read and the cleared read. Loading
        // more added none while the newest read was open.
        EXPECT_EQ(pagesAsked(), (std::vector<std::string>{"0", "0", "0"}));
        clearedGate->open();
        runTask(std::move(cleared));
        runTask(std::move(paused));
        EXPECT_EQ(ids(), QStringList{"cleared-1"});
        EXPECT_FALSE(cubit_->state().isLoading);
        EXPECT_EQ(cubit_->state().query, GlobalTaskQuery{});
    }
}

// The user picks "paused" and, while that list is on its way, acts on a task
// of the list still shown: the write ends first, the read's loading goes on.
TEST_F(GlobalTaskCubitTest, AWriteLeavesTheLoadingFlagToTheListReadOnItsWay)
{
    // The first three writes are refused and leave the list request alone. The last one succeeds,
    // which makes the cubit ask for the list again, so that round ends with one request more.
    const struct {
        const char* what;
        const char* method;
        const char* path;
        bool refused;
        std::function<QCoro::Task<>(GlobalTaskCubit&)> write;
    } cases[] = {
        {"a refused status change", "PUT", "/t1/status", true,
         [](GlobalTaskCubit& c) { return c.changeTaskStatus("t1", GlobalTaskStatus::paused); }},
        {"a refused start", "POST", "/t1/start", true, [](GlobalTaskCubit& c) { return c.startTask("t1"); }},
        {"a refused removal", "DELETE", "/t1", true, [](GlobalTaskCubit& c) { return c.deleteTask("t1"); }},
        {"a removal, asked again in the read's place", "DELETE", "/t1", false,
         [](GlobalTaskCubit& c) { return c.deleteTask("t1"); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        server_.clearRequests();
        server_.replyJson("GET", kTasksPath, pageJson(Json::array({taskJson("t1")}), Json{{"page", 0}, {"has_more", true}}));
        runTask(cubit_->clearFilters());
        auto gate = std::make_shared<ReplyGate>();
        // First-page reads wait at one gate, including the one repeated after a successful
        // removal. That is why the list is still loading when the write has ended, whichever case
        // runs.
        server_.handle("GET", kTasksPath, [gate](const RecordedRequest& request) {
            if (request.param("page") != "0")
                return Reply::json(pageJson(Json::array({taskJson("page-2")})));
            gate->wait();
            return Reply::json(pageJson(Json::array({taskJson("paused-1")}), Json{{"page", 0}, {"has_more", false}}));
        });
        server_.replyJson(c.method, kTasksPath + c.path, c.refused ? refused("M") : ok(nullptr));
        auto filtered = cubit_->applyFilters(GlobalTaskStatus::paused, {}, {}, {}, {}, QString(), {});
        // The second request is the filtered read; from here on it is held, so the write below
        // begins and ends inside it.
        ASSERT_TRUE(server_.waitForRequestsTo(kTasksPath, 2));
        const QString failure = failureOf(c.write(*cubit_));
        // An empty text means that the write succeeded, so exactly the refused cases must give
        // one.
        EXPECT_EQ(failure.isEmpty(), !c.refused) << failure.toStdString();
        EXPECT_TRUE(cubit_->state().isLoading) << "the list is still on its way";
        EXPECT_FALSE(cubit_->state().isWriting);
        // Scrolled to the end meanwhile: no page continues a list about to be replaced.
        runTask(cubit_->loadMoreTasks());
        gate->open();
        runTask(std::move(filtered));
        // Awaiting the filtered call may not be enough: after a removal the read asked in its
        // place can still be open.
        ASSERT_TRUE(pumpUntil([&] { return !cubit_->state().isLoading; }));
        EXPECT_EQ(ids(), QStringList{"paused-1"});
        // The round brackets pick the constructor that repeats a value: 2 and "0" give two
        // requests for page 0, or three where the removal had the list asked again. A "1" in it
        // would be a page sent by loadMoreTasks.
        EXPECT_EQ(pagesAsked(), (std::vector<std::string>(c.refused ? 2 : 3, "0")));
    }
}

TEST_F(GlobalTaskCubitTest, ARefreshOvertakesAPageOnItsWay)
{
    server_.replyJson("GET", kTasksPath, pageJson(Json::array({taskJson("t1")}), Json{{"page", 0}, {"has_more", true}}));
    runTask(cubit_->loadTasks(true));
    auto gate = std::make_shared<ReplyGate>();
    // Page 1 is held and the refresh of page 0 answered at once. The two replies differ in items,
    // page and has_more, so each expectation at the end would notice the late page being applied.
    server_.handle("GET", kTasksPath, [gate](const RecordedRequest& request) {
        if (request.param("page") == "1") {
            gate->wait();
            return Reply::json(pageJson(Json::array({taskJson("late-page")}), Json{{"page", 1}, {"has_more", true}}));
        }
        return Reply::json(pageJson(Json::array({taskJson("t1"), taskJson("t0")}), Json{{"page", 0}, {"has_more", false}}));
    });
    auto more = cubit_->loadMoreTasks();
    // The page must be on its way before the refresh starts, or there would be nothing to
    // overtake.
    ASSERT_TRUE(server_.waitForRequestsTo(kTasksPath, 2));
    runTask(cubit_->loadTasks(true));
    gate->open();
    runTask(std::move(more));
    EXPECT_EQ(ids(), (QStringList{"t1", "t0"}));
    EXPECT_EQ(cubit_->state().page, 0);
    EXPECT_FALSE(cubit_->state().hasMore);
}

TEST_F(GlobalTaskCubitTest, ARemovalIsNotUndoneByAReadAskedBeforeIt)
{
    server_.replyJson("GET", kTasksPath, pageJson(Json::array({taskJson("t1"), taskJson("t2")})));
    runTask(cubit_->loadTasks(true));
    // The user filters, and deletes t1 from the list still shown while that read is held.
    auto gate = std::make_shared<ReplyGate>();
    // Shared by the handlers of two paths and atomic because they run off the test's thread.
    auto deleted = std::make_shared<std::atomic<bool>>(false);
    // The flag is looked at before the wait, so the read held from before the deletion keeps its
    // stale answer with t1 in it, even though the gate opens later.
    server_.handle("GET", kTasksPath, [gate, deleted](const RecordedRequest&) {
        if (!*deleted) {
            gate->wait();
            return Reply::json(pageJson(Json::array({taskJson("t1"), taskJson("t2")})));
        }
        return Reply::json(pageJson(Json::array({taskJson("t2")}), Json{{"total_count", 1}}));
    });
    server_.handle("DELETE", kTasksPath + "/t1", [deleted](const RecordedRequest&) {
        *deleted = true;
        return Reply::json(ok(nullptr));
    });
    auto filtered = cubit_->applyFilters({}, TaskType::research, {}, {}, {}, QString(), {});
    ASSERT_TRUE(server_.waitForRequestsTo(kTasksPath, 2));
    runTask(cubit_->deleteTask("t1"));
    // The total tells where the state came from: removing t1 locally takes 5 down to 4, so 1 can
    // only be the answer to the repeated read.
    ASSERT_TRUE(pumpUntil([&] { return cubit_->state().totalCount == 1; })) << "asked again in its place";
    // The repeated read keeps the filter of the one it stands in for.
    EXPECT_EQ(server_.lastRequest().param("type"), "research");
    gate->open();
    runTask(std::move(filtered));
    EXPECT_EQ(ids(), QStringList{"t2"});
    EXPECT_EQ(cubit_->state().totalCount, 1);
    // The first load, the held filtered read and its repetition. The late answer with t1 neither
    // changes the list nor causes a fourth.
    EXPECT_EQ(server_.requestCount(kTasksPath), 3u);
    EXPECT_FALSE(cubit_->state().isLoading);
}

} // namespace
