#include "platform/editor/view/overlays/floating_toolbar_button.h"

#include "kit/theme/app_theme.h"
#include "kit/theme/app_theme_colors.h"
#include "kit/theme/color_scheme.h"
#include "kit/theme/theme_colors_of.h"
#include "kit/theme/type_steps.h"

#include <QPainter>
#include <QPainterPath>

namespace mofan {

namespace {

constexpr int kFloatingToolbarButtonSize = 28;
constexpr qreal kFloatingToolbarButtonRadius = 4;
constexpr int kGlyphSize = typeStep::kBody;

} // namespace

FloatingToolbarButton::FloatingToolbarButton(QString glyph, QString tooltip, bool active, QWidget* parent)
    : QAbstractButton(parent), active_(active)
{
    setText(std::move(glyph));
    setToolTip(std::move(tooltip));
    setFocusPolicy(Qt::NoFocus);
    setCursor(Qt::PointingHandCursor);
    setFixedSize(kFloatingToolbarButtonSize, kFloatingToolbarButtonSize);
}

QSize FloatingToolbarButton::sizeHint() const
{
    return {kFloatingToolbarButtonSize, kFloatingToolbarButtonSize};
}

void FloatingToolbarButton::enterEvent(QEnterEvent* event)
{
    QAbstractButton::enterEvent(event);
    hovered_ = true;
    update();
}

void FloatingToolbarButton::leaveEvent(QEvent* event)
{
    QAbstractButton::leaveEvent(event);
    hovered_ = false;
    update();
}

void FloatingToolbarButton::paintEvent(QPaintEvent*)
{
    const AppThemeColors& colors = themeColorsOf(this);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (hovered_ || isDown()) {
        QPainterPath path;
        path.addRoundedRect(QRectF(rect()), kFloatingToolbarButtonRadius, kFloatingToolbarButtonRadius);
        painter.fillPath(path, colors.hoverBG3);
    }
    QFont font = this->font();
    font.setPixelSize(kGlyphSize);
    font.setWeight(QFont::DemiBold);
    painter.setFont(font);
    painter.setPen(active_ ? themeOf(this).colorScheme().primary : colors.icon);
    painter.drawText(rect(), Qt::AlignCenter, text());
}

} // namespace mofan
