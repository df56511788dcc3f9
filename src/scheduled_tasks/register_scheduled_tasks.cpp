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
    ServiceRegistry* registry = &launch.registry();
    Clock* clock = &launch.clock();
    registry->registerLazySingleton<TaskRunnerService>([clock] { return TaskRunnerService::create(*clock); });
    launch.setLaunchTask(LaunchStep::taskRunner,
                         [](const LaunchTaskInputs&) { return std::make_shared<TaskRunnerStartTask>(); });
    registry->registerSingleton<PlannedCreationBloc>(std::make_shared<PlannedCreationBloc>(
        [] { runDetached(refreshRunnerTasks(TaskRunnerController::instance())); }));
    // The controller outlives the run; it finds this run's runner and store
    // when it is made.
    TaskRunnerController::setSources({
        [registry]() -> std::shared_ptr<TaskRunnerService> {
            return registry->isRegistered<TaskRunnerService>() ? registry->get<TaskRunnerService>() : nullptr;
        },
        [registry]() -> std::shared_ptr<PlannedCreationBloc> {
            return registry->isRegistered<PlannedCreationBloc>() ? registry->get<PlannedCreationBloc>() : nullptr;
        },
    });
}

} // namespace mofan
