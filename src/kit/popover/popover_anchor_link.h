#pragma once
// The anchor's rectangle in window coordinates, filled by the anchor view
// each time it is laid out or painted and cleared when it leaves the window.
#include <QPointF>
#include <QSizeF>
#include <optional>

namespace mofan {

struct PopoverAnchorLink {
    std::optional<QPointF> position;
    std::optional<QSizeF> size;

    void clear()
    {
        position.reset();
        size.reset();
    }
};

} // namespace mofan
