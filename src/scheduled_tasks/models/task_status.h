#pragma once
// The life state of a planned task on the server. It travels as the bare value
// name ("inProgress") and prints as "TaskStatus.inProgress"; a name outside
// the seven reads as scheduled. The order is fixed: views pick by position.
#include "records/enum.h"

namespace mofan {

enum class TaskStatus { scheduled, inProgress, completed, failed, paused, timeout, cancelled };
MOFAN_ENUM(TaskStatus, scheduled, inProgress, completed, failed, paused, timeout, cancelled)

} // namespace mofan
