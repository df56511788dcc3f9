#pragma once
// The history of the user's creations and the one the instant-creation page
// shows; one per page, closed with it. Events are handled side by side; a
// handler that waits for the server applies its change to the state as it
// stands when the answer arrives. A refused answer changes nothing; an error
// (no signed-in user, no answer, an id that is no decimal number, a creation
// that does not read) is logged and changes nothing. A history load sent
// while another waits for its answer is dropped, since both would append the
// same page. Of creations opened one after another only the last one asked
// for is shown, and clearing drops every answer still on its way; a refresh
// shows its creation only while no other was opened or cleared since.
#include "instant_creation/engine/services/rag_creation_history_api.h"
#include "instant_creation/engine/state/ai_agent_event.h"
#include "instant_creation/engine/state/ai_agent_state.h"

#include "core/state/bloc.h"
#include "core/state/request_order.h"

#include <QHash>

#include <functional>

namespace mofan {

class AIAgentBloc : public Bloc<AIAgentEvent, AIAgentState> {
public:
    AIAgentBloc();

private:
    QCoro::Task<> fetchRagCreationHistory();
    QCoro::Task<> fetchRagCreationDetail(QString id);
    QCoro::Task<> refreshOpenRagCreation(QString id);
    QCoro::Task<> deleteRagCreation(QString id);

    // Emits a copy of the state at this moment with `change` applied.
    void emitChanged(const std::function<void(AIAgentState&)>& change);

    RagCreationHistoryApi api_;
    bool historyLoading_ = false;
    // The detail loads that open a creation.
    RequestOrder openOrder_;
    // The refreshes that may show their creation; opening or clearing one
    // makes them old.
    RequestOrder refreshOrder_;
    // The refreshes of each creation's entries in the list, by its id.
    QHash<QString, RequestOrder> entryOrders_;
};

} // namespace mofan
