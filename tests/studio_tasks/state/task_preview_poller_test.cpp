// The detail panel's polling on the fake clock against the loopback server:
// at once and every 3 s with ticks that do not wait for earlier polls, the
// answers handed to the task list, the end with an answer that no longer
// runs, answers overtaken by another task or by a newer answer, the host's
// copies it takes, and a closed poller that drops what still comes.
#include "studio_tasks/state/task_preview_poller.h"

#include "studio_tasks/services/global_task_api.h"
#include "studio_tasks/state/global_task_cubit.h"
#include "studio_tasks/views/task_view_fixtures.h"

#include "studio_tasks/task_test_env.h"

#include "support/kit_test_util.h"
#include "support/reply_gate.h"

#include <atomic>
#include <functional>
#include <stdexcept>

using namespace mofan;
using namespace mofan::test;

namespace {

// Checks a TaskPreviewPoller that asks for one running task at its own path, at once and then on
// each tick of the fake clock. An answer goes into the task it shows, into the GlobalTaskCubit's
// list and to the change callback, unless it comes too late. The task comes from start or from the
// host through setHostTask, which can begin, stop or redirect the polling. Tests hold answers at a
// ReplyGate, advance the clock by kPollMs and wait with pollsEnded until no poll is open.
const std::string kPolledTaskPath = kTasksPath + "/t1";
const std::string kOtherTaskPath = kTasksPath + "/t2";

// The progress sits in the single assignment, and the task's own percentage is derived from it: 55
// here reads back as 55.
Json polledTaskJson(const std::string& status, double progress, const std::string& id = "t1")
{
    return Json{{"id", id},
                {"title", "写一篇春日随笔"},
                {"status", status},
                {"created_at", "2026-01-02T03:04:05Z"},
                {"updated_at", "2026-01-02T03:04:05Z"},
                {"assignments", Json::array({Json{{"id", "a1"},
                                                  {"task_id", id},
                                                  {"studio_id", "s1"},
                                                  {"assigned_at", "2026-01-02T03:04:05Z"},
                                                  {"progress_percentage", progress}}})}};
}

class TaskPreviewPollerTest : public StudioTestEnv {
protected:
    void SetUp() override
    {
        StudioTestEnv::SetUp();
        // Counts the notifications of the fixture's own poller; one that a test makes itself has
        // no such callback.
        poller_->setOnChange([this] { ++changes_; });
    }
    // The list holds t1 running at 40 %, as the page's list does.
    void listRunningTask()
    {
        server_.replyJson("GET", kTasksPath, ok(Json{{"tasks", Json::array({polledTaskJson("in_progress", 40)})}}));
        runTask(cubit_->loadTasks(true));
        ASSERT_EQ(cubit_->state().items.size(), 1);
    }
    // The default of 40 matches what listRunningTask puts into the list, so the host's copy and
    // the list agree at the start.
    static GlobalTask running(double progress = 40, const QString& id = QStringLiteral("t1"))
    {
        return makeTask({.id = id, .status = GlobalTaskStatus::inProgress, .progress = progress});
    }
    std::size_t polls() const { return server_.requestCount(kPolledTaskPath); }
    // Every poll on its way keeps the poller; the test's is the last one once all have ended.
    bool pollsEnded() const { return poller_.use_count() == 1; }
    // Throws when the id is not listed, since there is then no task to refer to.
    const GlobalTask& listed(const QString& id) const
    {
        for (const GlobalTask& task : cubit_->state().items)
            if (task.id == id)
                return task;
        throw std::runtime_error("not listed");
    }

