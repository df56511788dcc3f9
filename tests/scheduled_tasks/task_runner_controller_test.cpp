// The runner's controller as the views use it, with the registered runner
// and planned-task store over the loopback server on a fake clock: its 3 s
// messages, refreshes, runs started and stopped, the failure report of an
// automatic run, the panel and preview, the calendar reload and its
// replacement at a relaunch.
#include "scheduled_tasks/task_runner_controller.h"

#include "scheduled_tasks/task_runner_test_env.h"

#include "core/launch/launch_composition.h"
#include "core/launch/launch_context.h"
#include "core/launch/launch_options.h"
#include "scheduled_tasks/register_scheduled_tasks.h"
#include "scheduled_tasks/state/planned_creation_bloc.h"
#include "scheduled_tasks/task_runner_service.h"
#include "scheduled_tasks/task_runner_start_task.h"
#include "support/console_capture.h"

#include <algorithm>
#include <map>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

using namespace mofan;
using namespace mofan::test;

namespace {

// The fixture runs the registered services against server_ while time stands still until a test
// moves clock_. A test usually fills serverTasks_, calls startController, starts a run with
// waitForRun, and then reads shown_ and the recorded requests. Tasks must be put on the server
// before startController if the first list is to contain them.
class TaskRunnerControllerTest : public TaskRunnerTestEnv {
protected:
    void SetUp() override
    {
        TaskRunnerTestEnv::SetUp();
        LaunchComposition::Options options;
        // The composition gets a bare pointer to the fixture's clock, so the timers under test
        // move only through clock_. The composition itself is local to SetUp; what it registers
        // stays in registry_ for the test.
        options.clock = clock_.get();
        LaunchComposition composition(*registry_, Environment::unitTest, std::make_shared<LaunchOptions>(), options);
        registerTaskRunner(composition);
    }
    void TearDown() override
    {
        // The controller goes before the runner it listens to, the same order the relaunch test
        // demands. The readiness check keeps teardown from asking the registry for a runner that
        // is not ready.
        TaskRunnerController::instance()->destroy();
        if (registry_->isReady<TaskRunnerService>())
            registry_->get<TaskRunnerService>()->dispose();
    }

    // The controller, with the runner's first list loaded.
    std::shared_ptr<TaskRunnerController> startController()
    {
        auto controller = TaskRunnerController::instance();
        // Both halves of the condition matter: before the first request goes out the state may not
        // be loading yet, and once the request is recorded its answer may still be outstanding.
        // EXPECT is used because a gtest ASSERT cannot stand in a function that returns a value.
        EXPECT_TRUE(pumpUntil([&] {
            return server_.requestCount(kTodayTasksPath) >= 1 && !controller->runnerState().isLoading;
        }));
        // Records a message when the visible text changes. A hidden message counts as empty, so
        // the same text is recorded again after it was hidden, but only once while it stays up.
        // The lambda captures a bare pointer: a shared one would let the controller's own listener
        // keep it alive, and the relaunch test could not see it go.
        shownMessages_ = controller->listen([this, c = controller.get()] {
            const QString text = c->runnerMessageVisible() ? c->runnerMessage().value_or(QString()) : QString();
            if (text != lastMessage_) {
                lastMessage_ = text;
                if (!text.isEmpty())
                    shown_ << text;
            }
        });
        return controller;
    }
    void waitForRun(const std::shared_ptr<TaskRunnerController>& controller)
    {
        // The clock reads 09:30, so a task set for 09:00 is already overdue and its timer can fire
        // without moving time, while one at 11:00 stays waiting. Only the work around the run,
        // such as requests, needs the pumping below.
        clock_->runDue();
        ASSERT_TRUE(pumpUntil([&] { return controller->isExecuting(); }));
    }
    std::shared_ptr<TaskRunnerService> service() const { return registry_->get<TaskRunnerService>(); }
    std::shared_ptr<PlannedCreationBloc> store() const { return registry_->get<PlannedCreationBloc>(); }
    // The months the store asked the server for, in order.
    std::vector<std::string> monthsAsked() const
    {
        std::vector<std::string> months;
        for (const RecordedRequest& request : server_.requestsTo(kMonthTasksPath))
            months.push_back(request.param("month"));
        return months;
    }
    // Sends a load of a sentinel month and waits for it: every store request
    // sent before has gone out by then.
    // The default sentinel alternates: a reload of the month on show (the
    // last sentinel) is then asked apart from the next sentinel.
    void drainStore(std::string sentinel = {})
    {
        // With drains_ at 0 the sentinel is 2030-01, at 1 it is 2030-02, and so on in turn.
        if (sentinel.empty())
            sentinel = drains_++ % 2 ? "2030-02" : "2030-01";
        // The refresh is forced so that a sentinel loaded earlier is asked from the server again
        // instead of being met from what the store holds.
        store()->add(PlannedCreationEventLoadTasksByMonth{QString::fromStdString(sentinel), Nullable<bool>(true), {}});
        // The last recorded month must not already be the sentinel when this starts, or the wait
        // could end too early; callers clear the requests or let the sentinels alternate. The
        // loading flag is checked too because a request is recorded before its answer has reached
        // the store.
        ASSERT_TRUE(pumpUntil([&] {
            const auto months = monthsAsked();
            return !months.empty() && months.back() == sentinel && !store()->state().isLoadingTasks;
        }));
    }

