/*
 * Forwards open and close requests to a popover held by QPointer, which turns null once the
 * popover is destroyed.
 */
#include "kit/popover/popover_handle.h"

#include "kit/popover/popover.h"

namespace mofan {

bool PopoverHandle::isAttached() const
{
    return !popover_.isNull();
}

Popover* PopoverHandle::popover() const
{
    return popover_;
}

void PopoverHandle::attach(Popover* popover)
{
    popover_ = popover;
}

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

void openPopover(PopoverHandle& handle)
{
    handle.openPopover();
}

void closePopover(PopoverHandle& handle)
{
    // Passes explicit arguments, unlike the member of the same name, which calls hidePopover
    // without any.
    if (Popover* popover = handle.popover())
        popover->hidePopover(false, true);
}

} // namespace mofan
