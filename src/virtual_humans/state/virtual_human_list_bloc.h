#pragma once
// Loads the user's virtual humans and holds which one is selected. Every
// screen that offers virtual humans makes its own (createVirtualHumanListBloc)
// and closes it with the screen.
//
// Handlers run side by side: a selection sent while a load waits for the
// server takes effect at once, and the load's result lands when the server
// answers. Of two loads (a reload after a create, an edit or a delete while
// another runs) only the later one's answer lands. A failed load keeps the list and the selection and tells why in
// errorMessage (the server's message, or the error's printed form, which is
// also logged).
//
// Deleting a virtual human is a method: its caller tells the outcome and
// decides whether the list loads again.
#include "virtual_humans/services/virtual_human_api.h"
#include "virtual_humans/state/ai_virtual_human_event.h"
#include "virtual_humans/state/ai_virtual_human_state.h"

#include "core/state/bloc.h"
#include "core/state/request_order.h"

#include <memory>
#include <optional>

namespace mofan {

class VirtualHumanListBloc : public Bloc<AIVirtualHumanEvent, AIVirtualHumanState> {
public:
    VirtualHumanListBloc();

    // Asks the server to delete the virtual human; none once deleted, else
    // why not (the error's printed form, "Exception: " and the server's
    // message for a refusal).
    QCoro::Task<std::optional<QString>> deleteVirtualHuman(QString id);

private:
    QCoro::Task<> loadVirtualHumans(int selectOnSuccess);
    void selectVirtualHumanIndex(int index);

    VirtualHumanApi api_;
    RequestOrder loadOrder_;
};

// A bloc in the initial state that has been sent AIVirtualHumanEvent.init.
std::shared_ptr<VirtualHumanListBloc> createVirtualHumanListBloc();

} // namespace mofan
