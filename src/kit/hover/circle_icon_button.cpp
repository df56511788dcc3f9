/*
 * A TapArea of fixed size paints one circle behind its icon, in a colour picked at each repaint
 * from the hover state.
 */
#include "kit/hover/circle_icon_button.h"

#include "kit/theme/app_theme_colors.h"
#include "kit/theme/theme_colors_of.h"

#include <QPainter>

namespace mofan {

CircleIconButton::CircleIconButton(int size, std::function<void()> onTap, QWidget* parent)
    : TapArea(std::move(onTap), parent)
{
    setFixedSize(size, size);
}

CircleIconButton::CircleIconButton(QWidget* icon, int size, std::function<void()> onTap, QWidget* parent)
    : CircleIconButton(size, std::move(onTap), parent)
{
    setIcon(icon);
}

void CircleIconButton::setIcon(QWidget* icon)
{
    icon->setParent(this);
    icon->setAttribute(Qt::WA_TransparentForMouseEvents);
    // Centred once, from the icon's size at this moment: a 16 px icon in a 24 px button lands at
    // (4, 4). Size the icon before handing it over, since a later resize does not centre it again.
    icon->move((width() - icon->width()) / 2, (height() - icon->height()) / 2);
    icon->show();
}

void CircleIconButton::setColors(QColor fill, QColor hover)
{
    fill_ = std::move(fill);
    hover_ = std::move(hover);
    update();
}

void CircleIconButton::paintEvent(QPaintEvent*)
{
    // At rest an unset fill_ is invalid and nothing is painted; under the pointer an unset hover_
    // falls back to the theme's hoverBG3.
    const QColor colour = isHovered() ? (hover_.isValid() ? hover_ : themeColorsOf(this).hoverBG3) : fill_;
    if (!colour.isValid())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(colour);
    painter.drawEllipse(QRectF(rect()));
}

} // namespace mofan
