#pragma once
// The task runner's automatic creation: the instant-creation page, embedded
// (no history, no side panel) and in its automatic mode, with a planned
// task's title, virtual human, options, switches, image settings, taxonomy
// and template. It hands the finished article or the failure back to the
// runner's hand-off with the task's id.
#include "instant_creation/input/state/planned_task_presets.h"
#include "instant_creation/result/views/instant_creation_page.h"
#include "scheduled_tasks/views/task_execution_parts.h"

namespace mofan {

class ServiceRegistry;

// What the task hands the input: its options (exactly, an empty map
// included), both switches, its image settings when it has them, and the
// ids it names (empty for none). Its categories and memory prompt stay with
// the task.
PlannedTaskPresets plannedTaskPresetsOf(const ScheduledTask& task);

// The page's inputs for the task, its callbacks carrying the task's id.
InstantCreationPageInputs automaticCreationInputs(const ScheduledTask& task, TaskCreationCallbacks callbacks);

class AutomaticCreationViewMaker : public TaskCreationViewMaker {
public:
    // The run's registry, for the page's services.
    explicit AutomaticCreationViewMaker(ServiceRegistry& registry);
    QWidget* makeCreationView(const ScheduledTask& task, TaskCreationCallbacks callbacks, QWidget* parent) override;

private:
    ServiceRegistry* registry_;
};

} // namespace mofan
