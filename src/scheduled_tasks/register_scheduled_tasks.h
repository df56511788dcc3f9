#pragma once
// The scheduled tasks' part of every run: the task runner (made by its launch
// step, which also disposes it at the next run), that step, and the store of
// planned tasks by month (made here, one per run).
namespace mofan {

class LaunchComposition;

void registerScheduledTasks(LaunchComposition& launch);

} // namespace mofan
