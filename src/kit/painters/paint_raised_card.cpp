#include "kit/painters/paint_raised_card.h"

#include "kit/theme/app_theme.h"
#include "kit/theme/color_scheme.h"

#include <QPainter>

namespace mofan {

void paintRaisedCard(QPainter& painter, const QRectF& card, double radius, int elevation, const AppTheme& theme,
                     const QColor& border, const QColor& fill)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    const QColor shadow = theme.colors.shadow;
    for (int i = elevation; i >= 1; --i) {
        QColor layer = shadow;
        layer.setAlphaF(shadow.alphaF() * 0.25 / i);
        painter.setBrush(layer);
        painter.drawRoundedRect(card.adjusted(-i * 0.5, 0, i * 0.5, i), radius + i * 0.5, radius + i * 0.5);
    }
    painter.setBrush(fill.isValid() ? fill : theme.colorScheme().surface);
    painter.drawRoundedRect(card, radius, radius);
    painter.setBrush(theme.fixedColors.elevationTint);
    painter.drawRoundedRect(card, radius, radius);
    if (border.isValid() && border.alpha() > 0) {
        painter.setPen(QPen(border, 1));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(card.adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
    }
    painter.restore();
}

} // namespace mofan
