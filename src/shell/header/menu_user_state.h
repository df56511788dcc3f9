#pragma once
// What the user menu shows: the profile, the workspaces (none loaded here)
// and the result of the last operation (none yet).
#include "core/result/result.h"
#include "core/user/user_info.h"
#include "core/user/user_workspace.h"
#include "records/maybe.h"
#include "records/record.h"
#include "records/ref.h"

#include <QList>

namespace mofan {

struct MenuUserState {
    Ref<UserInfo> userProfile;
    QList<UserWorkspace> workspaces;
    Option<Result<bool>> successOrFailure;
};
MOFAN_RECORD(MenuUserState, userProfile, workspaces, successOrFailure)

} // namespace mofan
