/*
 * Starts with the given failure and changes state only on logout.
 */
#include "signin/state/workspace_error_bloc.h"

namespace mofan {

WorkspaceErrorBloc::WorkspaceErrorBloc(ApiFailure error) : Bloc(WorkspaceErrorState{std::move(error), {}, WorkspaceStatus::initial()})
{
    on<WorkspaceErrorEventInit>([](const WorkspaceErrorEventInit&) {});
    on<WorkspaceErrorEventLogout>([this](const WorkspaceErrorEventLogout&) {
        // The first failure is carried over, so the page can still show it after the status
        // changes.
        emit(WorkspaceErrorState{state().initialError, {}, WorkspaceStatus::logout()});
    });
    on<WorkspaceErrorEventResetWorkspace>([](const WorkspaceErrorEventResetWorkspace&) {});
}

} // namespace mofan
