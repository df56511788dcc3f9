#pragma once
// The user page's state: the profile it shows and the result of the last
// operation (true, or the failure).
#include "core/result/result.h"
#include "core/user/user_info.h"
#include "records/record.h"
#include "records/ref.h"

namespace mofan {

struct SettingsUserState {
    Ref<UserInfo> userProfile;
    Result<bool> successOrFailure = true;
};
MOFAN_RECORD(SettingsUserState, userProfile, successOrFailure)

} // namespace mofan
