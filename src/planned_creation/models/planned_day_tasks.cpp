#include "planned_creation/models/planned_day_tasks.h"

namespace mofan {

PlannedDayGrouping groupTasksByDay(const PlannedTaskList& tasks)
{
    PlannedDayGrouping grouping;
    grouping.seenTaskIds.reserve(tasks.size());
    for (const Ref<ScheduledTask>& task : tasks) {
        if (!task || grouping.seenTaskIds.contains(task->id))
            continue;
        grouping.seenTaskIds.insert(task->id);
        grouping.tasksByDay[task->scheduledTime.toLocalTime().date()].append(task);
    }
    return grouping;
}

} // namespace mofan
