/*
 * Round-cornered icon buttons with an animated hover, and the row that pairs two of them for the
 * guide. A hover change runs the button's animation forward or back, each tick asks for a repaint,
 * and paintEvent() derives fill and border from the current value. The row hides its "previous"
 * button and shrinks when there is no page to go back to.
 */
#include "studio/views/guide_navigation_buttons.h"

#include "kit/theme/palettes/studio_palette.h"

#include "kit/animation/clock_animation.h"
#include "kit/icons/material_icon.h"
#include "kit/icons/svg_icon.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QPainter>

namespace mofan {

namespace {

constexpr int kGuideRoundRadius = 12;

QColor mixAlpha(QColor colour, double opacity)
{
    // Scales the colour's own alpha rather than replacing it: 0.08 at an opacity of 0.5 becomes
    // 0.04, and at 0 the fill is invisible.
    colour.setAlphaF(float(colour.alphaF() * opacity));
    return colour;
}

} // namespace

GuideRoundButton::GuideRoundButton(int icon, const QString& tooltip, std::function<void()> onTap, QWidget* parent)
    : TapArea(std::move(onTap), parent), icon_(icon), hover_(std::make_unique<ClockAnimation>(kHoverMs))
{
    setFixedSize(kSize, kSize);
    setToolTip(tooltip);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    glyph_ = materialIcon(icon_, kIconSize, StudioPalette::of(this).text, this);
    layout->addWidget(glyph_, 0, Qt::AlignCenter);
    // The button owns the animation, so the captured pointer stays valid for as long as the
    // animation exists.
    hover_->setOnTick([this] { update(); });
}

// Defined here because the header only forward-declares ClockAnimation, and the unique_ptr needs
// the complete type to delete it.
GuideRoundButton::~GuideRoundButton() = default;

double GuideRoundButton::hoverProgress() const
{
    return hover_->value();
}

void GuideRoundButton::hoverChanged(bool hovered)
{
    if (hovered)
        hover_->forward();
    else
        hover_->reverse();
    TapArea::hoverChanged(hovered);
}

void GuideRoundButton::changeEvent(QEvent* event)
{
    // The icon keeps the colour it was given, so it needs a new one on a palette change;
    // paintEvent() reads the palette anew each time.
    if (event->type() == QEvent::PaletteChange)
        glyph_->setColor(StudioPalette::of(this).text);
    TapArea::changeEvent(event);
}

void GuideRoundButton::paintEvent(QPaintEvent*)
{
    const StudioPalette colours = StudioPalette::of(this);
    const double t = hover_->value();
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QColor border = colours.border;
    // Strengthens the border up to 2.5 times: an alpha of 0.2 becomes 0.35 at t = 0.5 and 0.5 at t
    // = 1. An alpha of 0.6 would reach 1.5, so the cap keeps it in range.
    border.setAlphaF(float(std::min(1.0, border.alphaF() * (1.0 + 1.5 * t))));
    p.setPen(QPen(border, 1));
    p.setBrush(mixAlpha(colours.hoverFill, t));
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), kGuideRoundRadius, kGuideRoundRadius);
}

// The callbacks come in the order skip, previous, opposite to the buttons on screen. Both have the
// same type, so a swap would still compile.
GuideNavigationButtons::GuideNavigationButtons(bool showPrevious, std::function<void()> onSkip,
                                               std::function<void()> onPrevious, QWidget* parent)
    : QWidget(parent)
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(kGap);
    previous_ = new GuideRoundButton(kPreviousIcon, QStringLiteral("上一页"), std::move(onPrevious), this);
    skip_ = new GuideRoundButton(kSkipIcon, QStringLiteral("跳过引导"), std::move(onSkip), this);
    row->addWidget(previous_);
    row->addWidget(skip_);
    setShowPrevious(showPrevious);
}

void GuideNavigationButtons::setShowPrevious(bool show)
{
    previous_->setVisible(show);
    // The layout gives a hidden button neither room nor spacing: the row is 36 + 8 + 36 = 80 px
    // wide with both buttons and 36 px with one.
    adjustSize();
}

bool GuideNavigationButtons::showsPrevious() const
{
    // isVisible() would be false while the row or its window is not shown yet; isHidden() reflects
    // the choice made in setShowPrevious().
    return !previous_->isHidden();
}

} // namespace mofan
