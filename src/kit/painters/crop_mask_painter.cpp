/*
 * Shades the canvas by painting its rectangle with a centred hole subtracted. On a 400 x 300
 * canvas a 200 x 200 hole starts at (100, 50).
 */
#include "kit/painters/crop_mask_painter.h"

#include "kit/theme/fixed_colors.h"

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
    // The same in both modes.
    painter.setBrush(FixedColors::forBrightness(Brightness::light).cropShade);
    // A hole that covers the canvas both ways leaves nothing to paint.
    painter.drawPath(canvas.subtracted(hole));
    painter.restore();
}

} // namespace mofan
