/*
 * Wires the task runner into one run: its service, launch step, planned-task store and controller
 * sources, then the two widgets that show it. registerTaskRunner does the part without widgets;
 * registerScheduledTasks calls it first and then adds the header item and the overlay. What the
 * widgets need from other features is looked up inside their factories, so it is read when a
 * widget is built and not when this registration runs.
 */
#include "scheduled_tasks/register_scheduled_tasks.h"

#include "core/launch/launch_composition.h"
#include "core/registry/service_registry.h"
#include "core/state/run_detached.h"
#include "scheduled_tasks/state/planned_creation_bloc.h"
#include "scheduled_tasks/task_runner_controller.h"
#include "scheduled_tasks/task_runner_service.h"
#include "scheduled_tasks/task_runner_start_task.h"
#include "scheduled_tasks/views/runner_indicator.h"
#include "scheduled_tasks/views/task_runner_panel.h"
#include "shell/composition/app_composition.h"
#include "shell/main_frame/main_frame.h"
#include "shell/router/navigation.h"

#include <QPointer>

namespace mofan {

namespace {

// Holds the controller for the whole refresh.
QCoro::Task<> refreshRunnerTasks(std::shared_ptr<TaskRunnerController> controller)
{
    co_await controller->refreshTaskList(true);
}

TaskVirtualHumanLoader virtualHumanLoader(ServiceRegistry& registry)
{
    // An unregistered source gives an empty std::function, so whoever receives the loader must
    // test it before calling it.
    const auto source = registry.getIfRegistered<TaskVirtualHumanSource>();
    return source ? source->load : TaskVirtualHumanLoader{};
}

// What instant creation and the publishing feature registered, for runs
// shown in `frame`; without them a run cannot write or publish.
TaskExecutionParts executionParts(ServiceRegistry& registry, MainFrame& frame)
{
    TaskExecutionParts parts;
    parts.creation = registry.getIfRegistered<TaskCreationViewMaker>();
    // openPublishing stays unset both when nothing is registered and when the registered source
    // has an empty open function.
    if (const auto publishing = registry.getIfRegistered<TaskPublishingSource>(); publishing && publishing->open) {
        // The stored function may be called after the frame is gone; the QPointer then yields
        // null, and that is what open receives.
        QPointer<MainFrame> at(&frame);
        parts.openPublishing = [open = publishing->open, at] { return open(at.data()); };
    }
    return parts;
}

} // namespace

void registerTaskRunner(LaunchComposition& launch)
{
    ServiceRegistry* registry = &launch.registry();
    Clock* clock = &launch.clock();
    // The clock is captured by pointer and read when the service is first asked for, so it must
    // still be alive then.
    registry->registerLazySingleton<TaskRunnerService>([clock] { return TaskRunnerService::create(*clock); });
    launch.setLaunchTask(LaunchStep::taskRunner,
                         [](const LaunchTaskInputs&) { return std::make_shared<TaskRunnerStartTask>(); });
    // The wake function asks for instance() at each call, so making the store neither creates nor
    // holds a controller. The refresh runs detached, so a wake does not wait for the list.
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

void registerScheduledTasks(AppComposition& app)
{
    registerTaskRunner(app);
    ServiceRegistry* registry = &app.registry();
    app.addHeaderItem(
        [registry](const FrameContext&) -> QWidget* {
            return new RunnerIndicator(TaskRunnerController::instance(), virtualHumanLoader(*registry));
        },
        ContributionPlace::leading);
    app.addOverlay(
        [registry](const FrameContext& at) -> QWidget* {
            TaskRunnerPanelSources sources;
            sources.virtualHumans = virtualHumanLoader(*registry);
            if (const auto accounts = registry->getIfRegistered<TaskPublishAccountSource>())
                sources.accounts = accounts->load;
            sources.execution = executionParts(*registry, at.frame);
            sources.navigate = [](const QString& path, const QVariantMap& extra) { goToPage(path, extra); };
            return new TaskRunnerRoot(TaskRunnerController::instance(), std::move(sources));
        },
        ContributionPlace::trailing);
}

} // namespace mofan
