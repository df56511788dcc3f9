#include "workspace/models/chosen_workspace.h"

namespace mofan {

std::optional<UserWorkspace> chosenWorkspace(const QList<UserWorkspace>& workspaces)
{
    for (const UserWorkspace& workspace : workspaces)
        if (workspace.opened.valueOr(false))
            return workspace;
    if (workspaces.isEmpty())
        return std::nullopt;
    return workspaces.first();
}

} // namespace mofan
