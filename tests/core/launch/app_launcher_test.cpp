// The launcher run: task order, disposal of the previous run, registry
// rebuild, signed-in flag from the profile, failure handling and the
// serialised launchApp.
#include "core/account/user_repository.h"
#include "core/api/auth_bloc.h"
#include "core/clock/fake_clock.h"
#include "core/launch/app_launcher.h"
#include "core/launch/launch_app.h"
#include "core/launch/launch_options.h"
#include "core/launch/launch_task.h"
#include "core/launch/test_data_path_config.h"
#include "core/registry/service_registry.h"
#include "support/async.h"
#include "support/scoped_registry.h"
#include "support/scoped_settings.h"
#include "support/strip_ansi.h"
#include "support/test_server.h"
#include "support/udp_log_listener.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <stdexcept>

using namespace mofan;
using mofan::test::pumpUntil;
using mofan::test::runTask;
using mofan::test::stripAnsi;
using mofan::test::TestServer;
using mofan::test::UdpLogListener;

namespace {

// A task that records its run and dispose in a shared journal; it may wait on
// the fake clock or fail.
class RecordingTask : public LaunchTask {
public:
    // The journal and the clock are borrowed as raw pointers, so both must outlive the task. With
    // a null clock or a wait of 0, run() never suspends.
    RecordingTask(QString name, QStringList* journal, FakeClock* clock = nullptr, qint64 waitMs = 0)
        : name_(std::move(name)), journal_(journal), clock_(clock), waitMs_(waitMs)
    {
    }
    QString name() const override { return name_; }
    QCoro::Task<> run(LaunchContext& context) override
    {
        // Written before the wait, so the journal shows the order in which tasks start, not the
        // order in which they finish.
        journal_->append(QStringLiteral("run ") + name_);
        ++running;
        // The count goes up before the wait and down after it, so two tasks that overlap at the
        // wait would push the maximum to 2.
        maxRunning = std::max(maxRunning, running);
        if (clock_ && waitMs_ > 0)
            co_await clock_->delay(waitMs_);
        // Lowered before the throw below, so a failing task does not leave the count raised for
        // the tasks after it.
        --running;
        if (failRun)
            throw std::runtime_error(("task " + name_ + " failed").toStdString());
    }
    QCoro::Task<> dispose() override
    {
        // The entry comes before the throw, so a dispose that fails still shows in the journal as
        // attempted.
        journal_->append(QStringLiteral("dispose ") + name_);
        if (failDispose)
            throw std::runtime_error("dispose broke");
        // Makes this function a coroutine even though it awaits nothing; the exception above is
        // then carried by the returned task and surfaces where that task is awaited.
        co_return;
    }

    bool failRun = false;
    bool failDispose = false;
    // Both counters are shared by the tasks of all runs, so an overlap between two launches is
    // seen as well as one inside a single launch. SetUp() zeroes them for each test.
    static inline int running = 0;
    static inline int maxRunning = 0;

private:
    QString name_;
    QStringList* journal_;
    FakeClock* clock_;
    qint64 waitMs_;
};

// Something per run: a new object every launch.
struct RunToken {};

// Runs launches against a loopback server, temporary settings and a fake clock. The callbacks made
// by plan() write to the fixture's journal, recorded inputs and run counter, and the tests read
// the order of events back from there. Those callbacks capture `this`, so a plan must not be run
// after its fixture is gone.
class LauncherTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        settings_->setSupportFolder(dir_.path());
        settings_->setBaseUrl(server_.baseUrl());
        RecordingTask::running = 0;
        RecordingTask::maxRunning = 0;
    }
    // registry_ is declared before clock_ and journal_, so plain destruction would reach it only
    // after they are gone. Resetting it here, and waiting for that to finish, lets go of its
    // contents while the objects the tasks point to still exist.
    void TearDown() override { runTask(registry_.reset()); }

    // Each run gets tasks "A" and "B" (named with the run number); `configure`
    // may change the tasks of a run.
    LaunchPlan plan(std::function<void(int run, std::vector<std::shared_ptr<RecordingTask>>&)> configure = {})
    {
        LaunchPlan p;
        p.registerDependencies = [](ServiceRegistry& registry, Environment environment,
                                    std::shared_ptr<LaunchOptions> options) -> QCoro::Task<> {
            registerLauncher(registry, environment, std::move(options));
            // The test variant is registered whatever environment is launched, which is why a
            // release launch below still reports the unit test data folder.
            registry.registerFactory<DataPathConfig>([] { return std::make_shared<TestDataPathConfig>(); });
            registry.registerFactory<UserRepository>([] { return std::make_shared<UserRepository>(); });
            // The token is created while the registrations run, so a different pointer after a
            // second launch proves that this callback ran again on a rebuilt registry.
            registry.registerSingleton<RunToken>(std::make_shared<RunToken>());
            co_return;
        };
        p.buildTasks = [this, configure](const LaunchTaskInputs& inputs) {
            // Raised before the names are formed, so the first run makes A1 and B1 and the second
            // A2 and B2.
            ++runs_;
            inputs_.push_back(inputs);
            // Task A alone gets the clock and the wait. waitMs_ is read when a run builds its
            // tasks, so a test may still set it after handing over the plan.
            std::vector<std::shared_ptr<RecordingTask>> made{
                std::make_shared<RecordingTask>(QStringLiteral("A%1").arg(runs_), &journal_, &clock_, waitMs_),
                std::make_shared<RecordingTask>(QStringLiteral("B%1").arg(runs_), &journal_)};
            if (configure)
                configure(runs_, made);
            // A vector of derived pointers does not convert to a vector of base pointers, so the
            // elements are copied over one by one; both vectors share the same tasks.
            return std::vector<std::shared_ptr<LaunchTask>>(made.begin(), made.end());
        };
        p.startBackgroundWork = [this] { journal_.append(QStringLiteral("background")); };
        return p;
    }

    mofan::test::ScopedSettings settings_;
    QTemporaryDir dir_;
    TestServer server_;
    ServiceRegistry registry_;
    FakeClock clock_;
    QStringList journal_;
    std::vector<LaunchTaskInputs> inputs_;
    int runs_ = 0;
    qint64 waitMs_ = 0;
    // The registry launchApp() fills; emptied before the journal and the clock
    // its tasks use are gone.
    mofan::test::ScopedRegistry appRegistry_;
};

} // namespace

