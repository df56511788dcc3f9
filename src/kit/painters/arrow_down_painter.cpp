/*
 * Fills a triangle that spans the given size, then strokes all three edges. The 1.5 wide pen is
 * centred on the outline, so 0.75 of it lies above the top edge.
 */
#include "kit/painters/arrow_down_painter.h"

#include <QPainter>
#include <QPainterPath>

namespace mofan {

void ArrowDownPainter::paint(QPainter& painter, const QSizeF& size) const
{
    const double w = size.width();
    const double h = size.height();
    QPainterPath triangle;
    triangle.moveTo(0, 0);
    triangle.lineTo(w / 2, h);
    triangle.lineTo(w, 0);
    triangle.closeSubpath();

    painter.save();
    painter.fillPath(triangle, fillColor);
    painter.setPen(QPen(strokeColor, 1.5));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(triangle);
    painter.restore();
}

} // namespace mofan
