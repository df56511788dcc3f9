#pragma once
// The state of AIAgentBloc: the history as its pages arrived (creations a run
// inserted stand at the head), the creation the page shows, and whether the
// server has older ones.
#include "instant_creation/engine/models/search_context.h"
#include "instant_creation/engine/models/tdwim_ai_rag_creation.h"

#include "records/maybe.h"
#include "records/record.h"

#include <QList>

namespace mofan {

struct AIAgentState {
    // Always empty here: the sources of a run live in the page's state.
    QList<SearchContext> searchContexts;
    QList<TDWIMAiRagCreation> ragCreations;
    Nullable<TDWIMAiRagCreation> openRagCreation;
    bool hasMore = false;
};
MOFAN_RECORD(AIAgentState, searchContexts, ragCreations, openRagCreation, hasMore)

} // namespace mofan
