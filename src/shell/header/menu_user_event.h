#pragma once
// Events of the user menu's state holder: created, and a new profile.
#include "core/user/user_info.h"
#include "records/record.h"
#include "records/ref.h"

#include <variant>

namespace mofan {

struct MenuUserEventInitial {};
MOFAN_RECORD_NAMED(MenuUserEventInitial, "MenuUserEvent.initial")

struct MenuUserEventDidReceiveUserProfile {
    Ref<UserInfo> newUserProfile;
};
MOFAN_RECORD_NAMED(MenuUserEventDidReceiveUserProfile, "MenuUserEvent.didReceiveUserProfile", newUserProfile)

using MenuUserEvent = std::variant<MenuUserEventInitial, MenuUserEventDidReceiveUserProfile>;

} // namespace mofan
