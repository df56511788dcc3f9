#pragma once
// Events of the settings dialog: opened, a page chosen in its menu, and a
// profile that arrived.
#include "core/user/user_info.h"
#include "records/record.h"
#include "records/ref.h"
#include "settings/models/settings_page.h"

#include <variant>

namespace mofan {

struct SettingsDialogEventInitial {};
MOFAN_RECORD_NAMED(SettingsDialogEventInitial, "SettingsDialogEvent.initial")

struct SettingsDialogEventSetSelectedPage {
    SettingsPage page = SettingsPage::appearance;
};
MOFAN_RECORD_NAMED(SettingsDialogEventSetSelectedPage, "SettingsDialogEvent.setSelectedPage", page)

struct SettingsDialogEventDidReceiveUserProfile {
    Ref<UserInfo> newUserProfile;
};
MOFAN_RECORD_NAMED(SettingsDialogEventDidReceiveUserProfile, "SettingsDialogEvent.didReceiveUserProfile",
                   newUserProfile)

using SettingsDialogEvent = std::variant<SettingsDialogEventInitial, SettingsDialogEventSetSelectedPage,
                                         SettingsDialogEventDidReceiveUserProfile>;

} // namespace mofan
