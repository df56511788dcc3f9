/*
 * Picks one workspace from a list by its opened mark; a profile without a list gives nothing.
 */
#include "workspace/models/chosen_workspace.h"

#include "core/user/user_info.h"

namespace mofan {

std::optional<UserWorkspace> chosenWorkspace(const QList<UserWorkspace>& workspaces)
{
    // An `opened` without a value counts as false, and of several marked workspaces the earliest
    // wins.
    for (const UserWorkspace& workspace : workspaces)
        if (workspace.opened.valueOr(false))
            return workspace;
    if (workspaces.isEmpty())
        return std::nullopt;
    return workspaces.first();
}

std::optional<UserWorkspace> viewListWorkspace(const UserInfo& profile)
{
    if (!profile.userWorkspaces)
        return std::nullopt;
    return chosenWorkspace(*profile.userWorkspaces);
}

} // namespace mofan
