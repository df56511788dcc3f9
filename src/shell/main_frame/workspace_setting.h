#pragma once
// The workspace the signed-in user works in and the view opened there last.
// The view is kept as the JSON the server sent (the workspace feature reads
// its own view records from it).
#include "core/user/user_workspace.h"
#include "records/json.h"
#include "records/maybe.h"
#include "records/record.h"

namespace mofan {

struct UserInfo;

struct WorkspaceSetting {
    Nullable<UserWorkspace> workspace;
    Nullable<Json> latestView;

    // {"workspace": the workspace's JSON or null, "latestView": the view or null}
    Json toJson() const;

    // The profile's first workspace with its last opened view when that view
    // is listed; the workspace alone when it has no views or no last view
    // ("0" counts as none), and after logging a last view that is not listed;
    // empty without workspaces.
    static WorkspaceSetting choose(const UserInfo& profile);
};
MOFAN_RECORD(WorkspaceSetting, workspace, latestView)

} // namespace mofan
