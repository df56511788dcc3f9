/*
 * Strokes unfilled rounded cells column by column from the top left corner.
 */
#include "kit/painters/rounded_grid_painter.h"

#include <QPainter>

namespace mofan {

void RoundedGridPainter::paint(QPainter& painter, const QSizeF& size) const
{
    painter.save();
    painter.setPen(QPen(color, 1));
    painter.setBrush(Qt::NoBrush);
    // A width of 100 gives columns at 0, 30, 60 and 90, the last reaching 120.
    for (double x = 0; x < size.width(); x += kCellSize) {
        for (double y = 0; y < size.height(); y += kCellSize)
            painter.drawRoundedRect(QRectF(x, y, kCellSize, kCellSize), kCornerRadius, kCornerRadius);
    }
    painter.restore();
}

} // namespace mofan
