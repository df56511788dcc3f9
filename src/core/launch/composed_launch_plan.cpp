/*
 * Builds a plan whose registration step composes the run and whose task step reads that result
 * through a shared holder, so registerDependencies must be called before buildTasks.
 */
#include "core/launch/composed_launch_plan.h"

#include "core/launch/launch_composition.h"
#include "core/launch/launch_options.h"

#include <stdexcept>

namespace mofan {

namespace {

QCoro::Task<> composedAlready()
{
    co_return;
}

} // namespace

LaunchPlan composedLaunchPlan(ComposeLaunch compose, std::function<void()> startBackgroundWork)
{
    // The run's composition, shared by the plan's copies.
    auto current = std::make_shared<std::shared_ptr<LaunchComposition>>();
    LaunchPlan plan;
    plan.registerDependencies = [compose = std::move(compose), current](
                                    ServiceRegistry& registry, Environment environment,
                                    std::shared_ptr<LaunchOptions> options) {
        // Releases the previous composition before the new one is made; if compose throws, the
        // holder stays empty and buildTasks refuses to run.
        current->reset();
        *current = compose(registry, environment, std::move(options));
        // Composing has already finished during the call, so the returned task has nothing left to
        // do.
        return composedAlready();
    };
    plan.buildTasks = [current](const LaunchTaskInputs& inputs) {
        if (!*current)
            throw std::logic_error("composedLaunchPlan: the run was not composed");
        return (*current)->buildLaunchTasks(inputs);
    };
    plan.startBackgroundWork = std::move(startBackgroundWork);
    return plan;
}

} // namespace mofan
