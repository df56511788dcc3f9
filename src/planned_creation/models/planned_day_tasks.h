#pragma once
// The tasks of the month the planned-creation calendar shows, grouped by the
// local day of their planned time.
#include "scheduled_tasks/models/scheduled_task.h"

#include "records/ref.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>

namespace mofan {

using PlannedTaskList = QList<Ref<ScheduledTask>>;
using PlannedTasksByDay = QHash<QDate, PlannedTaskList>;

struct PlannedDayGrouping {
    PlannedTasksByDay tasksByDay;
    // The ids met, each task counted once.
    QSet<QString> seenTaskIds;
};

// Each task once (a later one with an id met before is left out), under the
// local date of its planned time, in list order within a day.
PlannedDayGrouping groupTasksByDay(const PlannedTaskList& tasks);

} // namespace mofan
