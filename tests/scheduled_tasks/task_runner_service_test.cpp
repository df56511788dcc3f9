// The runner against the loopback server on a fake clock: the timer aimed at
// the earliest scheduled task, the status check before a run, one run at a
// time, the time-out, the step changes, what the server is told at each end,
// and failed refreshes.
#include "scheduled_tasks/task_runner_service.h"

#include "scheduled_tasks/task_runner_test_env.h"

#include "support/console_capture.h"
#include "support/reply_gate.h"

#include <atomic>
#include <functional>
#include <string>
#include <vector>

using namespace mofan;
using namespace mofan::test;

namespace {

// Fixture for tests that drive a real runner. Tasks go into serverTasks_ before startRunner(),
// because the first list is loaded there. After that a test moves the fake clock and pumps events
// until the server's replies have changed the state.
class TaskRunnerServiceTest : public TaskRunnerTestEnv {
protected:
    // Tests that start several runners dispose and reset service_ themselves after each round, so
    // the pointer may be null here.
    void TearDown() override
    {
        if (service_)
            service_->dispose();
    }

    // A runner that has loaded today's list.
    void startRunner()
    {
        service_ = TaskRunnerService::create(*clock_);
        // Both conditions are needed: before the request goes out isLoading may still be false,
        // and once it has gone out the reply is not yet in the state. The count covers all
        // recorded requests, so a test that starts a second runner clears them first, or the
        // earlier runner's fetch would satisfy it. A failed ASSERT leaves this helper, not the
        // calling test.
        ASSERT_TRUE(pumpUntil([&] { return server_.requestCount(kTodayTasksPath) >= 1 && !state().isLoading; }));
    }
    // Fires the timers due now and waits until the runner has begun a run.
    void fireTimerAndWaitForRun()
    {
        clock_->runDue();
        // runDue() fires the timer, but the run begins after the server has answered the status
        // check, so events have to be pumped until then.
        ASSERT_TRUE(pumpUntil([&] { return state().isExecuting; }));
    }
    // Needs a started runner; service_ is dereferenced without a check. It stays readable after
    // dispose(), which some tests below rely on.
    const TaskRunnerState& state() const { return service_->state(); }
    TaskStatus localStatusOf(const QString& id) const
    {
        // Searches the runner's own copy of the list, which can differ from what
        // serverTasks_->statusOf() reports.
        for (const ScheduledTask& task : state().tasks) {
            if (task.id == id)
                return task.status;
        }
        // An unknown id marks the test as failed without stopping it; the value returned below
        // just lets the caller go on.
        ADD_FAILURE() << "no task " << id.toStdString();
        return TaskStatus::scheduled;
    }