    // Non-empty messages in the order they appeared; tests clear it to look at one step alone.
    QStringList shown_;
    QString lastMessage_;
    int drains_ = 0;
    // Holds the recorder's subscription; the relaunch test cancels it before letting the
    // controller go.
    Subscription shownMessages_;
};

TEST_F(TaskRunnerControllerTest, AMessageLivesThreeSecondsAndANewerOneReplacesIt)
{
    auto controller = startController();
    controller->showRunnerMessage(QStringLiteral("第一条"));
    clock_->advance(2000);
    controller->showRunnerMessage(QStringLiteral("第二条"));
    EXPECT_EQ(controller->runnerMessage(), QStringLiteral("第二条"));
    // The first message would have ended at 3000 ms and the second, shown at 2000, ends at 5000.
    // This step reaches 4999, past the first one's end, so a timer left over from the first
    // message would hide the second here.
    clock_->advance(2999);
    EXPECT_TRUE(controller->runnerMessageVisible()) << "the second has its own 3 s";
    clock_->advance(1);
    EXPECT_FALSE(controller->runnerMessageVisible());
    // Expiry clears the text as well as the visibility.
    EXPECT_FALSE(controller->runnerMessage());
    EXPECT_EQ(shown_, (QStringList{"第一条", "第二条"}));
}

TEST_F(TaskRunnerControllerTest, OnlyAForcedRefreshTellsTheUser)
{
    auto controller = startController();
    runTask(controller->refreshTaskList(false));
    EXPECT_TRUE(shown_.isEmpty());
    // Counted after the silent refresh, so the one extra fetch below belongs to the forced refresh
    // alone.
    const std::size_t fetches = server_.requestCount(kTodayTasksPath);
    runTask(controller->refreshTaskList(true));
    EXPECT_EQ(server_.requestCount(kTodayTasksPath), fetches + 1);
    EXPECT_EQ(shown_, (QStringList{"正在刷新任务列表...", "任务列表已更新"}));
}

TEST_F(TaskRunnerControllerTest, TheFirstRefreshComesHalfASecondAfterCreation)
{
    auto controller = startController();
    const std::size_t fetches = server_.requestCount(kTodayTasksPath);
    // startController does not move the clock, so the whole delay is still ahead: nothing may be
    // sent at 499 ms, and the request goes out at 500.
    clock_->advance(499);
    // Lets a request sent too early reach the server; without this the count could look unchanged
    // merely because nothing had been delivered yet.
    processPendingEvents();
    EXPECT_EQ(server_.requestCount(kTodayTasksPath), fetches);
    clock_->advance(1);
    EXPECT_TRUE(server_.waitForRequestsTo(kTodayTasksPath, fetches + 1));
    EXPECT_TRUE(shown_.isEmpty());
}

TEST_F(TaskRunnerControllerTest, RunsStartedByTheTimerAndByHand)
{
    serverTasks_->put(todayTask("t1", "09:00"));
    serverTasks_->put(todayTask("t2", "10:00"));
    serverTasks_->put(todayTask("t3", "11:00"));
    auto controller = startController();
    // An overdue task still counts as next: t1 was due at 09:00 and the clock is at 09:30.
    EXPECT_EQ(controller->nextScheduledTask()->id, "t1");
    EXPECT_EQ(controller->scheduledTaskCount(), 3);
    waitForRun(controller);
    EXPECT_EQ(shown_.last(), "开始执行任务: 标题t1");
    EXPECT_EQ(controller->statusTextOf(controller->runnerState().tasks.at(0)), "执行中");
    EXPECT_EQ(controller->statusTextOf(controller->runnerState().tasks.at(1)), "待执行");

    // Running the unknown stops the run first.
    EXPECT_FALSE(runTask(controller->executeTaskNow(QStringLiteral("t9"))));
    EXPECT_EQ(shown_.last(), "执行任务时出错: Exception: 找不到指定任务");
    EXPECT_FALSE(controller->isExecuting());
    // The stop comes before the lookup, so t1 ends as cancelled although no other task takes its
    // place.
    EXPECT_EQ(serverTasks_->statusOf("t1"), "cancelled");

    // A task finished elsewhere is refused by its check.
    serverTasks_->setStatus("t2", "completed");
    EXPECT_FALSE(runTask(controller->executeTaskNow(QStringLiteral("t2"))));
    EXPECT_EQ(shown_.last(), "开始执行任务失败，请稍后再试");

    // Starting by hand does not wait for the scheduled time: t3 is due at 11:00 and runs at 09:30.
    EXPECT_TRUE(runTask(controller->executeTaskNow(QStringLiteral("t3"))));
    EXPECT_EQ(controller->runnerState().currentTask->id, "t3");
    EXPECT_EQ(shown_.last(), "开始执行任务: 标题t3");
}

TEST_F(TaskRunnerControllerTest, AStopThatFailsKeepsTheNewTaskFromStarting)
{
    serverTasks_->put(todayTask("t1", "09:00"));
    serverTasks_->put(todayTask("t2", "11:00"));
    auto controller = startController();
    waitForRun(controller);
    // A listener that fails at the stop's first change makes the stop fail.
    bool failNext = true;
    // The exchange makes the listener throw once only, so the later changes, including those that
    // bring up the messages, pass through it. The subscription is kept in a local to stay in place
    // for the call below.
    auto failing = service()->listen([&](const TaskRunnerState&) {
        if (std::exchange(failNext, false))
            throw std::runtime_error("监听出错");
    });
    ConsoleCapture console;
    EXPECT_FALSE(runTask(controller->executeTaskNow(QStringLiteral("t2"))));
    EXPECT_TRUE(console.texts().contains("停止任务时出错: 监听出错"));
    // Two messages come from one call: the stop reports its own failure, then the start reports
    // that it gave up because of it. The server still has t2 as scheduled, so it was never begun.
    EXPECT_EQ(shown_.mid(shown_.size() - 2), (QStringList{"停止任务失败，请稍后再试", "无法停止当前任务，请稍后再试"}));
    EXPECT_EQ(serverTasks_->statusOf("t2"), "scheduled");
}

TEST_F(TaskRunnerControllerTest, PanelAndPreview)
{
    serverTasks_->put(todayTask("t1", "09:00"));
    serverTasks_->put(todayTask("t2", "11:00"));
    auto controller = startController();
    QList<bool> told;
    controller->setOnPanelVisibilityChanged([&](bool visible) { told << visible; });
    controller->showPanel();
    controller->showPanel();
    controller->togglePanel();
    controller->togglePanel();
    controller->hidePanel();
    // Five calls give four callbacks, because the second showPanel changes nothing: show gives
    // true, the toggles give false and true, and hide gives false.
    EXPECT_EQ(told, (QList<bool>{true, false, true, false}));

    waitForRun(controller);
    // Copied out of the state, so both tasks stay usable when the runner replaces its list.
    const ScheduledTask running = controller->runnerState().tasks.at(0);
    const ScheduledTask other = controller->runnerState().tasks.at(1);
    controller->previewTask(other);
    EXPECT_TRUE(controller->isPreviewed(QStringLiteral("t2")));
    controller->previewTask(running);
    EXPECT_EQ(shown_.last(), "该任务正在执行中，无法预览");
    EXPECT_TRUE(controller->isPreviewed(QStringLiteral("t2"))) << "the old preview stays";
    controller->clearPreviewTask();
    EXPECT_FALSE(controller->previewedTask());

    controller->showPanel();
    // The panel is open and the refusal message is still within its 3 s, so the checks below show
    // that neither carries over. The old controller is still held here, so the new one cannot take
    // its address and the comparison is meaningful.
    controller->destroy();
    auto fresh = TaskRunnerController::instance();
    EXPECT_NE(fresh, controller);
    EXPECT_FALSE(fresh->panelVisible());
    EXPECT_FALSE(fresh->previewedTask());
    EXPECT_FALSE(fresh->runnerMessage());
}

struct MonthCase {
    const char* name;
    std::map<std::string, Json> months; // what the server has
    const char* shownMonth;              // loaded into the store first; "" for none
    // True also when the store holds nothing: an empty store counts as showing the current month.
    bool showsCurrentMonth;
};

TEST_F(TaskRunnerControllerTest, TheCalendarReloadsTheMonthOnShow)
{
    const std::vector<MonthCase> cases = {
        {"empty store", {}, "", true},
        {"this month on show", {{"2025-03", Json::array({plannedTaskJson("m1", "2025-03-20T10:00:00.000+08:00")})}},
         "2025-03", true},
        {"another month on show", {{"2025-04", Json::array({plannedTaskJson("m2", "2025-04-02T10:00:00.000+08:00")})}},
         "2025-04", false},
        {"an empty other month on show", {{"2025-05", Json::array()}}, "2025-05", false},
    };
    auto controller = startController();
    for (const MonthCase& c : cases) {
        SCOPED_TRACE(c.name);
        replyMonths(c.months);
        // Drops what the previous case loaded, so that each case starts from an empty store.
        store()->add(PlannedCreationEventClearCache{});
        // Here the helper is used to put a month on show, not to drain. The wait is sound because
        // the last month asked in the case before was 2030-01, not this one.
        if (*c.shownMonth)
            drainStore(c.shownMonth);
        EXPECT_EQ(controller->isShowingCurrentMonth(), c.showsCurrentMonth);
        // The load that set up the case must not count as a reload.
        server_.clearRequests();
        controller->refreshPlannedCalendarAfterRun();
        drainStore("2030-01");
        // The month on show is loaded again; this month, when not on show,
        // is only dropped.
        const std::vector<std::string> expected = c.showsCurrentMonth ? std::vector<std::string>{"2025-03", "2030-01"}
                                                                       : std::vector<std::string>{c.shownMonth, "2030-01"};
        EXPECT_EQ(monthsAsked(), expected);
    }
}

TEST_F(TaskRunnerControllerTest, AFailedAutomaticRunIsReported)
{
    serverTasks_->put(todayTask("t1", "09:00"));
    serverTasks_->put(todayTask("t2", "11:00"));
    auto controller = startController();

    // Without a run nothing happens.
    server_.clearRequests();
    runTask(controller->failTaskWithError(QStringLiteral("t")));
    EXPECT_EQ(server_.requestCount(), 0u);
    EXPECT_TRUE(shown_.isEmpty());

    waitForRun(controller);
    // Clears the start message and the requests made by starting the run, so that everything
    // counted below comes from the failure report.
    shown_.clear();
    server_.clearRequests();
    ConsoleCapture console;
    runTask(controller->failTaskWithError(QStringLiteral("生成失败")));
    EXPECT_EQ(statusBodiesOf("t1"), (std::vector<Json>{statusBody("failed", Json{{"错误信息", "生成失败"}})}));
    EXPECT_TRUE(console.texts().contains("处理任务执行失败，刷新任务列表"));
    EXPECT_EQ(server_.requestCount(kTodayTasksPath), 1u);
    EXPECT_FALSE(controller->isExecuting());
    EXPECT_EQ(controller->runnerState().step, TaskExecutionStep::none);
    EXPECT_EQ(controller->runnerState().tasks.at(0).status, TaskStatus::failed);
    // The bare error text appears first and the prefixed one replaces it, so one failure is
    // recorded as two messages.
    EXPECT_EQ(shown_, (QStringList{"生成失败", "任务执行失败: 生成失败"}));
    // The calendar reload goes through the store and may reach the server after failTaskWithError
    // has finished, so it has to be waited for.
    EXPECT_TRUE(server_.waitForRequestsTo(kMonthTasksPath, 1));
    EXPECT_EQ(monthsAsked(), std::vector<std::string>{"2025-03"});
    // The clock has not moved since the failure, so the last message has its full 3000 ms left.
    clock_->advance(2999);
    EXPECT_TRUE(controller->runnerMessageVisible());
    clock_->advance(1);
    EXPECT_FALSE(controller->runnerMessageVisible());
}

TEST_F(TaskRunnerControllerTest, AFailureReportTheServerRefusesOrThatThrowsStillEndsTheRun)
{
    serverTasks_->put(todayTask("t1", "09:00"));
    // Due at the same time as t1 and also overdue, so it can start as soon as the first run has
    // ended, without moving the clock.
    serverTasks_->put(todayTask("t2", "09:00"));
    serverTasks_->refuseStatus("failed");
    auto controller = startController();
    waitForRun(controller);
    ConsoleCapture console;
    runTask(controller->failTaskWithError(QStringLiteral("t")));
    EXPECT_TRUE(console.texts().contains("警告：更新任务状态失败，任务ID: t1"));
    // A refused status update is only logged; the run ends and the user is told all the same.
    EXPECT_FALSE(controller->isExecuting());
    EXPECT_EQ(shown_.last(), "任务执行失败: t");

    // The next due task runs; this time the failed state's listener throws.
    waitForRun(controller);
    EXPECT_EQ(controller->runnerState().currentTask->id, "t2");
    auto failing = service()->listen([](const TaskRunnerState& state) {
        // Matches the bare text only. The state that follows has the update error appended to its
        // message, so it no longer matches and gets through, which is why the longer text is the
        // first one recorded.
        if (state.step == TaskExecutionStep::failed && state.message == QStringLiteral("t"))
            throw std::runtime_error("监听出错");
    });
    shown_.clear();
    runTask(controller->failTaskWithError(QStringLiteral("t")));
    EXPECT_TRUE(console.texts().contains("处理任务执行失败时出错: 监听出错"));
    EXPECT_EQ(shown_, (QStringList{"t\n(同时更新状态时出错: 监听出错)", "任务执行失败: t"}));
    EXPECT_FALSE(controller->isExecuting());
}

TEST_F(TaskRunnerControllerTest, ARelaunchDestroysTheControllerThenDisposesTheRunner)
{
    serverTasks_->put(todayTask("t1", "11:00"));
    TaskRunnerStartTask startTask;
    LaunchContext context{&*registry_, Environment::unitTest};
    runTask(startTask.run(context));
    auto controller = startController();
    int heard = 0;
    auto hearing = controller->listen([&] { ++heard; });
    auto runner = service();
    // Started but not awaited, so the refresh is still under way when everything is disposed.
    auto pending = controller->refreshTaskList(false);

    ConsoleCapture console;
    runTask(startTask.dispose());
    // The order is part of the check: the controller has to be gone before the runner it uses is
    // disposed.
    EXPECT_EQ(console.texts(), (QStringList{"TaskRunnerController destroy", "TaskRunnerService dispose"}));
    EXPECT_TRUE(controller->isDisposed());
    EXPECT_TRUE(runner->isDisposed());
    const int heardAtDisposal = heard;
    // The controller goes away while the runner's refresh is still out.
    std::weak_ptr<TaskRunnerController> gone = controller;
    // Nothing in the test may hold or use the controller after the reset. The recorder reads it
    // through a bare pointer, so it has to be cancelled first.
    hearing.cancel();
    shownMessages_.cancel();
    controller.reset();
    serverTasks_->put(todayTask("t2", "12:00"));
    // Drives the disposed runner and then finishes the pending refresh, so that a late answer gets
    // its chance to reach the controller that is gone.
    runTask(runner->refreshTodayTasks(true));
    runTask(std::move(pending));
    // Ten seconds pass both the 500 ms first refresh and the 3 s message time. A timer still
    // holding the controller would keep the weak pointer alive, and one still reporting would
    // raise the count.
    clock_->advance(10 * 1000);
    EXPECT_TRUE(gone.expired());
    EXPECT_EQ(heard, heardAtDisposal);
}

} // namespace

