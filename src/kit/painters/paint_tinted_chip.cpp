/*
 * Fills a rounded box with a translucent colour and, for a positive border width, strokes it in
 * the same call.
 */
#include "kit/painters/paint_tinted_chip.h"

#include "kit/theme/with_opacity.h"

#include <QPainter>

namespace mofan {

void paintTintedChip(QPainter& painter, const QRectF& box, const QColor& color, double radius, double opacity,
                     double borderWidth, double borderOpacity)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(withOpacity(color, opacity));
    if (borderWidth > 0) {
        // A pen is centred on its outline: at width 2 the box moves in by 1, so the stroke's outer
        // edge meets the box.
        const double half = borderWidth / 2;
        painter.setPen(QPen(borderOpacity < 1 ? withOpacity(color, borderOpacity) : color, borderWidth));
        painter.drawRoundedRect(box.adjusted(half, half, -half, -half), radius, radius);
    } else {
        painter.setPen(Qt::NoPen);
        painter.drawRoundedRect(box, radius, radius);
    }
    painter.restore();
}

} // namespace mofan
