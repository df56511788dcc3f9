#pragma once
// The virtual humans as the scheduled-task runner's views read them: small
// copies, loaded by a fresh list holder per lookup. The feature's
// registration puts the loader into the run's registry for the runner.
#include "scheduled_tasks/models/task_view_sources.h"

#include <QList>

namespace mofan {

struct VirtualHuman;

QList<TaskVirtualHuman> taskVirtualHumansOf(const QList<VirtualHuman>& humans);

// Each load makes a fresh virtual-human list holder, sends its load event,
// hands on the list of its first state that is not loading and closes it.
TaskVirtualHumanLoader taskVirtualHumanLoader();

} // namespace mofan
