#pragma once
// The tab of the notification panel shown as selected: unread while the
// centre's read filter is false, all otherwise.
#include "records/enum.h"

namespace mofan {

enum class NotificationFilter { all, unread };
MOFAN_ENUM(NotificationFilter, all, unread)

} // namespace mofan
