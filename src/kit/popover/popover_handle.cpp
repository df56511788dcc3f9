#include "kit/popover/popover_handle.h"

#include "kit/popover/popover.h"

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
