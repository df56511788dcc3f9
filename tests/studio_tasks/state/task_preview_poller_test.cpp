// The detail panel's polling on the fake clock against the loopback server:
// at once and every 3 s with ticks that do not wait for earlier polls, the
// answers handed to the task list, the end with an answer that no longer
// runs, and a closed poller that drops what still comes.
#include "studio_tasks/state/task_preview_poller.h"

#include "studio_tasks/services/global_task_api.h"
#include "studio_tasks/state/global_task_cubit.h"
#include "studio_tasks/views/task_view_fixtures.h"

#include "studio_tasks/task_test_env.h"

#include "support/kit_test_util.h"
#include "support/reply_gate.h"

using namespace mofan;
using namespace mofan::test;

namespace {

const std::string kPolledTaskPath = kTasksPath + "/t1";

Json polledTaskJson(const std::string& status, double progress)
{
    return Json{{"id", "t1"},
                {"title", "写一篇春日随笔"},
                {"status", status},
                {"created_at", "2026-01-02T03:04:05Z"},
                {"updated_at", "2026-01-02T03:04:05Z"},
                {"assignments", Json::array({Json{{"id", "a1"},
                                                  {"task_id", "t1"},
                                                  {"studio_id", "s1"},
                                                  {"assigned_at", "2026-01-02T03:04:05Z"},
                                                  {"progress_percentage", progress}}})}};
}

class TaskPreviewPollerTest : public StudioTestEnv {
protected:
    void SetUp() override
    {
        StudioTestEnv::SetUp();
        poller_->setOnChange([this] { ++changes_; });
    }
    // The list holds t1 running at 40 %, as the page's list does.
    void listRunningTask()
    {
        server_.replyJson("GET", kTasksPath, ok(Json{{"tasks", Json::array({polledTaskJson("in_progress", 40)})}}));
        runTask(cubit_->loadTasks(true));
        ASSERT_EQ(cubit_->state().items.size(), 1);
    }
    static GlobalTask running(double progress = 40)
    {
        return makeTask({.id = "t1", .status = GlobalTaskStatus::inProgress, .progress = progress});
    }
    std::size_t polls() const { return server_.requestCount(kPolledTaskPath); }

    std::shared_ptr<GlobalTaskApi> api_ = std::make_shared<GlobalTaskApi>();
    std::shared_ptr<GlobalTaskCubit> cubit_ = std::make_shared<GlobalTaskCubit>(api_);
    std::shared_ptr<TaskPreviewPoller> poller_ = std::make_shared<TaskPreviewPoller>(api_, cubit_, *clock_);
    int changes_ = 0;
};

TEST_F(TaskPreviewPollerTest, PollsAtOnceThenEvery3sWithoutWaitingForAnEarlierPoll)
{
    listRunningTask();
    auto gate = std::make_shared<ReplyGate>();
    server_.handle("GET", kPolledTaskPath, [gate](const RecordedRequest&) {
        gate->wait();
        return Reply::json(ok(polledTaskJson("in_progress", 55)));
    });
    poller_->start(running());
    ASSERT_TRUE(server_.waitForRequestsTo(kPolledTaskPath, 1)) << "at once";
    EXPECT_TRUE(poller_->isPolling());
    clock_->advance(TaskPreviewPoller::kPollMs);
    ASSERT_TRUE(server_.waitForRequestsTo(kPolledTaskPath, 2)) << "while the first is unanswered";
    clock_->advance(TaskPreviewPoller::kPollMs);
    ASSERT_TRUE(server_.waitForRequestsTo(kPolledTaskPath, 3));
    gate->open();
    ASSERT_TRUE(pumpUntil([&] { return changes_ == 3; })) << "each answer taken";
    EXPECT_EQ(polls(), 3u);
    EXPECT_DOUBLE_EQ(poller_->currentTask()->progressPercentage(), 55);
    EXPECT_DOUBLE_EQ(cubit_->state().items.front().progressPercentage(), 55) << "handed to the list";
    EXPECT_TRUE(poller_->isPolling());
}

TEST_F(TaskPreviewPollerTest, AnAnswerThatNoLongerRunsEndsPollingAndReachesTheList)
{
    listRunningTask();
    server_.replyJson("GET", kPolledTaskPath, ok(polledTaskJson("completed", 100)));
    poller_->start(running());
    ASSERT_TRUE(pumpUntil([&] { return !poller_->isPolling(); }));
    EXPECT_EQ(changes_, 2) << "the answer, then the end of polling";
    EXPECT_EQ(poller_->shownTask()->status, GlobalTaskStatus::completed);
    EXPECT_EQ(cubit_->state().items.front().status, GlobalTaskStatus::completed);
    clock_->advance(3 * TaskPreviewPoller::kPollMs);
    EXPECT_EQ(polls(), 1u);
}

TEST_F(TaskPreviewPollerTest, ATaskThatDoesNotRunIsNotPolledUntilTheHostsCopyRuns)
{
    server_.replyJson("GET", kPolledTaskPath, ok(polledTaskJson("in_progress", 40)));
    GlobalTask paused = makeTask({.id = "t1", .title = "旧标题", .status = GlobalTaskStatus::paused, .progress = 40.0});
    poller_->start(paused);
    EXPECT_FALSE(poller_->isPolling());
    GlobalTask retitled = paused;
    retitled.title = QStringLiteral("新标题");
    poller_->setHostTask(retitled);
    EXPECT_EQ(poller_->shownTask()->title, "旧标题") << "only id, status, progress or model count";
    GlobalTask started = retitled;
    started.status = GlobalTaskStatus::started;
    const int changesBeforeAnswer = changes_;
    poller_->setHostTask(started);
    EXPECT_EQ(poller_->shownTask()->title, "新标题");
    EXPECT_TRUE(poller_->isPolling());
    EXPECT_TRUE(server_.waitForRequestsTo(kPolledTaskPath, 1)) << "polled at once";
    // Its answer taken, so that no request is still on its way when the test's server goes.
    EXPECT_TRUE(pumpUntil([&] { return changes_ > changesBeforeAnswer; }));
}

TEST_F(TaskPreviewPollerTest, AClosedPollerDropsTheAnswerOnItsWay)
{
    listRunningTask();
    auto gate = std::make_shared<ReplyGate>();
    server_.handle("GET", kPolledTaskPath, [gate](const RecordedRequest&) {
        gate->wait();
        return Reply::json(ok(polledTaskJson("completed", 100)));
    });
    poller_->start(running());
    ASSERT_TRUE(server_.waitForRequestsTo(kPolledTaskPath, 1));
    poller_->close();
    EXPECT_FALSE(poller_->isPolling());
    gate->open();
    // The answer has come once a later request of the same client is answered.
    runTask(cubit_->loadTasks(true));
    QApplication::processEvents();
    EXPECT_EQ(changes_, 0);
    EXPECT_EQ(cubit_->state().items.front().status, GlobalTaskStatus::inProgress);
    clock_->advance(2 * TaskPreviewPoller::kPollMs);
    EXPECT_EQ(polls(), 1u);
}

} // namespace
