#pragma once
// Events of PlannedCreationBloc.
#include "scheduled_tasks/models/scheduled_task.h"

#include "records/maybe.h"
#include "records/record.h"
#include "records/ref.h"

#include <QString>

#include <variant>

namespace mofan {

// Shows a month ("yyyy-MM"), from the cache when it holds tasks of it, else
// from the server. forceRefresh first empties the month's cache entry (and
// the tasks on show); with onlyRefreshTasksByMonth too it only empties the
// entry and loads nothing.
struct PlannedCreationEventLoadTasksByMonth {
    QString monthKey;
    Nullable<bool> forceRefresh;
    Nullable<bool> onlyRefreshTasksByMonth;
};
MOFAN_RECORD_NAMED(PlannedCreationEventLoadTasksByMonth, "PlannedCreationEvent.loadTasksByMonth", monthKey,
                   forceRefresh, onlyRefreshTasksByMonth)

struct PlannedCreationEventCreateTask {
    Ref<ScheduledTask> task;
};
MOFAN_RECORD_NAMED(PlannedCreationEventCreateTask, "PlannedCreationEvent.createTask", task)

struct PlannedCreationEventUpdateTask {
    Ref<ScheduledTask> task;
};
MOFAN_RECORD_NAMED(PlannedCreationEventUpdateTask, "PlannedCreationEvent.updateTask", task)

struct PlannedCreationEventRemoveTask {
    QString taskId;
};
MOFAN_RECORD_NAMED(PlannedCreationEventRemoveTask, "PlannedCreationEvent.removeTask", taskId)

// No id clears the selection.
struct PlannedCreationEventSelectTask {
    Nullable<QString> taskId;
};
MOFAN_RECORD_NAMED(PlannedCreationEventSelectTask, "PlannedCreationEvent.selectTask", taskId)

struct PlannedCreationEventClearError {};
MOFAN_RECORD_NAMED(PlannedCreationEventClearError, "PlannedCreationEvent.clearError")

// Forgets the tasks on show and every loaded month.
struct PlannedCreationEventClearCache {};
MOFAN_RECORD_NAMED(PlannedCreationEventClearCache, "PlannedCreationEvent.clearCache")

using PlannedCreationEvent =
    std::variant<PlannedCreationEventLoadTasksByMonth, PlannedCreationEventCreateTask, PlannedCreationEventUpdateTask,
                 PlannedCreationEventRemoveTask, PlannedCreationEventSelectTask, PlannedCreationEventClearError,
                 PlannedCreationEventClearCache>;

} // namespace mofan
