/*
 * Builds popup decorations and paints them: the box fills a rounded rectangle itself and leaves
 * the shadow to a drop shadow effect on the whole widget. apply copies the decoration's shadow
 * values into the effect, while paintEvent reads the background and radius directly. Each change
 * to the stored decoration must therefore be followed by apply.
 */
#include "kit/popover/popup_decoration.h"

#include "kit/theme/app_theme.h"
#include "kit/theme/color_scheme.h"
#include "kit/theme/theme_colors_of.h"

#include <QEvent>
#include <QGraphicsDropShadowEffect>
#include <QPainter>
#include <QPainterPath>

namespace mofan {

PopupDecoration popupShadowDecoration(QColor background, QColor shadow)
{
    PopupDecoration decoration;
    decoration.background = background;
    decoration.shadowColor = shadow;
    return decoration;
}

PopupDecoration themePopupDecoration(const QWidget* widget)
{
    const AppTheme& theme = themeOf(widget);
    const QColor shadow = theme.colorScheme().shadow;
    // An invalid QColor marks a scheme without a shadow colour.
    return popupShadowDecoration(theme.appColors.surface, shadow.isValid() ? shadow : theme.fixedColors.shade);
}

PopupDecorationBox::PopupDecorationBox(QWidget* parent) : QWidget(parent)
{
    shadow_ = new QGraphicsDropShadowEffect(this);
    setGraphicsEffect(shadow_);
    decoration_ = themePopupDecoration(this);
    apply();
}

void PopupDecorationBox::setDecoration(PopupDecoration decoration)
{
    // From here on theme changes no longer replace the decoration; nothing sets the flag back.
    themed_ = false;
    decoration_ = std::move(decoration);
    apply();
}

void PopupDecorationBox::apply()
{
    shadow_->setBlurRadius(decoration_.shadowBlur);
    shadow_->setOffset(decoration_.shadowOffset);
    shadow_->setColor(decoration_.shadowColor);
    update();
}

void PopupDecorationBox::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    path.addRoundedRect(QRectF(rect()), decoration_.radius, decoration_.radius);
    painter.fillPath(path, decoration_.background);
}

void PopupDecorationBox::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // A palette change is the signal to read the theme again, unless the caller gave a decoration.
    if (event->type() == QEvent::PaletteChange && themed_) {
        decoration_ = themePopupDecoration(this);
        apply();
    }
}

} // namespace mofan
