#include "scheduled_tasks/register_scheduled_tasks.h"

#include "core/launch/launch_composition.h"
#include "core/registry/service_registry.h"
#include "scheduled_tasks/task_runner_service.h"
#include "scheduled_tasks/task_runner_start_task.h"

namespace mofan {

void registerScheduledTasks(LaunchComposition& launch)
{
    launch.registry().registerLazySingleton<TaskRunnerService>([] { return std::make_shared<TaskRunnerService>(); });
    launch.setLaunchTask(LaunchStep::taskRunner,
                         [](const LaunchTaskInputs&) { return std::make_shared<TaskRunnerStartTask>(); });
}

} // namespace mofan
