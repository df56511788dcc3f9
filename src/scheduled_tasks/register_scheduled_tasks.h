#pragma once
// The scheduled tasks' part of every run: the task runner (made by its launch
// step, which also disposes it at the next run), that step, and the store of
// planned tasks by month (made here, one per run); in the app also the
// runner's button, which leads the header's items, and the runner panel as
// the main frame's topmost layer, over what the features above put into the
// run's registry for its views (task_view_sources.h, task_execution_parts.h).
namespace mofan {

class AppComposition;
class LaunchComposition;

// The widget-free part: runner, launch step and store.
void registerTaskRunner(LaunchComposition& launch);
void registerScheduledTasks(AppComposition& app);

} // namespace mofan
