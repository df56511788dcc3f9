/*
 * Leaves the frame's own background transparent and draws a raised card over its whole area, so
 * what lies behind shows through around the rounded corners.
 */
#include "kit/dialogs/dialog_surface.h"

#include "kit/painters/paint_raised_card.h"
#include "kit/theme/app_theme.h"
#include "kit/theme/theme_colors_of.h"

#include <QPainter>

namespace mofan {

DialogSurface::DialogSurface(double radius, QWidget* parent) : QFrame(parent), radius_(radius)
{
    setAttribute(Qt::WA_TranslucentBackground);
}

void DialogSurface::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    paintRaisedCard(painter, QRectF(rect()), radius_, 0, themeOf(this));
}

} // namespace mofan
