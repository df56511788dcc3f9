#pragma once
// The workspace whose views the home frame lists.
#include "core/user/user_workspace.h"

#include <QList>

#include <optional>

namespace mofan {

// The first workspace marked opened, else the first one; nothing for an empty list.
std::optional<UserWorkspace> chosenWorkspace(const QList<UserWorkspace>& workspaces);

} // namespace mofan
