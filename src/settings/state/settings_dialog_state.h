#pragma once
// The settings dialog's state: the signed-in user, the result of the last
// operation (no page reads it) and the page shown.
#include "core/result/result.h"
#include "core/user/user_info.h"
#include "records/record.h"
#include "records/ref.h"
#include "settings/models/settings_page.h"

namespace mofan {

struct SettingsDialogState {
    Ref<UserInfo> userProfile;
    Result<bool> successOrFailure = true;
    SettingsPage page = SettingsPage::appearance;
};
MOFAN_RECORD(SettingsDialogState, userProfile, successOrFailure, page)

} // namespace mofan
