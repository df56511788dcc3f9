/*
 * Paints a rounded box in the theme's surface colour, with a 1 px outline if asked for; the
 * colours are looked up at each paint.
 */
#include "topics/views/hot_surface_box.h"

#include "kit/theme/app_theme.h"
#include "kit/theme/color_scheme.h"
#include "kit/theme/theme_colors_of.h"

#include <QPainter>
#include <QPainterPath>

namespace mofan {

HotSurfaceBox::HotSurfaceBox(double cornerRadius, bool outlined, QWidget* parent)
    : QWidget(parent), cornerRadius_(cornerRadius), outlined_(outlined)
{
}

void HotSurfaceBox::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const ColorScheme& scheme = themeOf(this).colorScheme();
    // The outline's half width inside the box, so none of it is cut off.
    const double inset = outlined_ ? 0.5 : 0;
    QPainterPath path;
    // Outlined, a box 100 px wide gets a path from 0.5 to 99.5, and the 1 px pen centred on it
    // covers 0 to 100.
    path.addRoundedRect(QRectF(rect()).adjusted(inset, inset, -inset, -inset), cornerRadius_, cornerRadius_);
    p.fillPath(path, scheme.surface);
    if (outlined_) {
        p.setPen(QPen(scheme.outline, 1));
        p.drawPath(path);
    }
}

} // namespace mofan
