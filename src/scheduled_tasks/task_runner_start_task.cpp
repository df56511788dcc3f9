/*
 * Ties the runner service to the launch's start and its disposal.
 */
#include "scheduled_tasks/task_runner_start_task.h"

#include "core/launch/launch_context.h"
#include "core/registry/service_registry.h"
#include "scheduled_tasks/task_runner_controller.h"
#include "scheduled_tasks/task_runner_service.h"

namespace mofan {

QCoro::Task<> TaskRunnerStartTask::run(LaunchContext& context)
{
    registry_ = context.registry;
    // The result is dropped on purpose: the first lookup is what makes the service.
    registry_->get<TaskRunnerService>();
    co_return;
}

QCoro::Task<> TaskRunnerStartTask::dispose()
{
    TaskRunnerController::instance()->destroy();
    // Asked first, since a bare get could make a service only to dispose it; registry_ is null if
    // run was never called.
    if (registry_ && registry_->isReady<TaskRunnerService>())
        registry_->get<TaskRunnerService>()->dispose();
    co_return;
}

} // namespace mofan
