/*
 * Fills a widget fixed at 1 px high, less inset_ at both ends, with a theme colour looked up at
 * each paint.
 */
#include "kit/layout/horizontal_divider.h"

#include "kit/theme/app_theme_colors.h"
#include "kit/theme/theme_colors_of.h"

#include <QPainter>

namespace mofan {

HorizontalDivider::HorizontalDivider(int inset, QWidget* parent) : QWidget(parent), inset_(inset)
{
    setFixedHeight(1);
}

void HorizontalDivider::paintEvent(QPaintEvent*)
{
    QPainter(this).fillRect(rect().adjusted(inset_, 0, -inset_, 0), themeColorsOf(this).divider);
}

} // namespace mofan
