// What a run is composed of: the tasks of the launch steps come out in step
// order whatever order the parts set them in, the desktop-only steps are left
// out of unit-test runs, a later setting replaces an earlier one and a step
// nobody set is skipped; a composed plan composes every run anew on the reset
// registry and runs that run's tasks.
#include "core/launch/launch_composition.h"

#include "core/account/user_repository.h"
#include "core/clock/fake_clock.h"
#include "core/launch/app_launcher.h"
#include "core/launch/composed_launch_plan.h"
#include "core/launch/launch_options.h"
#include "core/launch/launch_task.h"
#include "core/launch/test_data_path_config.h"
#include "core/registry/service_registry.h"
#include "support/async.h"
#include "support/scoped_settings.h"
#include "support/test_server.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>

using namespace mofan;
using mofan::test::runTask;

namespace {

// Named after its step; records its run in a shared journal.
class StepTask : public LaunchTask {
public:
    // The journal is not owned and may be null; when given, it must outlive each run of the task.
    StepTask(QString name, QStringList* journal) : name_(std::move(name)), journal_(journal) {}
    QString name() const override { return name_; }
    QCoro::Task<> run(LaunchContext&) override
    {
        // Tests that only compare task names pass no journal, and their tasks then run without
        // leaving a trace.
        if (journal_)
            journal_->append(name_);
        // The body awaits nothing, so this co_return is what makes it a coroutine with a finished
        // task to hand back.
        co_return;
    }

private:
    QString name_;
    QStringList* journal_;
};

// The returned maker holds the step and the journal pointer by value, so it can be called long
// after this function returned. Each call makes a new task, and the inputs are ignored. The name
// comes from enumName, which is why the expected lists below spell out step names.
LaunchComposition::TaskMaker stepTask(LaunchStep step, QStringList* journal = nullptr)
{
    return [step, journal](const LaunchTaskInputs&) { return std::make_shared<StepTask>(enumName(step), journal); };
}

QStringList taskNames(const std::vector<std::shared_ptr<LaunchTask>>& tasks)
{
    QStringList names;
    for (const auto& task : tasks)
        names << task->name();
    return names;
}

} // namespace

TEST(LaunchComposition, TasksComeInStepOrderAndUnitTestsLeaveTheDesktopStepsOut)
{
    struct Case {
        Environment environment;
        QStringList names;
    };
    // The unit-test list is the release list without platformErrorHandler, platformInfo,
    // hotKeyReset, userInterface and connectivity: 13 names become 8, with the order of the rest
    // unchanged. A new launch step has to be added to the release list, and to the second one if
    // unit tests run it.
    const Case cases[] = {
        {Environment::release,
         {"platformErrorHandler", "localization", "window", "dataDirectory", "platformInfo", "hotKeyReset",
          "userInterface", "connectivity", "articleSync", "browserIdentity", "updateFeed", "analyticsSync",
          "taskRunner"}},
        {Environment::unitTest,
         {"localization", "window", "dataDirectory", "articleSync", "browserIdentity", "updateFeed", "analyticsSync",
          "taskRunner"}},
    };
    ServiceRegistry registry;
    for (const Case& c : cases) {
        SCOPED_TRACE(enumName(c.environment).toStdString());
        LaunchComposition composition(registry, c.environment, std::make_shared<LaunchOptions>());
        // Set from the last step to the first, as parts registered in any order would.
        auto steps = kLaunchSteps;
        // Only the local copy is reversed; kLaunchSteps keeps its order for the loop that checks
        // launchStepRunsIn.
        std::reverse(steps.begin(), steps.end());
        for (const LaunchStep step : steps)
            composition.setLaunchTask(step, stepTask(step));
        LaunchTaskInputs inputs;
        inputs.registry = &registry;
        inputs.environment = c.environment;
        EXPECT_EQ(taskNames(composition.buildLaunchTasks(inputs)), c.names);
        // launchStepRunsIn has to give the same answer as the built list for each step, so that
        // code asking it and the composition itself cannot drift apart.
        for (const LaunchStep step : kLaunchSteps)
            EXPECT_EQ(launchStepRunsIn(step, c.environment), c.names.contains(enumName(step))) << enumName(step).toStdString();
    }
}

// Steps are set as updateFeed, window and window again. The result must be the second window task
// followed by updateFeed: the replacement takes the place of the step, not of the moment it was
// set.
TEST(LaunchComposition, ALaterSettingReplacesAStepAndAnUnsetStepIsSkipped)
{
    ServiceRegistry registry;
    LaunchComposition composition(registry, Environment::unitTest, std::make_shared<LaunchOptions>());
    composition.setLaunchTask(LaunchStep::updateFeed, stepTask(LaunchStep::updateFeed));
    composition.setLaunchTask(LaunchStep::window, stepTask(LaunchStep::window));
    LaunchTaskInputs seen;
    // This maker keeps the inputs it is called with, which shows below that buildLaunchTasks hands
    // its own inputs on to the makers.
    composition.setLaunchTask(LaunchStep::window, [&seen](const LaunchTaskInputs& inputs) {
        seen = inputs;
        return std::make_shared<StepTask>(QStringLiteral("another window"), nullptr);
    });
    EXPECT_TRUE(composition.hasLaunchTask(LaunchStep::window));
    // localization does run in unit tests, so it is missing here only because nobody set it;
    // building must pass over it without an error.
    EXPECT_FALSE(composition.hasLaunchTask(LaunchStep::localization));

    const LaunchTaskInputs inputs{&registry, Environment::unitTest, true, QStringLiteral("/data")};
    EXPECT_EQ(taskNames(composition.buildLaunchTasks(inputs)), (QStringList{"another window", "updateFeed"}));
    EXPECT_EQ(seen.registry, &registry);
    EXPECT_TRUE(seen.signedIn);
    EXPECT_EQ(seen.dataDirectory, "/data");
}

