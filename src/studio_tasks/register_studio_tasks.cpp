#include "studio_tasks/register_studio_tasks.h"

#include "studio_tasks/state/global_task_selection_state.h"
#include "studio_tasks/views/global_task_manager.h"

#include "core/registry/service_registry.h"
#include "shell/composition/app_composition.h"
#include "studio/views/home/studio_tasks_segment.h"

namespace mofan {

namespace {

// Each visit of the segment: a page of its own over the home's holder and
// request, with the process's remembered selection.
class GlobalTaskSegment : public StudioTasksSegment {
public:
    QWidget* makeTasksView(const StudioTasksSegmentContext& context, QWidget* parent) override
    {
        return new GlobalTaskManager({.studioCubit = context.cubit,
                                      .quickTask = context.quickTask,
                                      .clearQuickTaskRequest = context.onHandled,
                                      .selection = &GlobalTaskSelectionState::instance()},
                                     parent);
    }
};

} // namespace

void registerStudioTasks(AppComposition& app)
{
    app.registry().registerSingleton<StudioTasksSegment>(std::make_shared<GlobalTaskSegment>());
}

} // namespace mofan
