#pragma once
// The outline of a box whose corners each have a radius of their own (0 for
// a square corner): a card with only its top or bottom corners rounded.
#include <QPainterPath>
#include <QRectF>

namespace mofan {

struct CornerRadii {
    double topLeft = 0;
    double topRight = 0;
    double bottomRight = 0;
    double bottomLeft = 0;

    static CornerRadii top(double radius) { return {radius, radius, 0, 0}; }
    static CornerRadii bottom(double radius) { return {0, 0, radius, radius}; }
};

QPainterPath roundedCornersPath(const QRectF& box, const CornerRadii& radii);

} // namespace mofan
