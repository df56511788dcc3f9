#pragma once
// The pages of the settings dialog, in the order of its menu.
#include "records/enum.h"

namespace mofan {

enum class SettingsPage { appearance, files, user, upgrade, notifications, shortcuts };
MOFAN_ENUM(SettingsPage, appearance, files, user, upgrade, notifications, shortcuts)

} // namespace mofan
