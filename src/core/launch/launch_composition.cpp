/*
 * Keeps one task maker per launch step in an array indexed by the step's enum value, and turns
 * them into the task list of a run. Makers have to be set before the list is built, as a step
 * without one is passed over silently.
 */
#include "core/launch/launch_composition.h"

#include "core/clock/clock.h"
#include "core/launch/launch_task.h"

namespace mofan {

namespace {

// The makers are kept by step value, so the run order must be the value order.
constexpr bool stepsInValueOrder()
{
    // With localization listed first, its value 1 would stand at index 0 and the build would stop.
    for (std::size_t i = 0; i < kLaunchSteps.size(); ++i)
        if (static_cast<std::size_t>(kLaunchSteps[i]) != i)
            return false;
    return true;
}
static_assert(stepsInValueOrder());

} // namespace

// The clock is chosen from options_, which is declared before clock_ and so already filled.
LaunchComposition::LaunchComposition(ServiceRegistry& registry, Environment environment,
                                     std::shared_ptr<LaunchOptions> launchOptions, Options options)
    : registry_(registry), environment_(environment), launchOptions_(std::move(launchOptions)),
      options_(std::move(options)), clock_(options_.clock ? *options_.clock : Clock::instance())
{
}

LaunchComposition::~LaunchComposition() = default;

std::optional<OneShot<>> LaunchComposition::firstFrame() const
{
    if (!launchStepRunsIn(LaunchStep::userInterface, environment_))
        return std::nullopt;
    return options_.firstFrame;
}

void LaunchComposition::setLaunchTask(LaunchStep step, TaskMaker maker)
{
    makers_[static_cast<std::size_t>(step)] = std::move(maker);
}

bool LaunchComposition::hasLaunchTask(LaunchStep step) const
{
    return static_cast<bool>(makers_[static_cast<std::size_t>(step)]);
}

std::vector<std::shared_ptr<LaunchTask>> LaunchComposition::buildLaunchTasks(const LaunchTaskInputs& inputs) const
{
    std::vector<std::shared_ptr<LaunchTask>> tasks;
    for (const LaunchStep step : kLaunchSteps) {
        const TaskMaker& make = makers_[static_cast<std::size_t>(step)];
        // The environment asked here is the one in the inputs, while firstFrame goes by the one
        // given at construction.
        if (make && launchStepRunsIn(step, inputs.environment))
            tasks.push_back(make(inputs));
    }
    return tasks;
}

} // namespace mofan
