#include "topics/views/hot_surface_box.h"

#include "kit/theme/app_theme.h"
#include "kit/theme/color_scheme.h"
#include "kit/theme/theme_colors_of.h"

#include <QPainter>
#include <QPainterPath>

namespace mofan {

HotSurfaceBox::HotSurfaceBox(double cornerRadius, QWidget* parent) : QWidget(parent), cornerRadius_(cornerRadius) {}

void HotSurfaceBox::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    path.addRoundedRect(QRectF(rect()), cornerRadius_, cornerRadius_);
    p.fillPath(path, themeOf(this).colorScheme().surface);
}

} // namespace mofan
