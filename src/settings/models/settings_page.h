#pragma once
// The pages of the settings dialog. The menu offers appearance, files, user
// and upgrade; notifications and shortcuts have pages but no menu entry.
#include "records/enum.h"

namespace mofan {

enum class SettingsPage { appearance, files, user, upgrade, notifications, shortcuts };
MOFAN_ENUM(SettingsPage, appearance, files, user, upgrade, notifications, shortcuts)

} // namespace mofan