namespace {

// Whether the action reloaded the planned calendar: the sentinel load drains
// the store, and a reload shows as the month on show asked before it.
bool runnerActionReloadedCalendar(const std::vector<std::string>& months)
{
    // The sentinel always adds one entry, so 2030-01 alone means no reload, while 2025-03 followed
    // by 2030-01 means there was one. The caller has to clear the requests before the action and
    // drain after it.
    return months.size() > 1;
}

} // namespace

TEST_F(TaskRunnerControllerTest, CancelStopsTheRunningTaskOrCancelsAScheduledOne)
{
    replyMonths({});
    serverTasks_->put(todayTask("t1", "09:00"));
    serverTasks_->put(todayTask("t2", "11:00"));
    serverTasks_->put(todayTask("t3", "12:00", "inProgress"));
    serverTasks_->put(todayTask("t4", "13:00", "completed"));
    auto controller = startController();
    waitForRun(controller);

    // The running task is stopped through the stop of the run, and nothing else follows.
    server_.clearRequests();
    EXPECT_TRUE(runTask(controller->cancelTask(QStringLiteral("t1"))));
    EXPECT_FALSE(controller->isExecuting());
    EXPECT_EQ(serverTasks_->statusOf("t1"), "cancelled");
    // This first drain leaves 2030-01 as the month on show, which the first case below is then
    // expected to reload.
    drainStore();
    EXPECT_FALSE(runnerActionReloadedCalendar(monthsAsked()));

    struct CancelCase {
        const char* id;
        bool refuse;
        bool result;
        const char* message; // "" for none
        const char* serverStatus;
    };
    // The order of the rows matters: t2 is refused first and must still be scheduled for the last
    // row to cancel it. The unknown id gives no message, and its server status reads as empty.
    const std::vector<CancelCase> cases = {
        {"t3", false, false, "只有待执行的任务可以取消", "inProgress"},
        {"t2", true, false, "取消任务失败，请稍后再试", "scheduled"},
        {"t4", false, false, "只有待执行的任务可以取消", "completed"},
        {"gone", false, false, "", ""},
        {"t2", false, true, "已取消任务: 标题t2", "cancelled"},
    };
    for (const CancelCase& c : cases) {
        SCOPED_TRACE(c.id);
        if (c.refuse)
            serverTasks_->refuseStatus("cancelled");
        // Marks where this case begins, so a message left by an earlier row cannot satisfy the
        // check.
        const qsizetype before = shown_.size();
        server_.clearRequests();
        EXPECT_EQ(runTask(controller->cancelTask(QString::fromLatin1(c.id))), c.result);
        // The sentinel differs from the month left on show by the previous drain: for t3 the
        // reload asks for 2030-01 and the drain for 2030-02, which gives the two entries needed.
        drainStore();
        EXPECT_TRUE(runnerActionReloadedCalendar(monthsAsked())) << "every path after the running check reloads the month";
        if (*c.message)
            EXPECT_TRUE(shown_.mid(before).contains(QString::fromUtf8(c.message))) << shown_.mid(before).join("|").toStdString();
        else
            EXPECT_EQ(shown_.size(), before);
        EXPECT_EQ(serverTasks_->statusOf(c.id), c.serverStatus);
        // Lifted after every row, since a refusal left in force would also stop the last cancel of
        // t2.
        serverTasks_->allowStatus("cancelled");
    }
}

