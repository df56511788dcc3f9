/*
 * Fills a widget fixed at 1 px wide and the given height with a theme colour looked up at each
 * paint.
 */
#include "kit/layout/vertical_divider.h"

#include "kit/theme/app_theme_colors.h"
#include "kit/theme/theme_colors_of.h"

#include <QPainter>

namespace mofan {

VerticalDivider::VerticalDivider(int height, QWidget* parent) : QWidget(parent)
{
    setFixedSize(1, height);
}

void VerticalDivider::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), themeColorsOf(this).shader4);
}

} // namespace mofan
