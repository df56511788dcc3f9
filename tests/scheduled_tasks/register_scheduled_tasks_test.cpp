// The scheduled tasks' registration: one planned-task store per run, beside
// the runner and its launch step, and a store whose changes wake the runner's
// controller.
#include "scheduled_tasks/register_scheduled_tasks.h"

#include "scheduled_tasks/scheduled_tasks_test_env.h"

#include "core/launch/launch_composition.h"
#include "core/launch/launch_options.h"
#include "scheduled_tasks/state/planned_creation_bloc.h"
#include "scheduled_tasks/task_runner_service.h"

using namespace mofan;
using namespace mofan::test;

namespace {

// Plays a launch run against the fixture's registry. The composition is local to compose, so the
// tests look at what the registration leaves behind in registry_.
class RegisterScheduledTasksTest : public ScheduledTasksTestEnv {
protected:
    void compose()
    {
        LaunchComposition composition(*registry_, Environment::unitTest, std::make_shared<LaunchOptions>());
        registerTaskRunner(composition);
        EXPECT_TRUE(composition.hasLaunchTask(LaunchStep::taskRunner));
    }
};

TEST_F(RegisterScheduledTasksTest, EachRunHasOneStoreOfItsOwn)
{
    compose();
    // Asked before the first get, so that a store built only on demand by get could not pass.
    ASSERT_TRUE(registry_->isReady<PlannedCreationBloc>()) << "made as it is registered";
    const auto store = registry_->get<PlannedCreationBloc>();
    EXPECT_EQ(registry_->get<PlannedCreationBloc>(), store);
    EXPECT_TRUE(registry_->isRegistered<TaskRunnerService>());

    // The old store is still held here across the reset, so the new one cannot be given the same
    // address and the comparison below is meaningful.
    runTask(registry_->reset());
    compose();
    EXPECT_NE(registry_->get<PlannedCreationBloc>(), store);
    EXPECT_FALSE(registry_->get<PlannedCreationBloc>()->isClosed());
}

TEST_F(RegisterScheduledTasksTest, TheRegisteredStoreCreatesThroughTheServer)
{
    compose();
    server_.replyJson("POST", kCreateTaskPath, ok(plannedTaskJson("t-3")));
    auto store = registry_->get<PlannedCreationBloc>();
    store->add(PlannedCreationEventCreateTask{makeRef<ScheduledTask>(ScheduledTask::fromJson(plannedTaskJson("")))});
    // Drops the test's own handle before counting. The two owners left are the registry and the
    // temporary that get returns; a handler still at work would hold a third, so a count of 2
    // means the create has finished.
    store.reset();
    ASSERT_TRUE(pumpUntil([&] { return registry_->get<PlannedCreationBloc>().use_count() == 2; }));
    const auto registered = registry_->get<PlannedCreationBloc>();
    ASSERT_EQ(registered->state().tasks.size(), 1);
    // The draft went out with an empty id, so "t-3" shows that the store took the server's copy.
    EXPECT_EQ(registered->state().tasks.front()->id, "t-3");
    EXPECT_FALSE(registered->state().hasError);
}

} // namespace
