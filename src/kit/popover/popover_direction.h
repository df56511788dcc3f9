#pragma once
// Where a popover opens next to its anchor. By position: 0-3 at the anchor's
// corners (above-left, above-right, below-left, below-right, corner to
// corner), 4 with the panel's top-left at the anchor's centre, 5-7 above
// (aligned left, centre, right), 8-10 right (top, centre, bottom), 11-13 below
// (left, centre, right), 14-16 left (top, centre, bottom).
#include "records/enum.h"

#include <QPointF>
#include <QRectF>
#include <QSizeF>

namespace mofan {

enum class PopoverDirection {
    topLeft,
    topRight,
    bottomLeft,
    bottomRight,
    center,
    topWithLeftAligned,
    topWithCenterAligned,
    topWithRightAligned,
    rightWithTopAligned,
    rightWithCenterAligned,
    rightWithBottomAligned,
    bottomWithLeftAligned,
    bottomWithCenterAligned,
    bottomWithRightAligned,
    leftWithTopAligned,
    leftWithCenterAligned,
    leftWithBottomAligned,
};
MOFAN_ENUM(PopoverDirection, topLeft, topRight, bottomLeft, bottomRight, center, topWithLeftAligned,
           topWithCenterAligned, topWithRightAligned, rightWithTopAligned, rightWithCenterAligned,
           rightWithBottomAligned, bottomWithLeftAligned, bottomWithCenterAligned, bottomWithRightAligned,
           leftWithTopAligned, leftWithCenterAligned, leftWithBottomAligned)

// The panel's top-left for an anchor rectangle and a panel size, before clamping.
QPointF popoverPlacement(PopoverDirection direction, const QRectF& anchor, const QSizeF& panel);
// Where the panel starts its slide from (relative to its place): 5 px away
// from the side it opens towards.
QPointF popoverSlideStart(PopoverDirection direction);

} // namespace mofan
