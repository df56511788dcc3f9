/*
 * Paints a row of dots whose opacities all come from one animation value. Each tick of the clock
 * animation schedules a repaint, and paintEvent reads the value once per frame so the dots agree
 * with one another. sizeHint and paintEvent share the font and the spacing, so a change to one has
 * to be made in the other.
 */
#include "kit/feedback/typing_dots.h"

#include "kit/animation/clock_animation.h"
#include "kit/animation/repeat_while_shown.h"
#include "kit/theme/app_theme.h"
#include "kit/theme/theme_colors_of.h"
#include "kit/theme/type_steps.h"

#include <QPainter>
#include <algorithm>
#include <cmath>

namespace mofan {

namespace {
constexpr qint64 kCycleMs = 1000;
constexpr int kDotCount = 3;
constexpr int kDotFontSize = typeStep::kHeadlineSmall;
constexpr int kDotSpacing = 1; // on each side of a dot
const QString kDot = QStringLiteral(".");
} // namespace

TypingDots::TypingDots(QWidget* parent) : QWidget(parent), animation_(std::make_unique<ClockAnimation>(kCycleMs))
{
    animation_->setOnTick([this] { update(); });
    shown_ = std::make_unique<RepeatWhileShown>(this, *animation_);
}

TypingDots::~TypingDots() = default;

double TypingDots::progress() const
{
    return animation_->value();
}

double TypingDots::dotOpacity(int i, double t)
{
    // A dot is opaque when t equals i / 3 and fades with the distance: at t = 0.5 the opacities
    // are 0.5, 0.83 and 0.83.
    return std::clamp(1.0 - std::abs(t - double(i) / kDotCount), 0.0, 1.0);
}

QFont TypingDots::dotFont() const
{
    QFont font = this->font();
    font.setPixelSize(kDotFontSize);
    return font;
}

QSize TypingDots::sizeHint() const
{
    const QFontMetrics metrics(dotFont());
    return QSize(kDotCount * (metrics.horizontalAdvance(kDot) + 2 * kDotSpacing), metrics.height());
}

void TypingDots::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setFont(dotFont());
    p.setPen(themeOf(this).textTheme.bodyMedium.color);
    const QFontMetrics metrics(dotFont());
    const int advance = metrics.horizontalAdvance(kDot);
    const double t = animation_->value();
    for (int i = 0; i < kDotCount; ++i) {
        p.setOpacity(dotOpacity(i, t));
        // With an advance of 6 each cell is 8 wide, so the dots start at 1, 9 and 17.
        const int x = i * (advance + 2 * kDotSpacing) + kDotSpacing;
        p.drawText(QRect(x, 0, advance, height()), Qt::AlignCenter, kDot);
    }
}

} // namespace mofan
