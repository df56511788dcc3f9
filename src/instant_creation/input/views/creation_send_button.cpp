/*
 * Draws a round tap button whose fill follows its enabled and pressed state, with a centred icon
 * as a child widget on top; the tap handling comes from TapArea.
 */
#include "instant_creation/input/views/creation_send_button.h"

#include "kit/icons/material_icon.h"
#include "kit/icons/svg_icon.h"
#include "kit/theme/app_theme.h"
#include "kit/theme/theme_colors_of.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QPainter>

namespace mofan {

namespace {

constexpr int kSendIconSize = 18;
constexpr double kSendPressedOpacity = 0.8;

} // namespace

CreationSendButton::CreationSendButton(std::function<void()> onTap, QWidget* parent) : TapArea(std::move(onTap), parent)
{
    setFixedSize(kSize, kSize);
    setAccessibleName(QStringLiteral("发送"));
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    icon_ = materialIcon(material::kSend, kSendIconSize, themeOf(this).fixedColors.onFill, this);
    layout->addWidget(icon_, 0, Qt::AlignCenter);
}

// The cursor and the fill both depend on the enabled state. The cursor is set here, because it
// wouldn't follow by itself, and the repaint makes paintEvent() choose the fill again.
void CreationSendButton::changeEvent(QEvent* event)
{
    TapArea::changeEvent(event);
    if (event->type() == QEvent::EnabledChange) {
        setCursor(isEnabled() ? Qt::PointingHandCursor : Qt::ArrowCursor);
        update();
    }
}

void CreationSendButton::paintEvent(QPaintEvent*)
{
    const AppTheme& theme = themeOf(this);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(isEnabled() ? theme.colors.primary : theme.colors.shader5);
    // Fades only the circle: the icon is a child that paints itself afterwards, at its full
    // strength.
    if (isPressed())
        painter.setOpacity(kSendPressedOpacity);
    painter.drawEllipse(QRectF(rect()));
}

} // namespace mofan
