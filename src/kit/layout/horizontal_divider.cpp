#include "kit/layout/horizontal_divider.h"

#include "kit/theme/app_theme_colors.h"
#include "kit/theme/theme_colors_of.h"

#include <QPainter>

namespace mofan {

HorizontalDivider::HorizontalDivider(QWidget* parent) : QWidget(parent)
{
    setFixedHeight(1);
}

void HorizontalDivider::paintEvent(QPaintEvent*)
{
    QPainter(this).fillRect(rect(), themeColorsOf(this).divider);
}

} // namespace mofan
