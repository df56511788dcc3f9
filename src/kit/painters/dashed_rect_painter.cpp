/*
 * Strokes a dashed frame along the edges of a canvas: paint() passes its size to dashPath(), which
 * returns the dashes as line segments, and draws them with a 1 px pen.
 */
#include "kit/painters/dashed_rect_painter.h"

#include "kit/theme/fixed_colors.h"

#include <QPainter>

namespace mofan {

namespace {
constexpr double kDash = 5;
constexpr double kPeriod = 8;
} // namespace

QPainterPath DashedRectPainter::dashPath(const QSizeF& size)
{
    const double w = size.width();
    const double h = size.height();
    QPainterPath path;
    // At a width of 20 the dashes start at 0, 8 and 16, and the last ends at 21; a zero width adds
    // none.
    for (double x = 0; x < w; x += kPeriod) {
        path.moveTo(x, 0);
        path.lineTo(x + kDash, 0);
    }
    for (double y = 0; y < h; y += kPeriod) {
        path.moveTo(w, y);
        path.lineTo(w, y + kDash);
    }
    for (double x = w; x > 0; x -= kPeriod) {
        path.moveTo(x, h);
        path.lineTo(x - kDash, h);
    }
    for (double y = h; y > 0; y -= kPeriod) {
        path.moveTo(0, y);
        path.lineTo(0, y - kDash);
    }
    return path;
}

void DashedRectPainter::paint(QPainter& painter, const QSizeF& size) const
{
    painter.save();
    // The same in both modes.
    QPen pen(FixedColors::forBrightness(Brightness::light).dashedOutline, 1);
    // Qt's default square cap would lengthen a dash by half the pen's width at both ends.
    pen.setCapStyle(Qt::FlatCap);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(dashPath(size));
    painter.restore();
}

} // namespace mofan
