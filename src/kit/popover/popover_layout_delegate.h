#pragma once
// Places a popover's panel in the overlay: constraints loosened and reduced by
// the window padding, position from the anchor rectangle (shifted by the
// offset) and the direction, clamped into the window.
#include "kit/popover/popover_anchor_link.h"
#include "kit/popover/popover_direction.h"

#include <QMarginsF>
#include <memory>

namespace mofan {

class PopoverLayoutDelegate {
public:
    PopoverLayoutDelegate(std::shared_ptr<const PopoverAnchorLink> link, PopoverDirection direction,
                          QPointF offset = {}, QMarginsF windowPadding = {});

    // Largest panel the overlay admits (minimum is zero).
    QSizeF maxPanelSize(const QSizeF& overlay) const;
    QPointF panelPosition(const QSizeF& overlay, const QSizeF& panel) const;
    // A new delegate needs a new layout only for another direction or another link object.
    bool shouldRelayout(const PopoverLayoutDelegate& old) const;

    PopoverDirection direction() const { return direction_; }
    const std::shared_ptr<const PopoverAnchorLink>& link() const { return link_; }

private:
    std::shared_ptr<const PopoverAnchorLink> link_;
    PopoverDirection direction_;
    QPointF offset_;
    QMarginsF windowPadding_;
};

} // namespace mofan