TEST_F(LauncherTest, SecondRunDisposesTheFirstRunsTasksInOrderAndRebuildsTheRegistry)
{
    runTask(AppLauncher::launch(std::make_shared<LaunchOptions>(), Environment::unitTest, plan(), registry_));
    // Holding the old token and launcher keeps their addresses in use, so the new objects cannot
    // land on them and the inequality checks below mean something.
    const auto firstToken = registry_.get<RunToken>();
    const auto firstLauncher = registry_.get<AppLauncher>();
    EXPECT_EQ(firstLauncher->tasks().size(), 2u);

    runTask(AppLauncher::launch(std::make_shared<LaunchOptions>(), Environment::unitTest, plan(), registry_));
    // The old tasks are disposed in their run order, A1 then B1, and both are done before A2
    // starts.
    EXPECT_EQ(journal_, (QStringList{"run A1", "run B1", "background", "dispose A1", "dispose B1", "run A2",
                                     "run B2", "background"}));
    EXPECT_NE(registry_.get<RunToken>(), firstToken);
    EXPECT_NE(registry_.get<AppLauncher>(), firstLauncher);
    // The first launcher is alive only through this test's pointer; disposal has emptied its task
    // list.
    EXPECT_TRUE(firstLauncher->tasks().empty());
    EXPECT_EQ(registry_.get<AppLauncher>()->context().environment, Environment::unitTest);
    EXPECT_EQ(registry_.get<AppLauncher>()->context().registry, &registry_);
}

