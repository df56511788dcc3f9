/*
 * Draws a round button with an upward arrow whose visibility follows setShown(). One
 * ClockAnimation supplies the opacity: each tick asks for a repaint, and paintEvent() reads the
 * current value. The widget starts hidden, is shown before fading in and is hidden only once the
 * fade out has ended.
 */
#include "instant_creation/input/views/back_to_top_button.h"

#include "kit/animation/clock_animation.h"
#include "kit/theme/app_theme.h"
#include "kit/theme/theme_colors_of.h"
#include "kit/theme/with_opacity.h"

#include <QPainter>
#include <QPainterPath>

namespace mofan {

namespace {
constexpr double kBackToTopArrowStroke = 2;
constexpr double kBackToTopShadowAlpha = 0.18;
} // namespace

BackToTopButton::BackToTopButton(std::function<void()> onTap, QWidget* parent)
    : TapArea(std::move(onTap), parent), fade_(std::make_unique<ClockAnimation>(kFadeMs))
{
    setObjectName(QStringLiteral("backToTopButton"));
    setAccessibleName(QStringLiteral("回到顶部"));
    setFixedSize(kSize, kSize);
    fade_->setOnTick([this] { update(); });
    hide();
}

// Defined here because the header only declares ClockAnimation, and unique_ptr needs the complete
// type to delete it.
BackToTopButton::~BackToTopButton() = default;

double BackToTopButton::opacity() const
{
    return fade_->value();
}

void BackToTopButton::setShown(bool shown)
{
    // A repeated request returns early, so frequent calls with the same value do not restart a
    // running fade. shown_ holds the requested end state, not what is visible at the moment.
    if (shown == shown_)
        return;
    shown_ = shown;
    if (shown_) {
        show();
        raise();
        fade_->forward();
        return;
    }
    fade_->reverse([this] { hide(); });
}

void BackToTopButton::paintEvent(QPaintEvent*)
{
    const AppTheme& theme = themeOf(this);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setOpacity(fade_->value());
    // The extra pixel at the bottom leaves room for the shadow: in the 40 pixel square the disc
    // ends at y 38 and its shadow, one lower, at 39.
    const QRectF box = QRectF(rect()).adjusted(1, 1, -1, -2);
    painter.setPen(Qt::NoPen);
    painter.setBrush(withOpacity(theme.fixedColors.shade, kBackToTopShadowAlpha));
    painter.drawEllipse(box.translated(0, 1));
    painter.setBrush(isHovered() ? theme.colors.main2 : theme.colors.primary);
    painter.drawEllipse(box);
    // An arrow pointing up.
    const QPointF centre = box.center();
    // The disc is 38 wide, so reach is 8.36 and the shaft is about 16.7 long. The head is one
    // stroke through the tip, which lets the round join apply there.
    const double reach = box.width() * 0.22;
    QPainterPath arrow;
    arrow.moveTo(centre.x(), centre.y() + reach);
    arrow.lineTo(centre.x(), centre.y() - reach);
    arrow.moveTo(centre.x() - reach * 0.8, centre.y() - reach * 0.2);
    arrow.lineTo(centre.x(), centre.y() - reach);
    arrow.lineTo(centre.x() + reach * 0.8, centre.y() - reach * 0.2);
    QPen pen(theme.colors.onPrimary, kBackToTopArrowStroke);
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(arrow);
}

} // namespace mofan
