#include "scheduled_tasks/register_scheduled_tasks.h"

#include "core/launch/launch_composition.h"
#include "core/registry/service_registry.h"
#include "core/state/run_detached.h"
#include "scheduled_tasks/state/planned_creation_bloc.h"
#include "scheduled_tasks/task_runner_controller.h"
#include "scheduled_tasks/task_runner_service.h"
#include "scheduled_tasks/task_runner_start_task.h"

namespace mofan {

namespace {

// Holds the controller for the whole refresh.
QCoro::Task<> refreshRunnerTasks(std::shared_ptr<TaskRunnerController> controller)
{
    co_await controller->refreshTaskList(true);
}

} // namespace

void registerScheduledTasks(LaunchComposition& launch)
{
    launch.registry().registerLazySingleton<TaskRunnerService>([] { return std::make_shared<TaskRunnerService>(); });
    launch.setLaunchTask(LaunchStep::taskRunner,
                         [](const LaunchTaskInputs&) { return std::make_shared<TaskRunnerStartTask>(); });
    launch.registry().registerSingleton<PlannedCreationBloc>(std::make_shared<PlannedCreationBloc>(
        [] { runDetached(refreshRunnerTasks(TaskRunnerController::instance())); }));
}

} // namespace mofan