TEST_F(LauncherTest, SignedInExactlyWhenTheProfileCanBeFetched)
{
    struct Case {
        const char* name;
        bool scripted;
        int code;
        bool signedIn;
    };
    const Case cases[] = {
        {"profile", true, 0, true},
        {"envelope failure", true, 1001, false},
        {"no route (404)", false, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Drops the reply scripted by the case before, so the last case really meets a server
        // without that route.
        server_.forget("GET", "/api/v1/get-user");
        if (c.scripted)
            server_.replyJson("GET", "/api/v1/get-user",
                              {{"code", c.code}, {"data", {{"uuid", "u1"}, {"username", "墨帆"}}}, {"msg", ""}});
        // The vector grows with each launch. Emptying it makes the size check below prove that
        // this launch built its tasks exactly once.
        inputs_.clear();
        runTask(AppLauncher::launch(std::make_shared<LaunchOptions>(), Environment::release, plan(), registry_));
        ASSERT_EQ(inputs_.size(), 1u);
        EXPECT_EQ(inputs_[0].signedIn, c.signedIn);
        EXPECT_EQ(inputs_[0].environment, Environment::release);
        // The folder comes from the registered DataPathConfig and not from the launch environment,
        // which is release here.
        EXPECT_EQ(inputs_[0].dataDirectory, environmentDataDirectory(Environment::unitTest));
    }
    // A refused connection is signed out too.
    settings_->setBaseUrl(QStringLiteral("http://127.0.0.1:1"));
    inputs_.clear();
    runTask(AppLauncher::launch(std::make_shared<LaunchOptions>(), Environment::release, plan(), registry_));
    ASSERT_EQ(inputs_.size(), 1u);
    EXPECT_FALSE(inputs_[0].signedIn);
}

TEST_F(LauncherTest, AFailingTaskEndsTheRunAndReachesTheCaller)
{
    auto failing = plan([](int, std::vector<std::shared_ptr<RecordingTask>>& tasks) { tasks[0]->failRun = true; });
    EXPECT_THROW(
        runTask(AppLauncher::launch(std::make_shared<LaunchOptions>(), Environment::unitTest, failing, registry_)),
        std::runtime_error);
    EXPECT_EQ(journal_, QStringList{"run A1"}); // B1 never ran, no background work

    // The next run still disposes the tasks of the failed one.
    journal_.clear();
    // B1 is disposed although it never ran, so a task's dispose() must cope without an earlier
    // run().
    runTask(AppLauncher::launch(std::make_shared<LaunchOptions>(), Environment::unitTest, plan(), registry_));
    EXPECT_EQ(journal_, (QStringList{"dispose A1", "dispose B1", "run A2", "run B2", "background"}));
}

TEST_F(LauncherTest, ADisposeErrorIsLoggedAndTheRunGoesOn)
{
    UdpLogListener logs;
    ASSERT_TRUE(logs.bound());
    runTask(AppLauncher::launch(std::make_shared<LaunchOptions>(), Environment::unitTest,
                                plan([](int, std::vector<std::shared_ptr<RecordingTask>>& tasks) {
                                    // Set on A1 in the first launch, but the error appears only in
                                    // the second launch, which is the one that disposes A1.
                                    tasks[0]->failDispose = true;
                                }),
                                registry_));
    // Discards what the first launch logged, so the first line read below belongs to the second
    // launch.
    logs.clear();
    journal_.clear();
    runTask(AppLauncher::launch(std::make_shared<LaunchOptions>(), Environment::unitTest, plan(), registry_));
    // B1 is still disposed, and nothing is disposed twice.
    EXPECT_EQ(journal_, (QStringList{"dispose A1", "dispose B1", "run A2", "run B2", "background"}));
    const QStringList lines = logs.lines(1);
    ASSERT_FALSE(lines.isEmpty());
    EXPECT_TRUE(stripAnsi(lines.first()).startsWith(QStringLiteral("AppLauncher dispose error: ")));
    EXPECT_TRUE(stripAnsi(lines.first()).contains(QStringLiteral("dispose broke")));
}

TEST_F(LauncherTest, LaunchRequestsDuringARunQueueOneFollowUpRun)
{
    waitMs_ = 1000; // the first task of every run waits a second on the fake clock
    setLaunchPlan(plan());
    int finished = 0;
    std::vector<QCoro::Task<>> callers;
    // The coroutine reaches its capture through the lambda object, so `call` must stay alive until
    // its callers have finished. The count goes up only after launchApp() has returned without an
    // error.
    auto call = [&finished]() -> QCoro::Task<> {
        co_await launchApp();
        ++finished;
    };
    // A QCoro task starts running when it is called, so the launch is already under way on the
    // next line, held there by A1's wait. The following three requests therefore arrive during run
    // 1.
    callers.push_back(call());
    ASSERT_TRUE(isLaunchRunning());
    callers.push_back(call());
    callers.push_back(call());
    callers.push_back(call());

    // The clock is advanced on every poll because A2 begins its wait only after run 1 has ended;
    // one advance of 1000 would release A1 and leave A2 waiting.
    ASSERT_TRUE(pumpUntil([&] {
        clock_.advance(1000);
        return finished == 4;
    }));
    EXPECT_EQ(runs_, 2); // the three requests made during the first run share one follow-up
    // Tasks from the two runs never overlapped, so the follow-up waited for the first run to end.
    EXPECT_EQ(RecordingTask::maxRunning, 1);
    EXPECT_FALSE(isLaunchRunning());
    EXPECT_EQ(journal_, (QStringList{"run A1", "run B1", "background", "dispose A1", "dispose B1", "run A2",
                                     "run B2", "background"}));

    // A request after everything finished starts a run of its own.
    callers.push_back(call());
    ASSERT_TRUE(pumpUntil([&] {
        clock_.advance(1000);
        return finished == 5;
    }));
    EXPECT_EQ(runs_, 3);
}

TEST_F(LauncherTest, EveryCallerServedByAFailingRunGetsItsError)
{
    // Only B2 fails. The first caller starts run 1, which succeeds; the second and third arrive
    // while A1 waits and share run 2, so the result is one success and two failures.
    setLaunchPlan(plan([](int run, std::vector<std::shared_ptr<RecordingTask>>& tasks) {
        if (run == 2)
            tasks[1]->failRun = true;
    }));
    waitMs_ = 1000;
    int failures = 0;
    int successes = 0;
    auto call = [&]() -> QCoro::Task<> {
        try {
            co_await launchApp();
            ++successes;
        } catch (const std::runtime_error&) {
            ++failures;
        }
    };
    std::vector<QCoro::Task<>> callers;
    callers.push_back(call());
    callers.push_back(call());
    callers.push_back(call());
    ASSERT_TRUE(pumpUntil([&] {
        clock_.advance(1000);
        // Counts both outcomes, so the loop also ends when the split is wrong and the checks below
        // can report it.
        return successes + failures == 3;
    }));
    EXPECT_EQ(successes, 1);
    EXPECT_EQ(failures, 2);
}
