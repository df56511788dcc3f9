#pragma once
// The documents of one workspace, one list per signed-in main frame, shared
// by every page below it. The server calls and the local copies come with
// the view list itself; for now the events change nothing.
#include "core/state/bloc.h"
#include "core/user/user_workspace.h"
#include "workspace/state/views_event.h"
#include "workspace/state/views_state.h"

namespace mofan {

class ViewListBloc : public Bloc<ViewsEvent, ViewsState> {
public:
    explicit ViewListBloc(UserWorkspace workspace);

    const UserWorkspace& workspace() const { return workspace_; }

private:
    UserWorkspace workspace_;
};

} // namespace mofan