TEST_F(TaskRunnerControllerTest, ARefusedCancelLeavesTheDaysOtherTasksOnTime)
{
    replyMonths({});
    serverTasks_->put(todayTask("t1", "10:00"));
    serverTasks_->put(todayTask("t2", "11:00"));
    auto controller = startController();
    // The clock is at 09:30 and t1 is due at 10:00, which is 1800 seconds away.
    ASSERT_EQ(controller->runnerState().nextTaskTime, clock_->now().addSecs(30 * 60));

    serverTasks_->refuseStatus("cancelled");
    EXPECT_FALSE(runTask(controller->cancelTask(QStringLiteral("t2"))));
    EXPECT_EQ(shown_.last(), "取消任务失败，请稍后再试");
    serverTasks_->allowStatus("cancelled");
    drainStore();
    // The refused cancel starts a refresh of the list; the next time is read only once that has
    // settled.
    ASSERT_TRUE(pumpUntil([&] { return !controller->runnerState().isLoading; }));
    EXPECT_EQ(controller->runnerState().nextTaskTime, clock_->now().addSecs(30 * 60)) << "aimed again";

    // Stops 1 ms short of 10:00 to show that the run does not start early.
    clock_->advance(30 * 60 * 1000 - 1);
    EXPECT_FALSE(controller->isExecuting());
    clock_->advance(1);
    // A periodic refresh under way re-aims the timer once it is answered.
    ASSERT_TRUE(pumpUntil([&] {
        // Due timers are run on every pass, because a timer set again while waiting may be due at
        // once and the clock no longer moves.
        clock_->runDue();
        return controller->isExecuting();
    }));
    EXPECT_EQ(controller->runnerState().currentTask->id, "t1");
}

