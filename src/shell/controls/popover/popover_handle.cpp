/*
 * Forwards open and close to the attached popover; without one, both calls do nothing.
 */
#include "shell/controls/popover/popover_handle.h"

#include "shell/controls/popover/popover.h"

namespace mofan {

void PopoverHandle::openPopover()
{
    if (popover_)
        popover_->showPopover();
}

void PopoverHandle::closePopover()
{
    if (popover_)
        popover_->hidePopover();
}

} // namespace mofan
