/*
 * Makes full copies with a few fields reset; loading and change flags carry over, so an operation
 * must lower its own.
 */
#include "studio/state/capability_states.h"

namespace mofan {

CapabilityListState CapabilityListState::copy() const
{
    CapabilityListState next = *this;
    next.errorMessage = {};
    next.pageSize = 20;
    next.searchText.clear();
    return next;
}

CapabilityMountState CapabilityMountState::copy() const
{
    CapabilityMountState next = *this;
    next.errorMessage = {};
    next.pageSize = 20;
    return next;
}

} // namespace mofan
