#pragma once
// Hands a hot topic's title to creation: one history entry for the target's
// page with the extra that page reads, and nothing else (no server call, no
// toast).
//   studio  "/ai_studio_v2"      {"activeSegment": "tasks", "quickTaskTitle": T,
//                                  "quickTaskDescription": T + "的话题"}
//   agent   "/ai_agent"          {"title": T}
//   planned "/planned_creation"  {"autoOpenTaskEditor": true, "date": now (local),
//                                  "initTitle": T, "timestamp": now in ms}
// "date" and "timestamp" are two readings of the app clock, so a second
// hand-off of the same topic carries a new timestamp.
#include "topics/models/creation_hand_off_target.h"

#include "shell/router/route_history.h"

namespace mofan {

RouteHistoryEntry handOffRoute(CreationHandOffTarget target, const QString& title);
void handOffHotTopic(CreationHandOffTarget target, const QString& title);

} // namespace mofan
