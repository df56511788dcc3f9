#pragma once
// Events of the user page of the settings: loading the profile, renaming,
// choosing or removing the avatar icon, and a profile that arrived.
#include "core/user/user_info.h"
#include "records/record.h"
#include "records/ref.h"

#include <QString>

#include <variant>

namespace mofan {

struct SettingsUserEventInitial {};
MOFAN_RECORD_NAMED(SettingsUserEventInitial, "SettingsUserEvent.initial")

struct SettingsUserEventUpdateUserName {
    QString name;
};
MOFAN_RECORD_NAMED(SettingsUserEventUpdateUserName, "SettingsUserEvent.updateUserName", name)

// `iconUrl` is the name of the chosen avatar icon.
struct SettingsUserEventUpdateUserIcon {
    QString iconUrl;
};
MOFAN_RECORD_NAMED(SettingsUserEventUpdateUserIcon, "SettingsUserEvent.updateUserIcon", iconUrl)

struct SettingsUserEventRemoveUserIcon {};
MOFAN_RECORD_NAMED(SettingsUserEventRemoveUserIcon, "SettingsUserEvent.removeUserIcon")

struct SettingsUserEventDidReceiveUserProfile {
    Ref<UserInfo> newUserProfile;
};
MOFAN_RECORD_NAMED(SettingsUserEventDidReceiveUserProfile, "SettingsUserEvent.didReceiveUserProfile",
                   newUserProfile)

using SettingsUserEvent =
    std::variant<SettingsUserEventInitial, SettingsUserEventUpdateUserName, SettingsUserEventUpdateUserIcon,
                 SettingsUserEventRemoveUserIcon, SettingsUserEventDidReceiveUserProfile>;

} // namespace mofan
