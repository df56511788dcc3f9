#pragma once
// What the planned-creation page shows: the tasks of the month on show and
// the task lists of the months loaded so far. Tasks are shared objects
// compared by identity (they print with the generic text), so a reload that
// brings equal tasks is still a new state.
#include "scheduled_tasks/models/scheduled_task.h"

#include "records/maybe.h"
#include "records/ordered_map.h"
#include "records/record.h"
#include "records/ref.h"

#include <QList>
#include <QString>

namespace mofan {

using ScheduledTaskList = QList<Ref<ScheduledTask>>;

struct PlannedCreationState {
    bool isLoading = false; // false in every state the store emits
    // A month load is waiting or under way.
    bool isLoadingTasks = false;
    // The month on show, in server order plus local additions at the end.
    ScheduledTaskList tasks;
    // Loaded months by month key ("2025-03"); an empty list is no cache hit.
    OrderedMap<QString, ScheduledTaskList> tasksByMonth;
    // Stays set after later successes until clearError.
    bool hasError = false;
    Nullable<QString> errorMessage;
    Nullable<QString> selectedTaskId;
};
MOFAN_RECORD(PlannedCreationState, isLoading, isLoadingTasks, tasks, tasksByMonth, hasError, errorMessage,
             selectedTaskId)

} // namespace mofan
