#include "kit/painters/rotating_gradient_border_painter.h"

#include "kit/theme/fixed_colors.h"

#include <QConicalGradient>
#include <QPainter>
#include <QPainterPath>
#include <cmath>

namespace mofan {

namespace {
constexpr std::array<double, 8> kStops{0.0, 0.15, 0.3, 0.45, 0.6, 0.75, 0.9, 1.0};
constexpr double kInset = 1.5;
constexpr double kRadius = 12;
constexpr double kStrokeWidth = 1.2;
} // namespace

std::array<QColor, 8> RotatingGradientBorderPainter::colors(bool isDark)
{
    return FixedColors::forBrightness(isDark ? Brightness::dark : Brightness::light).gradientBorder;
}

QRectF roundedRectInBand(const QRectF& rect, double radius, double top, double bottom)
{
    // Past the corner's curve, a pen's half width and antialiasing.
    const double margin = radius + 4;
    QRectF drawn = rect;
    if (top - margin > rect.top())
        drawn.setTop(top - margin);
    if (bottom + margin < rect.bottom())
        drawn.setBottom(bottom + margin);
    return drawn;
}

void RotatingGradientBorderPainter::paint(QPainter& painter, const QSizeF& size) const
{
    paintBand(painter, size, 0, size.height());
}

void RotatingGradientBorderPainter::paintBand(QPainter& painter, const QSizeF& size, double top, double bottom) const
{
    const QRectF canvas(QPointF(0, 0), size);
    const QRectF rect = canvas.adjusted(kInset, kInset, -kInset, -kInset);
    // The sweep runs clockwise from the positive x axis (y points down);
    // QConicalGradient runs counter-clockwise from its angle, so stops are
    // mirrored and the start angle is the negated rotation.
    const double turns = progress - std::floor(progress);
    QConicalGradient gradient(canvas.center(), std::fmod(360.0 - turns * 360.0, 360.0));
    const auto palette = colors(isDark);
    for (std::size_t i = 0; i < kStops.size(); ++i)
        gradient.setColorAt(1.0 - kStops[i], palette[i]);

    QPainterPath path;
    path.addRoundedRect(roundedRectInBand(rect, kRadius, top, bottom), kRadius, kRadius);
    painter.save();
    painter.setClipRect(QRectF(0, top, size.width(), bottom - top), Qt::IntersectClip);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(QBrush(gradient), kStrokeWidth));
    painter.drawPath(path);
    painter.restore();
}

} // namespace mofan