    std::shared_ptr<GlobalTaskApi> api_ = std::make_shared<GlobalTaskApi>();
    std::shared_ptr<GlobalTaskCubit> cubit_ = std::make_shared<GlobalTaskCubit>(api_);
    // Declared after the api and the cubit because it is built from both.
    std::shared_ptr<TaskPreviewPoller> poller_ = std::make_shared<TaskPreviewPoller>(api_, cubit_, *clock_);
    int changes_ = 0;
};

TEST_F(TaskPreviewPollerTest, PollsAtOnceThenEvery3sWithoutWaitingForAnEarlierPoll)
{
    listRunningTask();
    auto gate = std::make_shared<ReplyGate>();
    // All polls wait at the same gate, so the later ones can only be seen if a tick does not wait
    // for an answer.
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
    // Answers let go together come in any order: each newer than those taken lands.
    ASSERT_TRUE(pumpUntil([&] { return pollsEnded(); }));
    // Between one and three answers may land: one that arrives after a newer one is dropped. All
    // of them say 55, so the end result does not depend on the order.
    EXPECT_GE(changes_, 1);
    // One poll at the start and one for each of the two ticks.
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
    // Three intervals pass without a request, so the count stays at the single poll from the
    // start.
    clock_->advance(3 * TaskPreviewPoller::kPollMs);
    EXPECT_EQ(polls(), 1u);
}

TEST_F(TaskPreviewPollerTest, ATaskThatDoesNotRunIsNotPolledUntilTheHostsCopyRuns)
{
    server_.replyJson("GET", kPolledTaskPath, ok(polledTaskJson("in_progress", 40)));
    GlobalTask paused = makeTask({.id = "t1", .title = "旧标题", .status = GlobalTaskStatus::paused, .progress = 40.0});
    poller_->start(paused);
    // A paused task is shown but not polled.
    EXPECT_FALSE(poller_->isPolling());
    GlobalTask retitled = paused;
    retitled.title = QStringLiteral("新标题");
    poller_->setHostTask(retitled);
    EXPECT_EQ(poller_->shownTask()->title, "旧标题") << "only id, status, progress or model count";
    GlobalTask started = retitled;
    // The status is a change that counts, so now the whole copy is taken, with the title that was
    // passed over before. The started status counts as running, like inProgress.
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
    // Closed while the poll is held, so the answer is certain to arrive afterwards.
    poller_->close();
    EXPECT_FALSE(poller_->isPolling());
    gate->open();
    // The answer has come once a later request of the same client is answered.
    runTask(cubit_->loadTasks(true));
    // Delivers whatever is still queued, so an answer wrongly taken would show in the counter
    // below.
    QApplication::processEvents();
    // Neither starting nor closing notifies; a count above zero could only come from the dropped
    // answer.
    EXPECT_EQ(changes_, 0);
    EXPECT_EQ(cubit_->state().items.front().status, GlobalTaskStatus::inProgress);
    clock_->advance(2 * TaskPreviewPoller::kPollMs);
    EXPECT_EQ(polls(), 1u);
}

TEST_F(TaskPreviewPollerTest, AnAnswerAboutTheTaskShownBeforeChangesNothing)
{
    server_.replyJson("GET", kTasksPath,
                      ok(Json{{"tasks", Json::array({polledTaskJson("in_progress", 40),
                                                     polledTaskJson("in_progress", 10, "t2")})}}));
    runTask(cubit_->loadTasks(true));
    auto gate = std::make_shared<ReplyGate>();
    server_.handle("GET", kPolledTaskPath, [gate](const RecordedRequest&) {
        gate->wait();
        return Reply::json(ok(polledTaskJson("completed", 100)));
    });
    server_.replyJson("GET", kOtherTaskPath, ok(polledTaskJson("in_progress", 20, "t2")));
    poller_->start(running());
    ASSERT_TRUE(server_.waitForRequestsTo(kPolledTaskPath, 1));
    // Another id makes the poller switch tasks, while the poll for t1 is still open.
    poller_->setHostTask(running(10, "t2"));
    // The host's copy says 10 and the server 20, so reaching 20 proves that t2's own answer was
    // taken.
    ASSERT_TRUE(pumpUntil([&] { return poller_->shownTask()->progressPercentage() == 20; })) << "t2 polled at once";
    gate->open();
    ASSERT_TRUE(pumpUntil([&] { return pollsEnded(); }));
    EXPECT_EQ(poller_->shownTask()->id, "t2");
    EXPECT_TRUE(poller_->isPolling()) << "t1's end does not end t2's polling";
    // The late answer said completed. It is kept from the list too, not just from the panel.
    EXPECT_EQ(listed("t1").status, GlobalTaskStatus::inProgress);
    EXPECT_DOUBLE_EQ(listed("t2").progressPercentage(), 20);
    clock_->advance(TaskPreviewPoller::kPollMs);
    // The tick asks for t2; its second request follows the one sent when the task was switched.
    EXPECT_TRUE(server_.waitForRequestsTo(kOtherTaskPath, 2));
    EXPECT_TRUE(pumpUntil([&] { return pollsEnded(); }));
}

TEST_F(TaskPreviewPollerTest, AnAnswerOlderThanOneTakenChangesNothing)
{
    listRunningTask();
    // The first poll is held and says the task still runs; the next says it completed.
    auto gate = std::make_shared<ReplyGate>();
    // Atomic because the second request is handled while the handler of the first is still
    // blocked.
    auto asked = std::make_shared<std::atomic<int>>(0);
    server_.handle("GET", kPolledTaskPath, [gate, asked](const RecordedRequest&) {
        // fetch_add gives the value before the increment, so just the first request sees 0 and is
        // held.
        if (asked->fetch_add(1) == 0) {
            gate->wait();
            return Reply::json(ok(polledTaskJson("in_progress", 60)));
        }
        return Reply::json(ok(polledTaskJson("completed", 100)));
    });
    poller_->start(running());
    // The first poll has to be counted before the clock moves, or the tick's poll could take its
    // place at the gate.
    ASSERT_TRUE(server_.waitForRequestsTo(kPolledTaskPath, 1));
    clock_->advance(TaskPreviewPoller::kPollMs);
    ASSERT_TRUE(pumpUntil([&] { return !poller_->isPolling(); })) << "the completed answer ends polling";
    gate->open();
    // Now the older answer, 60 and still running, has come too. It must neither undo the completed
    // status nor start the polling again.
    ASSERT_TRUE(pumpUntil([&] { return pollsEnded(); }));
    EXPECT_EQ(poller_->shownTask()->status, GlobalTaskStatus::completed);
    EXPECT_EQ(listed("t1").status, GlobalTaskStatus::completed);
    EXPECT_FALSE(poller_->isPolling());
}

TEST_F(TaskPreviewPollerTest, AnAnswerAskedBeforeTheHostsNewerCopyChangesNothing)
{
    listRunningTask();
    auto gate = std::make_shared<ReplyGate>();
    server_.handle("GET", kPolledTaskPath, [gate](const RecordedRequest&) {
        gate->wait();
        return Reply::json(ok(polledTaskJson("in_progress", 60)));
    });
    poller_->start(running());
    ASSERT_TRUE(server_.waitForRequestsTo(kPolledTaskPath, 1));
    // The list reloaded meanwhile and found the task completed.
    GlobalTask completed = running(100);
    completed.status = GlobalTaskStatus::completed;
    // The poll was asked before this copy arrived, which makes its answer the older knowledge. As
    // the copy no longer runs, it also ends the polling.
    poller_->setHostTask(completed);
    EXPECT_FALSE(poller_->isPolling());
    gate->open();
    ASSERT_TRUE(pumpUntil([&] { return pollsEnded(); }));
    EXPECT_EQ(poller_->shownTask()->status, GlobalTaskStatus::completed);
    EXPECT_EQ(listed("t1").status, GlobalTaskStatus::inProgress) << "the running answer not handed to the list";
}

TEST_F(TaskPreviewPollerTest, TheHostsCopyIsTakenWhenItsProgressOrModelChanged)
{
    // The title alone does not make the poller take a copy; progress or the model choice does, and
    // also has it poll without waiting for a tick.
    const struct {
        const char* what;
        std::function<void(GlobalTask&)> change;
        bool taken;
    } cases[] = {
        {"progress", [](GlobalTask& t) { t.assignments[0].progressPercentage = 60; }, true},
        {"advanced model", [](GlobalTask& t) { t.isPrimaryModel = true; }, true},
        {"title only", [](GlobalTask& t) { t.title = QStringLiteral("新标题"); }, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        server_.clearRequests();
        server_.replyJson("GET", kPolledTaskPath, ok(polledTaskJson("in_progress", 40)));
        // A new poller for each round, so the shown task and the answers taken start afresh.
        poller_ = std::make_shared<TaskPreviewPoller>(api_, cubit_, *clock_);
        poller_->start(running());
        // Both conditions are needed: the count shows that the first poll was sent, the other that
        // its answer has been dealt with. Only then does use_count tell about the next poll.
        ASSERT_TRUE(pumpUntil([&] { return polls() == 1 && pollsEnded(); }));
        GlobalTask host = running();
        c.change(host);
        poller_->setHostTask(host);
        // Compares whole tasks: a copy that is taken is shown exactly as given, before any answer
        // changes it.
        EXPECT_EQ(*poller_->shownTask() == host, c.taken) << "shown";
        // A poll on its way holds a reference to the poller, so use_count rises above 1 as soon as
        // setHostTask starts one.
        EXPECT_EQ(!pollsEnded(), c.taken) << "a poll started at once";
        EXPECT_TRUE(poller_->isPolling());
        ASSERT_TRUE(pumpUntil([&] { return pollsEnded(); }));
        // The clock stands still in this test, so no tick adds to the count: one poll from the
        // start, and one more if the copy was taken.
        EXPECT_EQ(polls(), c.taken ? 2u : 1u);
        poller_->close();
    }
}

} // namespace
