/*
 * Paints evenly spread dashes, recomputing their positions from the current width at each paint.
 * The colour given wins; otherwise the theme is asked while painting.
 */
#include "kit/forms/dashed_line.h"

#include "kit/theme/app_theme.h"
#include "kit/theme/theme_colors_of.h"

#include <QPainter>

#include <cmath>

namespace mofan {

DashedLine::DashedLine(QColor color, QWidget* parent) : QWidget(parent), color_(color)
{
    setFixedHeight(int(kDashHeight));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

QList<double> DashedLine::dashPositions(double width)
{
    const int count = int(std::floor(width / kDashPitch));
    QList<double> positions;
    // A single dash is handled apart, as the formula below would divide by zero.
    if (count == 1)
        positions << 0;
    // Width 40 gives 5 dashes at 0, 8.75, 17.5, 26.25 and 35, the last ending at 40. Below width 8
    // there are none.
    for (int i = 0; count > 1 && i < count; ++i)
        positions << i * (width - kDashWidth) / (count - 1);
    return positions;
}

void DashedLine::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const QColor color = color_.isValid() ? color_ : themeColorsOf(this).divider;
    for (const double x : dashPositions(width()))
        p.fillRect(QRectF(x, 0, kDashWidth, kDashHeight), color);
}

} // namespace mofan
