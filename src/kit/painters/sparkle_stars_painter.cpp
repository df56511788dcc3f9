/*
 * Fills a fixed table of stars with one theme colour picked by isDark; paint() has starPath()
 * build each outline. Positions and radii are absolute, so the canvas size is ignored.
 */
#include "kit/painters/sparkle_stars_painter.h"

#include "kit/theme/fixed_colors.h"

#include <QPainter>
#include <array>
#include <cmath>
#include <numbers>

namespace mofan {

namespace {
struct Star {
    double cx, cy, outer, inner, rotation;
};
constexpr std::array<Star, 7> kStars{{
    {30, 35, 6, 2.5, 0},
    {60, 55, 8, 3, 0.5},
    {90, 25, 5, 2, 1},
    {110, 65, 5, 3, 5.5},
    {40, 95, 9, 3.5, 2},
    {110, 115, 6, 2.5, 2.5},
    {70, 85, 8, 3, 3},
}};
} // namespace

QPainterPath SparkleStarsPainter::starPath(double cx, double cy, double outerRadius, double innerRadius,
                                           double rotation)
{
    QPainterPath path;
    for (int j = 0; j < 10; ++j) {
        // Even steps use the outer radius and odd ones the inner, 36 degrees apart, so ten
        // vertices make five points. At rotation 0 the first lies at (cx + outerRadius, cy),
        // pointing right; as y points down, a positive rotation turns the star clockwise.
        const double radius = j % 2 == 0 ? outerRadius : innerRadius;
        const double angle = j * 2 * std::numbers::pi / 10 + rotation;
        const QPointF vertex(cx + radius * std::cos(angle), cy + radius * std::sin(angle));
        if (j == 0)
            path.moveTo(vertex);
        else
            path.lineTo(vertex);
    }
    path.closeSubpath();
    return path;
}

void SparkleStarsPainter::paint(QPainter& painter, const QSizeF&) const
{
    const QColor fill = FixedColors::forBrightness(isDark ? Brightness::dark : Brightness::light).sparkleStar;
    painter.save();
    for (const Star& s : kStars)
        painter.fillPath(starPath(s.cx, s.cy, s.outer, s.inner, s.rotation), fill);
    painter.restore();
}

} // namespace mofan
