#include "notifications/state/notification_center_state.h"

namespace mofan {

NotificationCenterState NotificationCenterState::copy() const
{
    NotificationCenterState next = *this;
    next.errorMessage = {};
    next.pageSize = NotificationQuery::kPageSize;
    return next;
}

} // namespace mofan
