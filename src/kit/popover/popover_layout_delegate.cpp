/*
 * Computes how large a panel may be and where it goes, reading the shared anchor link at each
 * call, so a moved anchor counts at the next layout without a new delegate.
 */
#include "kit/popover/popover_layout_delegate.h"

#include <algorithm>

namespace mofan {

PopoverLayoutDelegate::PopoverLayoutDelegate(std::shared_ptr<const PopoverAnchorLink> link,
                                             PopoverDirection direction, QPointF offset, QMarginsF windowPadding)
    : link_(std::move(link)), direction_(direction), offset_(offset), windowPadding_(windowPadding)
{
}

QSizeF PopoverLayoutDelegate::maxPanelSize(const QSizeF& overlay) const
{
    // Padding wider than the overlay yields zero rather than a negative size.
    return QSizeF(std::max(0.0, overlay.width() - windowPadding_.left() - windowPadding_.right()),
                  std::max(0.0, overlay.height() - windowPadding_.top() - windowPadding_.bottom()));
}

QPointF PopoverLayoutDelegate::panelPosition(const QSizeF& overlay, const QSizeF& panel) const
{
    if (!link_ || !link_->position || !link_->size)
        return {0, 0};
    // The offset shifts the anchor before placement, so the clamping below still covers it.
    const QRectF anchor(*link_->position + offset_, *link_->size);
    const QPointF placed = popoverPlacement(direction_, anchor, panel);
    // Kept inside the window less its padding on every side; when the panel
    // is larger than that, the start inset wins.
    const double x = std::max(windowPadding_.left(),
                              std::min(overlay.width() - windowPadding_.right() - panel.width(), placed.x()));
    // With height 600, bottom padding 10 and a panel 100 high, a placed y of 550 becomes 490.
    const double y = std::max(windowPadding_.top(),
                              std::min(overlay.height() - windowPadding_.bottom() - panel.height(), placed.y()));
    return {x, y};
}

// Links compare by pointer, so new values inside the same link don't count as a change.
bool PopoverLayoutDelegate::shouldRelayout(const PopoverLayoutDelegate& old) const
{
    return direction_ != old.direction_ || link_ != old.link_;
}

} // namespace mofan