TEST(LaunchComposition, TheClockIsTheAppClockUnlessOneIsGiven)
{
    ServiceRegistry registry;
    LaunchComposition plain(registry, Environment::release, std::make_shared<LaunchOptions>());
    // Addresses are compared, since the composition must refer to the shared clock itself and not
    // to an equal one.
    EXPECT_EQ(&plain.clock(), &Clock::instance());
    EXPECT_FALSE(plain.firstFrame());

    FakeClock fake;
    LaunchComposition::Options options;
    options.clock = &fake;
    options.firstFrame.emplace();
    LaunchComposition given(registry, Environment::release, std::make_shared<LaunchOptions>(), options);
    EXPECT_EQ(&given.clock(), &fake);
    ASSERT_TRUE(given.firstFrame());
    // The signal is completed through the caller's options after the composition was made. The
    // composition must see that, or a run waiting for the first frame would miss it.
    options.firstFrame->complete();
    EXPECT_TRUE(given.firstFrame()->isCompleted()) << "the caller's signal itself";
}

// The caller does offer a signal here, but unit tests leave out the userInterface step, so the
// composition reports none. A run that waited for it would have no interface to complete it.
TEST(LaunchComposition, NoFirstFrameIsAwaitedWhereTheInterfaceIsNotStarted)
{
    ServiceRegistry registry;
    LaunchComposition::Options options;
    options.firstFrame.emplace();
    LaunchComposition unitTest(registry, Environment::unitTest, std::make_shared<LaunchOptions>(), options);
    EXPECT_FALSE(launchStepRunsIn(LaunchStep::userInterface, Environment::unitTest));
    EXPECT_FALSE(unitTest.firstFrame());
}

TEST(LaunchComposition, EveryRunOfAComposedPlanIsComposedAnewOnTheResetRegistry)
{
    mofan::test::ScopedSettings settings;
    QTemporaryDir dir;
    mofan::test::TestServer server;
    // The support folder and the base URL are pointed at the temporary folder and the loopback
    // server before the first launch.
    settings->setSupportFolder(dir.path());
    settings->setBaseUrl(server.baseUrl());
    ServiceRegistry registry;
    QStringList journal;
    // Weak pointers watch the compositions without keeping them alive, so the checks on expired()
    // show who else holds them.
    std::vector<std::weak_ptr<LaunchComposition>> made;
    const LaunchPlan plan = composedLaunchPlan(
        [&](ServiceRegistry& reset, Environment environment, std::shared_ptr<LaunchOptions> options) {
            // The composer registers UserRepository itself a few lines down, so finding it already
            // there would mean that the previous run's registry was not reset. Registering the
            // same type twice is also an error in ServiceRegistry.
            journal << (reset.isRegistered<UserRepository>() ? QStringLiteral("compose on a filled registry")
                                                              : QStringLiteral("compose on the reset registry"));
            auto composition = std::make_shared<LaunchComposition>(reset, environment, options);
            registerLauncher(reset, environment, options);
            reset.registerFactory<DataPathConfig>([] { return std::make_shared<TestDataPathConfig>(); });
            reset.registerFactory<UserRepository>([] { return std::make_shared<UserRepository>(); });
            // taskRunner is set before localization, yet the journal must show localization first,
            // because the tasks run in step order.
            composition->setLaunchTask(LaunchStep::taskRunner, stepTask(LaunchStep::taskRunner, &journal));
            composition->setLaunchTask(LaunchStep::localization, stepTask(LaunchStep::localization, &journal));
            made.push_back(composition);
            return composition;
        },
        [&journal] { journal << QStringLiteral("background"); });

    runTask(AppLauncher::launch(std::make_shared<LaunchOptions>(), Environment::unitTest, plan, registry));
    // The composer's own shared pointer is gone by now, so a live composition proves that
    // something in the plan or the launch holds on to it.
    ASSERT_FALSE(made.back().expired()) << "kept for the run";
    runTask(AppLauncher::launch(std::make_shared<LaunchOptions>(), Environment::unitTest, plan, registry));
    // Both launches use the same plan object and must leave the same four entries: composing, the
    // two tasks, then the background callback after them.
    EXPECT_EQ(journal, (QStringList{"compose on the reset registry", "localization", "taskRunner", "background",
                                    "compose on the reset registry", "localization", "taskRunner", "background"}));
    ASSERT_EQ(made.size(), 2u);
    EXPECT_TRUE(made.front().expired()) << "the next run's composition replaced it";
    EXPECT_FALSE(made.back().expired());
    // The registry is emptied while the server, the folder and the settings are still alive; they
    // are destroyed only when the test body ends.
    runTask(registry.reset());
}
