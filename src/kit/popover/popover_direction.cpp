/*
 * Turns a direction, an anchor rectangle and a panel size into the panel's top-left corner, and a
 * direction into the small shift its opening animation starts with. Both functions are pure: they
 * keep no state and know nothing of the window, so a placement may lie outside it. The two
 * switches must agree on which side a direction opens to, or the panel would slide in from the
 * wrong side.
 */
#include "kit/popover/popover_direction.h"

namespace mofan {

namespace {
constexpr double kSlide = 5; // the offset a panel starts its slide-in at
} // namespace

// Subtracting the panel's width or height puts its far edge on the anchor's line. For an anchor at
// (100, 50) sized 40 x 20 and a 200 x 80 panel, bottomWithCenterAligned gives x = 120 - 100 = 20
// and y = 70.
QPointF popoverPlacement(PopoverDirection direction, const QRectF& a, const QSizeF& panel)
{
    const double l = a.left();
    const double t = a.top();
    const double r = a.right();
    const double b = a.bottom();
    const double mx = (l + r) / 2;
    const double my = (t + b) / 2;
    const double w = panel.width();
    const double h = panel.height();
    switch (direction) {
    case PopoverDirection::topLeft: return {l - w, t - h};
    case PopoverDirection::topRight: return {r, t - h};
    case PopoverDirection::bottomLeft: return {l - w, b};
    case PopoverDirection::bottomRight: return {r, b};
    case PopoverDirection::center: return {mx, my};
    case PopoverDirection::topWithLeftAligned: return {l, t - h};
    case PopoverDirection::topWithCenterAligned: return {mx - w / 2, t - h};
    case PopoverDirection::topWithRightAligned: return {r - w, t - h};
    case PopoverDirection::rightWithTopAligned: return {r, t};
    case PopoverDirection::rightWithCenterAligned: return {r, my - h / 2};
    case PopoverDirection::rightWithBottomAligned: return {r, b - h};
    case PopoverDirection::bottomWithLeftAligned: return {l, b};
    case PopoverDirection::bottomWithCenterAligned: return {mx - w / 2, b};
    case PopoverDirection::bottomWithRightAligned: return {r - w, b};
    case PopoverDirection::leftWithTopAligned: return {l - w, t};
    case PopoverDirection::leftWithCenterAligned: return {l - w, my - h / 2};
    case PopoverDirection::leftWithBottomAligned: return {l - w, b - h};
    }
    // Reached only by a value outside the enumerators; each of them returns above.
    return {0, 0};
}

// The shift points back towards the anchor: a panel above starts 5 px lower and rises, one on the
// right starts 5 px further left.
QPointF popoverSlideStart(PopoverDirection direction)
{
    switch (direction) {
    case PopoverDirection::topLeft: return {kSlide, kSlide};
    case PopoverDirection::topRight: return {-kSlide, kSlide};
    case PopoverDirection::bottomLeft: return {kSlide, -kSlide};
    case PopoverDirection::bottomRight: return {-kSlide, -kSlide};
    case PopoverDirection::center: return {0, -kSlide};
    case PopoverDirection::topWithLeftAligned:
    case PopoverDirection::topWithCenterAligned:
    case PopoverDirection::topWithRightAligned: return {0, kSlide};
    case PopoverDirection::rightWithTopAligned:
    case PopoverDirection::rightWithCenterAligned:
    case PopoverDirection::rightWithBottomAligned: return {-kSlide, 0};
    case PopoverDirection::bottomWithLeftAligned:
    case PopoverDirection::bottomWithCenterAligned:
    case PopoverDirection::bottomWithRightAligned: return {0, -kSlide};
    case PopoverDirection::leftWithTopAligned:
    case PopoverDirection::leftWithCenterAligned:
    case PopoverDirection::leftWithBottomAligned: return {kSlide, 0};
    }
    return {0, 0};
}

} // namespace mofan
