#pragma once
// The workspace whose views the home frame lists.
#include "core/user/user_workspace.h"

#include <QList>

#include <optional>

namespace mofan {

struct UserInfo;

// The first workspace marked opened, else the first one; nothing for an empty list.
std::optional<UserWorkspace> chosenWorkspace(const QList<UserWorkspace>& workspaces);

// The workspace the main frame's view list shows: the chosen one of the
// profile's workspaces; none without workspaces.
std::optional<UserWorkspace> viewListWorkspace(const UserInfo& profile);

} // namespace mofan
