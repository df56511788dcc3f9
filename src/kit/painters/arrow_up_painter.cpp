/*
 * Fills a closed triangle, then strokes a second, open path along its two slanted sides.
 */
#include "kit/painters/arrow_up_painter.h"

#include <QPainter>
#include <QPainterPath>

namespace mofan {

void ArrowUpPainter::paint(QPainter& painter, const QSizeF& size) const
{
    const double w = size.width();
    const double h = size.height();
    QPainterPath triangle;
    triangle.moveTo(0, h);
    triangle.lineTo(w / 2, 0);
    triangle.lineTo(w, h);
    triangle.closeSubpath();
    QPainterPath sides;
    sides.moveTo(0, h);
    sides.lineTo(w / 2, 0);
    sides.lineTo(w, h);

    painter.save();
    painter.fillPath(triangle, fillColor);
    painter.setPen(QPen(strokeColor, 1));
    // drawPath() also fills with the current brush, even an open path, so the brush is cleared to
    // leave the fill as painted.
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(sides);
    painter.restore();
}

} // namespace mofan
