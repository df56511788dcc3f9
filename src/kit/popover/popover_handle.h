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
    bool isAttached() const { return !popover_.isNull(); }
    Popover* popover() const { return popover_; }

private:
    friend class Popover;
    void attach(Popover* popover) { popover_ = popover; }
    QPointer<Popover> popover_;
};

} // namespace mofan
