/*
 * Paints a round button by hand: a disc in the theme's primary colour fills the widget, then one
 * of two marks goes over it. The marks' points are fractions of the width, so they scale with the
 * size given, while the pen widths stay fixed.
 */
#include "virtual_humans/views/round_badge.h"

#include "kit/theme/app_theme.h"
#include "kit/theme/theme_colors_of.h"

#include <QPainter>

namespace mofan {

RoundBadge::RoundBadge(Mark mark, int size, QWidget* parent) : QAbstractButton(parent), mark_(mark)
{
    setFixedSize(size, size);
    setCursor(Qt::PointingHandCursor);
}

void RoundBadge::paintEvent(QPaintEvent*)
{
    const AppTheme& theme = themeOf(this);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(theme.colors.primary);
    painter.drawEllipse(QRectF(rect()));
    const double s = width();
    if (mark_ == Mark::cross) {
        painter.setPen(QPen(theme.colors.onPrimary, 1.6, Qt::SolidLine, Qt::RoundCap));
        const QRectF cross = QRectF(rect()).adjusted(s * 0.31, s * 0.31, -s * 0.31, -s * 0.31);
        painter.drawLine(cross.topLeft(), cross.bottomRight());
        painter.drawLine(cross.topRight(), cross.bottomLeft());
        return;
    }
    painter.setPen(QPen(theme.colors.onPrimary, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    // At a size of 20 the check runs from (5.6, 10.4) down to (8.8, 13.6) and up to (14.8, 7.2).
    const QPointF check[] = {{s * 0.28, s * 0.52}, {s * 0.44, s * 0.68}, {s * 0.74, s * 0.36}};
    painter.drawPolyline(check, 3);
}

} // namespace mofan
