#pragma once
// The one state holder of publishing a document. The publish page makes one
// and sends `initial` at once; the scheduled-task runner makes its own. Each
// creator owns and closes its bloc.
//
// Events are handled as they come, side by side; every handler reads the
// state afresh after each await. `initial` loads the user's bound accounts
// and changes nothing when that fails; `resetValidateTime` clears the time
// of the last failed validation.
#include "core/state/bloc.h"
#include "publishing/state/publish_ii_event.h"
#include "publishing/state/publish_ii_state.h"

#include <functional>
#include <memory>

namespace mofan {

class PublishIIBloc : public Bloc<PublishIIEvent, PublishIIState> {
public:
    static constexpr const char* kUserPlatformsPath = "/api/v1/user-all-platforms";

    PublishIIBloc();

private:
    QCoro::Task<> loadUserAccounts();
    void resetValidateTime();

    // Emits a copy of the state at this moment with `change` applied.
    void emitChanged(const std::function<void(PublishIIState&)>& change);
};

// A new bloc in the initial state, with its handlers.
std::shared_ptr<PublishIIBloc> initPublishIIBloc();

} // namespace mofan
