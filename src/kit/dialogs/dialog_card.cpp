/*
 * Paints a rounded card in the theme's surface colour, looked up at each repaint. The constructor
 * makes the widget's background translucent, so the corners outside the rounded path show what
 * lies behind.
 */
#include "kit/dialogs/dialog_card.h"

#include "kit/theme/app_theme.h"
#include "kit/theme/color_scheme.h"
#include "kit/theme/theme_colors_of.h"

#include <QPainter>
#include <QPainterPath>

namespace mofan {

DialogCard::DialogCard(QWidget* parent, int cornerRadius) : QFrame(parent), cornerRadius_(cornerRadius)
{
    setAttribute(Qt::WA_TranslucentBackground);
}

void DialogCard::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath card;
    card.addRoundedRect(QRectF(rect()), cornerRadius_, cornerRadius_);
    painter.fillPath(card, themeOf(this).colorScheme().surface);
}

} // namespace mofan
