#pragma once
// Lets other code open and close the popover it was given to; does nothing
// until that popover exists (or after it is gone).
#include <QPointer>

namespace mofan {

class Popover;

class PopoverHandle {
public:
    void openPopover();
    void closePopover();
    bool isAttached() const;
    Popover* popover() const;

private:
    friend class Popover;
    void attach(Popover* popover);
    QPointer<Popover> popover_;
};

// Shows the handle's popover; nothing when none is attached.
void openPopover(PopoverHandle& handle);
// Hides the handle's popover at once, without the closing animation, and
// runs its close callback; nothing when none is attached.
void closePopover(PopoverHandle& handle);

} // namespace mofan
