/*
 * Three empty records, each given a dotted name, form one variant, so a handler tells the events
 * apart by type alone and none of them carries data.
 */
#pragma once
// Events of the workspace error page's state holder.
#include "records/record.h"

#include <variant>

namespace mofan {

struct WorkspaceErrorEventInit {};
MOFAN_RECORD_NAMED(WorkspaceErrorEventInit, "WorkspaceErrorEvent.init")

struct WorkspaceErrorEventLogout {};
MOFAN_RECORD_NAMED(WorkspaceErrorEventLogout, "WorkspaceErrorEvent.logout")

struct WorkspaceErrorEventResetWorkspace {};
MOFAN_RECORD_NAMED(WorkspaceErrorEventResetWorkspace, "WorkspaceErrorEvent.resetWorkspace")

using WorkspaceErrorEvent =
    std::variant<WorkspaceErrorEventInit, WorkspaceErrorEventLogout, WorkspaceErrorEventResetWorkspace>;

} // namespace mofan
