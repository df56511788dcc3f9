#pragma once
// Events of AIAgentBloc, the history of creations and the open one.
#include "instant_creation/engine/models/tdwim_ai_rag_creation.h"

#include "records/record.h"

#include <QString>

#include <variant>

namespace mofan {

// The next page of older creations.
struct AIAgentEventLoadRagCreations {};
MOFAN_RECORD_NAMED(AIAgentEventLoadRagCreations, "AIAgentEvent.loadRagCreations")

// Loads the creation's detail and shows it (nothing when it is already open).
struct AIAgentEventOpenRagCreation {
    QString id;
};
MOFAN_RECORD_NAMED(AIAgentEventOpenRagCreation, "AIAgentEvent.openRagCreation", id)

struct AIAgentEventClearOpenRagCreation {};
MOFAN_RECORD_NAMED(AIAgentEventClearOpenRagCreation, "AIAgentEvent.clearOpenRagCreation")

// Reloads a creation that changed on the server: it becomes the open one and
// replaces its entries in the list.
struct AIAgentEventFetchAndUpdateOpenRagCreation {
    QString id;
};
MOFAN_RECORD_NAMED(AIAgentEventFetchAndUpdateOpenRagCreation, "AIAgentEvent.fetchAndUpdateOpenRagCreation", id)

// A creation a run has just finished, put at the head of the list.
struct AIAgentEventInsertRagCreationAtStart {
    TDWIMAiRagCreation ragCreation;
};
MOFAN_RECORD_NAMED(AIAgentEventInsertRagCreationAtStart, "AIAgentEvent.insertRagCreationAtStart", ragCreation)

struct AIAgentEventDeleteRagCreation {
    QString id;
};
MOFAN_RECORD_NAMED(AIAgentEventDeleteRagCreation, "AIAgentEvent.deleteRagCreation", id)

using AIAgentEvent = std::variant<AIAgentEventLoadRagCreations, AIAgentEventOpenRagCreation,
                                  AIAgentEventClearOpenRagCreation, AIAgentEventFetchAndUpdateOpenRagCreation,
                                  AIAgentEventInsertRagCreationAtStart, AIAgentEventDeleteRagCreation>;

} // namespace mofan
