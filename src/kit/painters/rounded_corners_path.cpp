/*
 * Builds a closed outline clockwise from the left edge, just below the top left corner, joining
 * straight edges with quarter circles.
 */
#include "kit/painters/rounded_corners_path.h"

#include <algorithm>

namespace mofan {

QPainterPath roundedCornersPath(const QRectF& box, const CornerRadii& radii)
{
    // No corner larger than half the box.
    const double limit = std::min(box.width(), box.height()) / 2;
    // Negative radii become 0 and large ones shrink: in a 40 x 20 box a radius of 15 becomes 10,
    // so neighbouring arcs cannot overlap.
    const double tl = std::clamp(radii.topLeft, 0.0, limit);
    const double tr = std::clamp(radii.topRight, 0.0, limit);
    const double br = std::clamp(radii.bottomRight, 0.0, limit);
    const double bl = std::clamp(radii.bottomLeft, 0.0, limit);
    QPainterPath path;
    path.moveTo(box.left(), box.top() + tl);
    // arcTo takes the whole circle's box, hence the doubled radius; a sweep of -90 runs clockwise
    // on screen. Without an arc the edges meet in a square corner.
    if (tl > 0)
        path.arcTo(QRectF(box.left(), box.top(), 2 * tl, 2 * tl), 180, -90);
    path.lineTo(box.right() - tr, box.top());
    if (tr > 0)
        path.arcTo(QRectF(box.right() - 2 * tr, box.top(), 2 * tr, 2 * tr), 90, -90);
    path.lineTo(box.right(), box.bottom() - br);
    if (br > 0)
        path.arcTo(QRectF(box.right() - 2 * br, box.bottom() - 2 * br, 2 * br, 2 * br), 0, -90);
    path.lineTo(box.left() + bl, box.bottom());
    if (bl > 0)
        path.arcTo(QRectF(box.left(), box.bottom() - 2 * bl, 2 * bl, 2 * bl), 270, -90);
    path.closeSubpath();
    return path;
}

} // namespace mofan
