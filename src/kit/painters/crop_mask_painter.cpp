#include "kit/painters/crop_mask_painter.h"

#include <QPainter>
#include <QPainterPath>

namespace mofan {

void CropMaskPainter::paint(QPainter& painter, const QSizeF& size) const
{
    QPainterPath canvas;
    canvas.addRect(QRectF(QPointF(0, 0), size));
    QPainterPath hole;
    hole.addRect(QRectF((size.width() - holeWidth) / 2, (size.height() - holeHeight) / 2, holeWidth, holeHeight));
    painter.save();
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0, 0, 0, qRound(0.7 * 255)));
    painter.drawPath(canvas.subtracted(hole));
    painter.restore();
}

} // namespace mofan