    std::shared_ptr<TaskRunnerService> service_;
};

TEST_F(TaskRunnerServiceTest, AnOverdueTaskRunsAtOnceAfterItsCheck)
{
    // The clock stands at 09:30, so a task of 09:00 is 30 minutes late: 30 * 60 = 1800 seconds,
    // logged as -1800.
    serverTasks_->put(todayTask("t1", "09:00"));
    ConsoleCapture console;
    startRunner();
    EXPECT_EQ(state().nextTaskTime, QDateTime::fromString(QStringLiteral("2025-03-01T09:00:00+08:00"), Qt::ISODate));
    EXPECT_TRUE(console.texts().contains("设置定时器执行下一个任务，预计在 -1800 秒后")) << console.texts().join("\n").toStdString();
    // The delay is clamped to zero for a time in the past, while nextTaskTime keeps the planned
    // 09:00. The timer still waits for runDue().
    EXPECT_EQ(clock_->msUntilNextTimer(), 0);

    // Drops the first list fetch from the record, so that the comparison below sees nothing but
    // the calls of the run.
    server_.clearRequests();
    fireTimerAndWaitForRun();
    std::vector<std::string> sent;
    for (const RecordedRequest& request : server_.requests())
        sent.push_back(request.method + " " + request.path);
    // The order matters: the task is checked first, and inProgress is reported after the check
    // allowed the run.
    EXPECT_EQ(sent, (std::vector<std::string>{"GET /api/v1/ai/tasks/t1", "POST /api/v1/ai/tasks/t1/update-status"}));
    EXPECT_EQ(statusBodiesOf("t1"), (std::vector<Json>{statusBody("inProgress")}));
    // Asserted because the next line dereferences it.
    ASSERT_TRUE(state().currentTask);
    EXPECT_EQ(state().currentTask->id, "t1");
    EXPECT_EQ(state().step, TaskExecutionStep::starting);
    EXPECT_EQ(state().progress, 10);
    // Equality holds because the fake clock does not move while events are pumped.
    EXPECT_EQ(state().startedAt, clock_->now());
    EXPECT_EQ(localStatusOf("t1"), TaskStatus::inProgress);
    EXPECT_TRUE(console.texts().contains("定时器触发，执行下一个任务"));
}

// The status the server holds when the runner checks the task, and whether the run may then begin.
struct ServerStatusCase {
    const char* serverStatus;
    bool runs;
};

TEST_F(TaskRunnerServiceTest, OnlyScheduledTimedOutAndPausedTasksRun)
{
    const std::vector<ServerStatusCase> cases = {
        {"scheduled", true},  {"timeout", true},  {"paused", true},    {"completed", false},
        {"failed", false},    {"inProgress", false}, {"cancelled", false},
    };
    for (const ServerStatusCase& c : cases) {
        SCOPED_TRACE(c.serverStatus);
        // put() replaces a task with the same id, so each round starts from scheduled again
        // whatever the round before left on the server.
        serverTasks_->put(todayTask("t1", "09:00"));
        serverTasks_->put(todayTask("t2", "10:00"));
        startRunner();
        // Changed after the list was loaded: the runner still believes t1 is scheduled and can
        // learn the real status from its check alone.
        serverTasks_->setStatus("t1", c.serverStatus);
        ConsoleCapture console;
        clock_->runDue();
        // Waits for whichever outcome comes first, a run, a changed local status or the refusal
        // line, so that a wrong outcome ends the wait too and is reported by the checks below.
        ASSERT_TRUE(pumpUntil([&] { return state().isExecuting || localStatusOf("t1") != TaskStatus::scheduled
                                           || console.texts().contains("任务 t1-scheduled 当前状态不允许执行"); }));
        // Lets a list fetch that is still under way finish before the state is compared.
        ASSERT_TRUE(pumpUntil([&] { return !state().isLoading; }));
        EXPECT_EQ(state().isExecuting, c.runs);
        if (c.runs) {
            EXPECT_EQ(statusBodiesOf("t1").back(), statusBody("inProgress"));
        } else {
            EXPECT_TRUE(statusBodiesOf("t1").empty());
            // A refused task takes over the server's status in the local list; left as scheduled,
            // it would be picked again.
            EXPECT_EQ(enumName(localStatusOf("t1")), QString::fromLatin1(c.serverStatus));
            EXPECT_TRUE(console.texts().contains("任务 t1-scheduled 当前状态不允许执行"));
            // The timer aims at what is left of the day at once.
            EXPECT_TRUE(console.texts().contains("设置定时器执行下一个任务，预计在 1800 秒后"))
                << console.texts().join("\n").toStdString();
        }
        service_->dispose();
        service_.reset();
        // startRunner() and statusBodiesOf() both read the recorded requests, so those of this
        // round must not reach the next.
        server_.clearRequests();
    }
}

TEST_F(TaskRunnerServiceTest, OneRunAtATimeAndTasksOfOneMinuteRunInTurn)
{
    // Two tasks with the same time: the order in which they were put decides which goes first, and
    // t1 is expected.
    serverTasks_->put(todayTask("t1", "09:00"));
    serverTasks_->put(todayTask("t2", "09:00"));
    startRunner();
    fireTimerAndWaitForRun();
    EXPECT_EQ(state().currentTask->id, "t1");

    // A refresh during the run aims the timer at t2, which is due: it fires
    // into the run and changes nothing.
    runTask(service_->refreshTodayTasks(true));
    ConsoleCapture console;
    clock_->runDue();
    EXPECT_TRUE(console.texts().contains("当前已有任务在执行，无法执行下一个任务"));
    EXPECT_EQ(state().currentTask->id, "t1");
    // Index 1 is t2, as the server lists tasks in the order they were put. Starting a task by hand
    // is refused like the timer's attempt, with false and a console line of its own.
    EXPECT_FALSE(runTask(service_->executeTask(state().tasks.at(1))));
    EXPECT_TRUE(console.texts().contains("当前已有任务在执行，无法执行新任务"));

    // Ending the run makes room for t2, which is still due at 09:00 and starts with the next
    // timer, without the clock having moved.
    runTask(service_->completeCurrentTask(Json{{"文章", "a1"}}));
    EXPECT_FALSE(state().isExecuting);
    fireTimerAndWaitForRun();
    EXPECT_EQ(state().currentTask->id, "t2");
    EXPECT_EQ(serverTasks_->statusOf("t1"), "completed");
    EXPECT_EQ(serverTasks_->statusOf("t2"), "inProgress");
}

TEST_F(TaskRunnerServiceTest, ARunEndsAtTheSixthMinuteCheck)
{
    serverTasks_->put(todayTask("t1", "09:00"));
    startRunner();
    fireTimerAndWaitForRun();
    // Collects the message of each notified state that has one. A message carried along into a
    // later state would therefore show up twice in the comparison below.
    QStringList messages;
    auto heard = service_->listen([&](const TaskRunnerState& s) {
        if (s.message)
            messages << *s.message;
    });
    // Taken before the time-out, so that a higher count later proves a new fetch.
    const std::size_t fetchesBefore = server_.requestCount(kTodayTasksPath);

    // At 300 seconds the run has lasted five minutes, which is not yet over the limit; the check a
    // minute later, at 360 seconds, ends it.
    clock_->advance(300 * 1000);
    EXPECT_TRUE(state().isExecuting) << "five full minutes are still allowed";
    // The one body so far is the inProgress from the start.
    EXPECT_EQ(statusBodiesOf("t1").size(), 1u);

    clock_->advance(60 * 1000);
    // The run ends before the refresh that follows it has finished. Waiting for the new fetch and
    // for isLoading keeps the local status below from being read too early.
    ASSERT_TRUE(pumpUntil([&] { return !state().isExecuting && server_.requestCount(kTodayTasksPath) > fetchesBefore
                                       && !state().isLoading; }));
    EXPECT_EQ(messages, QStringList{"任务执行超时: 标题t1"});
    // The time-out is reported with a result that carries the reason, unlike a cancel, whose
    // result is null.
    EXPECT_EQ(statusBodiesOf("t1").back(), statusBody("timeout", Json{{"错误信息", "任务执行超时，系统自动终止"}}));
    EXPECT_EQ(state().step, TaskExecutionStep::none);
    EXPECT_EQ(localStatusOf("t1"), TaskStatus::timeout) << "the forced refresh brought the server's list";
    // Ten more minutes would fit ten more checks; the count stays at two, inProgress and timeout.
    clock_->advance(10 * 60 * 1000);
    EXPECT_EQ(statusBodiesOf("t1").size(), 2u) << "the check stopped with the run";
}

// One move from step to step. progress is the value handed in and storedProgress the one expected
// in the state, held within 0 to 100: 150 becomes 100 and -5 becomes 0.
struct StepCase {
    const char* name;
    TaskExecutionStep from;
    TaskExecutionStep to;
    int progress;
    int storedProgress;
    QString warning; // empty: none
};

TEST_F(TaskRunnerServiceTest, StepChangesClampAndWarnOnUnusualMoves)
{
    // The common start of the warnings. It also serves as the filter below, so unrelated console
    // lines do not disturb the comparison.
    const QString kWarn = QStringLiteral("警告: 可能的无效状态转换: ");
    const std::vector<StepCase> cases = {
        {"executing over 100", TaskExecutionStep::starting, TaskExecutionStep::executing, 150, 100, {}},
        {"below 0", TaskExecutionStep::starting, TaskExecutionStep::executing, -5, 0, {}},
        {"creating from starting", TaskExecutionStep::starting, TaskExecutionStep::creating, 75, 75,
         kWarn + "TaskExecutionStep.starting -> TaskExecutionStep.creating"},
        {"creating from executing", TaskExecutionStep::executing, TaskExecutionStep::creating, 75, 75, {}},
        {"back from completed", TaskExecutionStep::completed, TaskExecutionStep::executing, 20, 20,
         kWarn + "TaskExecutionStep.completed -> TaskExecutionStep.executing"},
        {"same step", TaskExecutionStep::executing, TaskExecutionStep::executing, 40, 40, {}},
    };
    // All cases share a single run, so each starts from the step the one before it left; the loop
    // first moves the run to the step the case needs.
    serverTasks_->put(todayTask("t1", "09:00"));
    startRunner();
    fireTimerAndWaitForRun();
    for (const StepCase& c : cases) {
        SCOPED_TRACE(c.name);
        // completed is reached by way of executing, not by a jump from whatever step the last case
        // ended on.
        if (c.from == TaskExecutionStep::completed) {
            service_->setExecutionStep(TaskExecutionStep::executing, 20);
            service_->setExecutionStep(TaskExecutionStep::completed, 100);
        } else if (c.from != state().step) {
            service_->setExecutionStep(c.from, 20);
        }
        // Guards the preparation: from a wrong starting step the warning checked below would mean
        // nothing.
        ASSERT_EQ(state().step, c.from);
        // Capturing starts after the preparation, whose own moves may warn as well.
        ConsoleCapture console;
        service_->setExecutionStep(c.to, c.progress);
        // An unusual move is warned about but still carried out, so step and progress are checked
        // for it like for the others.
        EXPECT_EQ(state().step, c.to);
        EXPECT_EQ(state().progress, c.storedProgress);
        // Compares the whole filtered list, so a second warning fails the case as much as a
        // missing one.
        EXPECT_EQ(console.texts().filter(kWarn), c.warning.isEmpty() ? QStringList{} : QStringList{c.warning});
    }
    // With the run over, a step change must leave the step at none and leave a line on the
    // console.
    runTask(service_->cancelCurrentTask());
    ConsoleCapture console;
    service_->setExecutionStep(TaskExecutionStep::executing, 20);
    EXPECT_EQ(state().step, TaskExecutionStep::none);
    EXPECT_TRUE(console.texts().contains("警告: 尝试更新非运行状态的任务进度"));
}

// One way for a run to end: how it is brought about, what the server hears after the start, and
// what the local list then says.
struct RunEndCase {
    const char* name;
    std::string refusedStatus; // empty: the server accepts every change
    std::function<bool(TaskRunnerService&)> end;
    bool returns;
    std::vector<Json> told; // the status bodies after "inProgress"
    TaskStatus localStatus;
    QString console; // a line that must appear; empty: none
};

TEST_F(TaskRunnerServiceTest, TheServerIsToldHowEachRunEnded)
{
    const Json result = Json{{"文章ID", "doc-1"}, {"发布结果", Json::array({"toutiao"})}};
    // A refused completion leaves t1 inProgress both locally and on the server, whereas a refused
    // cancel still shows cancelled locally. In "start refused" the runner itself reports failed
    // once inProgress was turned down, so end has nothing to do and its false is just the lambda's
    // own value. In the last two cases told is empty: after a change of login no status call may
    // follow inProgress.
    const std::vector<RunEndCase> cases = {
        {"completed", "",
         [&](TaskRunnerService& s) { runTask(s.completeCurrentTask(result)); return true; }, true,
         {statusBody("completed", result)}, TaskStatus::completed, {}},
        {"completed, refused", "completed",
         [&](TaskRunnerService& s) { runTask(s.completeCurrentTask(result)); return true; }, true,
         {statusBody("completed", result)}, TaskStatus::inProgress, "警告：更新任务状态失败，任务ID: t1"},
        {"failed", "",
         [](TaskRunnerService& s) { runTask(s.failCurrentTask(QStringLiteral("模型超载"))); return true; }, true,
         {statusBody("failed", Json{{"错误信息", "模型超载"}})}, TaskStatus::failed, {}},
        {"cancelled", "", [](TaskRunnerService& s) { return runTask(s.cancelCurrentTask()); }, true,
         {statusBody("cancelled")}, TaskStatus::cancelled, {}},
        {"cancelled, refused", "cancelled", [](TaskRunnerService& s) { return runTask(s.cancelCurrentTask()); }, true,
         {statusBody("cancelled")}, TaskStatus::cancelled, "取消任务失败: t1"},
        {"start refused", "inProgress", [](TaskRunnerService&) { return false; }, false, {statusBody("failed")},
         TaskStatus::failed, "更新任务状态失败，任务ID: t1"},
        // The user signed out, or another signed in, while the article was written.
        {"completed after a sign-out", "",
         [&](TaskRunnerService& s) {
             // The sign-out comes after the run began and before its end is reported, so the
             // completion meets a login other than the one it started under.
             signOut();
             runTask(s.completeCurrentTask(result));
             return true;
         },
         true, {}, TaskStatus::inProgress, "登录已变化，不再上报任务完成: t1"},
        {"failed after another user signed in", "",
         [this](TaskRunnerService& s) {
             // Being signed in is not enough: the failure belongs to the earlier user's run and
             // must not be sent under the new user's token.
             signIn(Json{{"uuid", "u-2"}, {"username", "别人"}, {"token", "other-token"}});
             runTask(s.failCurrentTask(QStringLiteral("模型超载")));
             return true;
         },
         true, {}, TaskStatus::inProgress, "登录已变化，不再上报任务失败: t1"},
    };
    for (const RunEndCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh store drops the refused statuses of the case before. SetUp() has to follow,
        // because the handlers hold their own pointer to the store and would go on answering from
        // the old one.
        serverTasks_ = std::make_shared<RunnerServerTasks>();
        SetUp();
        serverTasks_->put(todayTask("t1", "09:00"));
        if (!c.refusedStatus.empty())
            serverTasks_->refuseStatus(c.refusedStatus);
        startRunner();
        ConsoleCapture console;
        // fireTimerAndWaitForRun() does not fit here: when the start is refused, isExecuting may
        // not be seen as true.
        clock_->runDue();
        ASSERT_TRUE(pumpUntil([&] { return !statusBodiesOf("t1").empty() && !state().isLoading; }));
        if (c.refusedStatus == "inProgress") {
            // The refused start gives two calls, inProgress and then the runner's own failed; both
            // must be in before the bodies are compared.
            ASSERT_TRUE(pumpUntil([&] { return statusBodiesOf("t1").size() == 2 && !state().isLoading; }));
        }
        EXPECT_EQ(c.end(*service_), c.returns);
        ASSERT_TRUE(pumpUntil([&] { return !state().isLoading; }));

        std::vector<Json> bodies = statusBodiesOf("t1");
        // The range below starts at begin() + 1, which needs at least one element.
        ASSERT_FALSE(bodies.empty());
        EXPECT_EQ(bodies.front(), statusBody("inProgress"));
        // Compares everything after inProgress, so an additional call fails the case too.
        EXPECT_EQ(std::vector<Json>(bodies.begin() + 1, bodies.end()), c.told);
        EXPECT_FALSE(state().isExecuting);
        EXPECT_EQ(state().step, TaskExecutionStep::none);
        EXPECT_EQ(localStatusOf("t1"), c.localStatus);
        if (!c.console.isEmpty()) {
            EXPECT_TRUE(console.texts().contains(c.console)) << console.texts().join("\n").toStdString();
        }
        service_->dispose();
        service_.reset();
        server_.clearRequests();
    }
}

TEST_F(TaskRunnerServiceTest, ARefreshAnsweredAfterALaterOneChangesNothing)
{
    // The user refreshes the panel and, while that list is on its way, cancels
    // t1, whose forced refresh is answered first.
    serverTasks_->put(todayTask("t1", "11:00"));
    startRunner();
    // gate and hold are shared with the handler, which runs on the server's thread and is kept by
    // the server after this test body has ended.
    auto gate = std::make_shared<ReplyGate>();
    auto hold = std::make_shared<std::atomic<bool>>(true);
    auto tasks = serverTasks_;
    // Takes the place of the handler from SetUp() for today's list.
    server_.handle("GET", kTodayTasksPath, [gate, hold, tasks](const RecordedRequest&) {
        // The list is read before the wait, so the held reply carries t1 as it was when asked,
        // still scheduled.
        const Json list = tasks->todayList();
        // exchange() returns true once, for the first request after the handler was set; later
        // ones pass straight through.
        if (hold->exchange(false))
            gate->wait();
        return Reply::json(ok(list));
    });
    const std::size_t asked = server_.requestCount(kTodayTasksPath);
    bool firstEnded = false;
    // The lambda captures nothing on purpose. Its closure is gone at the end of this statement,
    // while parameters are copied into the coroutine frame and live as long as it does. firstEnded
    // is reached through a pointer, so the test has to wait for the coroutine before it returns.
    auto first = [](std::shared_ptr<TaskRunnerService> service, bool* ended) -> QCoro::Task<> {
        co_await service->refreshTodayTasks(true);
        *ended = true;
    }(service_, &firstEnded);
    // The first request must have arrived before the second is sent. Otherwise the second could be
    // the one held, and runTask() below would wait for a gate that is opened after it.
    ASSERT_TRUE(server_.waitForRequestsTo(kTodayTasksPath, asked + 1));

    serverTasks_->setStatus("t1", "cancelled");
    runTask(service_->refreshTodayTasks(true));
    ASSERT_EQ(localStatusOf("t1"), TaskStatus::cancelled);
    // Releases the older list, which still says scheduled. The runner must drop it, although it
    // arrives last.
    gate->open();
    ASSERT_TRUE(pumpUntil([&] { return firstEnded; }));
    EXPECT_EQ(localStatusOf("t1"), TaskStatus::cancelled);
    EXPECT_FALSE(state().nextTaskTime.has_value()) << "no timer aims at the cancelled task";
    // The dropped answer must not leave the loading flag set either.
    EXPECT_FALSE(state().isLoading);
}

TEST_F(TaskRunnerServiceTest, RepeatedFailedRefreshesWarnFromTheFourthAndKeepTheList)
{
    serverTasks_->put(todayTask("t1", "11:00"));
    startRunner();
    ASSERT_EQ(state().tasks.size(), 1);
    // From here on the server answers the list call with a refusal, while t1 stays in its store.
    serverTasks_->failTodayList(true);
    // The message after each of the five attempts; an attempt without one is recorded as nullopt.
    std::vector<std::optional<QString>> messages;
    for (int i = 1; i <= 5; ++i) {
        ConsoleCapture console;
        runTask(service_->refreshTodayTasks(true));
        messages.push_back(state().message);
        EXPECT_TRUE(console.texts().contains(QStringLiteral("刷新任务列表出错 (失败次数: %1): 获取今日任务失败").arg(i)));
        EXPECT_EQ(state().tasks.size(), 1) << "a failed fetch keeps the list";
        EXPECT_TRUE(state().nextTaskTime.has_value()) << "and the timer's aim";
    }
    const QString warning = QStringLiteral("获取任务列表多次失败，请检查网络连接");
    // Failures one to three stay silent to the user, the fourth and fifth show the warning; the
    // console line checked above comes with each.
    EXPECT_EQ(messages, (std::vector<std::optional<QString>>{std::nullopt, std::nullopt, std::nullopt, warning, warning}));

    // One good refresh takes the warning away and sets the count of failures back.
    serverTasks_->failTodayList(false);
    runTask(service_->refreshTodayTasks(true));
    EXPECT_FALSE(state().message);
    serverTasks_->failTodayList(true);
    // Three failures are below the limit when counted from zero; added to the earlier five they
    // would make eight and warn.
    for (int i = 0; i < 3; ++i)
        runTask(service_->refreshTodayTasks(true));
    EXPECT_FALSE(state().message) << "a good refresh started the count again";

    // An empty store behind new handlers, with the same runner still holding t1. An empty list
    // that was answered has to be told apart from a failed fetch, which keeps the old list.
    serverTasks_ = std::make_shared<RunnerServerTasks>();
    SetUp();
    runTask(service_->refreshTodayTasks(true));
    EXPECT_TRUE(state().tasks.isEmpty()) << "an answered empty list empties it";
}

TEST_F(TaskRunnerServiceTest, AnUnansweredCheckIsTriedAgainAMinuteLater)
{
    serverTasks_->put(todayTask("t1", "09:00"));
    startRunner();
    // The check is now answered with a refusal, so the runner cannot learn the task's status.
    serverTasks_->failStatusCheck(true);
    ConsoleCapture console;
    clock_->runDue();
    // The console line is the same as for a status that forbids the run; here, though, the task
    // stays scheduled locally.
    ASSERT_TRUE(pumpUntil([&] { return console.texts().contains("任务 t1-scheduled 当前状态不允许执行"); }));
    EXPECT_FALSE(state().isExecuting);
    EXPECT_EQ(localStatusOf("t1"), TaskStatus::scheduled);
    const std::size_t fetches = server_.requestCount(kTodayTasksPath);
    const std::size_t checks = server_.requestCount(taskPathOf("t1"));
    clock_->advance(59 * 1000);
    // Lets anything already queued be sent, or the unchanged counts below would prove nothing.
    processPendingEvents();
    EXPECT_EQ(server_.requestCount(taskPathOf("t1")), checks) << "not at once";
    EXPECT_EQ(server_.requestCount(kTodayTasksPath), fetches);

    serverTasks_->failStatusCheck(false);
    // Completes the 60 seconds. The retry begins with a new list, and the timer is then aimed at
    // t1 again, still due since 09:00.
    clock_->advance(1000);
    ASSERT_TRUE(pumpUntil([&] { return server_.requestCount(kTodayTasksPath) > fetches && !state().isLoading; }));
    fireTimerAndWaitForRun();
    EXPECT_EQ(state().currentTask->id, "t1");
}

TEST_F(TaskRunnerServiceTest, ARunnerOfAnEndedLaunchTellsTheServerNothing)
{
    // A sign-out ends the launch while a task's article is still written; the
    // run's end arrives at the runner of that launch afterwards.
    serverTasks_->put(todayTask("t1", "09:00"));
    startRunner();
    fireTimerAndWaitForRun();
    // Disposed in the middle of a run. The three calls after it must still finish, without sending
    // a status.
    service_->dispose();
    runTask(service_->completeCurrentTask(Json{{"status", "success"}}));
    runTask(service_->failCurrentTask(QStringLiteral("晚了")));
    runTask(service_->cancelCurrentTask());
    // The start's inProgress remains the one body the server received.
    EXPECT_EQ(statusBodiesOf("t1"), (std::vector<Json>{statusBody("inProgress")}));
}

TEST_F(TaskRunnerServiceTest, AfterDisposalAPendingRefreshReachesNoOne)
{
    serverTasks_->put(todayTask("t1", "11:00"));
    startRunner();
    int heard = 0;
    int called = 0;
    auto subscription = service_->listen([&](const TaskRunnerState&) { ++heard; });
    // The second callback is counted beside the listener; both start at zero here and should see
    // the same changes.
    service_->setCallbacks(nullptr, [&](const TaskRunnerState&) { ++called; });
    // Makes the pending answer differ from the local list, so a late change would show as two
    // tasks.
    serverTasks_->put(todayTask("t2", "12:00"));
    auto refresh = service_->refreshTodayTasks(true);
    ConsoleCapture console;
    // Taken after the refresh has started, because its start may already have notified the
    // listeners.
    const int heardBefore = heard;
    service_->dispose();
    // The refresh must still run to its end after disposal, as its caller is waiting for it.
    runTask(std::move(refresh));
    // The dispose line is the whole output: the late answer logs neither an error nor a new timer.
    EXPECT_EQ(console.texts(), QStringList{"TaskRunnerService dispose"});
    EXPECT_EQ(heard, heardBefore);
    EXPECT_EQ(called, heardBefore);
    EXPECT_EQ(state().tasks.size(), 1);
    // Disposal also cancels the timer that was aimed at t1 for 11:00.
    EXPECT_EQ(clock_->activeTimerCount(), 0u);
}

} // namespace
