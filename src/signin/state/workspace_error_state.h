#pragma once
// State of the workspace error page: the failure that opened it and whether
// the user asked to sign out. The status prints under the name
// WorkspaceState, like the workspace list's state.
#include "core/result/api_failure.h"
#include "records/record.h"
#include "records/union.h"

namespace mofan {

struct WorkspaceStatusInitial {};
MOFAN_RECORD_NAMED(WorkspaceStatusInitial, "WorkspaceState.initial")

struct WorkspaceStatusLogout {};
MOFAN_RECORD_NAMED(WorkspaceStatusLogout, "WorkspaceState.logout")

class WorkspaceStatus : public Union<WorkspaceStatus, WorkspaceStatusInitial, WorkspaceStatusLogout> {
public:
    using Union::Union;
    static WorkspaceStatus initial() { return WorkspaceStatusInitial{}; }
    static WorkspaceStatus logout() { return WorkspaceStatusLogout{}; }
};

struct WorkspaceErrorState {
    ApiFailure initialError;
    Option<bool> loadingState; // reserved: nothing sets it
    WorkspaceStatus workspaceState = WorkspaceStatus::initial();
};
MOFAN_RECORD(WorkspaceErrorState, initialError, loadingState, workspaceState)

} // namespace mofan