TEST_F(TaskRunnerControllerTest, DeleteRefusesTheRunningTaskAndClearsTheDeletedPreview)
{
    replyMonths({});
    serverTasks_->put(todayTask("t1", "09:00"));
    serverTasks_->put(todayTask("t2", "11:00"));
    serverTasks_->put(todayTask("t3", "12:00", "failed"));
    auto controller = startController();
    waitForRun(controller);

    server_.clearRequests();
    EXPECT_FALSE(runTask(controller->deleteTask(QStringLiteral("t1"))));
    EXPECT_EQ(shown_.last(), "正在执行的任务不能删除");
    EXPECT_TRUE(controller->isExecuting());
    drainStore();
    EXPECT_FALSE(runnerActionReloadedCalendar(monthsAsked()));
    // The refusal is made locally: no delete request reaches the server for the running task.
    EXPECT_TRUE(server_.requestsTo(taskPathOf("t1", "/delete")).empty());

    // Refused by the server: the task stays, the month still reloads.
    serverTasks_->refuseDeletes(true);
    server_.clearRequests();
    EXPECT_FALSE(runTask(controller->deleteTask(QStringLiteral("t2"))));
    EXPECT_EQ(shown_.last(), "删除任务失败");
    drainStore();
    EXPECT_TRUE(runnerActionReloadedCalendar(monthsAsked()));
    serverTasks_->refuseDeletes(false);

    // An id no longer listed: nothing shown, the month reloads, no call.
    const qsizetype before = shown_.size();
    server_.clearRequests();
    EXPECT_FALSE(runTask(controller->deleteTask(QStringLiteral("gone"))));
    EXPECT_EQ(shown_.size(), before);
    drainStore();
    EXPECT_TRUE(runnerActionReloadedCalendar(monthsAsked()));
    EXPECT_TRUE(server_.requestsTo(taskPathOf("gone", "/delete")).empty());

    // Deleting the previewed task clears the preview once the list is fresh.
    controller->previewTask(controller->runnerState().tasks.at(2));
    ASSERT_TRUE(controller->isPreviewed(QStringLiteral("t3")));
    bool previewGoneBeforeRefresh = false;
    // Raises the flag if the preview disappears while no list request has been recorded since the
    // clearing below. As long as the preview is set the condition is false, so listening before
    // the clearing does no harm.
    auto watch = controller->listen([&] {
        if (!controller->previewedTask() && server_.requestCount(kTodayTasksPath) == 0)
            previewGoneBeforeRefresh = true;
    });
    server_.clearRequests();
    EXPECT_TRUE(runTask(controller->deleteTask(QStringLiteral("t3"))));
    EXPECT_TRUE(shown_.contains(QStringLiteral("已删除任务: 标题t3")));
    EXPECT_FALSE(controller->previewedTask());
    EXPECT_FALSE(previewGoneBeforeRefresh);
    EXPECT_GE(server_.requestCount(kTodayTasksPath), 1);
    for (const ScheduledTask& task : controller->runnerState().tasks)
        EXPECT_NE(task.id, "t3");
    drainStore();
    EXPECT_TRUE(runnerActionReloadedCalendar(monthsAsked()));
}
