#pragma once
// The workspace error page's state holder, made by the page with its failure.
// Sign-out moves the status to logout; resetting the workspace has no effect
// (there is no such server operation).
#include "core/state/bloc.h"
#include "signin/state/workspace_error_event.h"
#include "signin/state/workspace_error_state.h"

namespace mofan {

class WorkspaceErrorBloc : public Bloc<WorkspaceErrorEvent, WorkspaceErrorState> {
public:
    explicit WorkspaceErrorBloc(ApiFailure error);
};

} // namespace mofan
