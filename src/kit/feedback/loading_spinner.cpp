#include "kit/feedback/loading_spinner.h"

#include "kit/animation/clock_animation.h"
#include "kit/animation/repeat_while_shown.h"
#include "kit/theme/app_theme.h"
#include "kit/theme/theme_colors_of.h"

#include <QPainter>

namespace mofan {

namespace {
constexpr qint64 kTurnMs = 1000;
// Angles in 1/16 degree, as QPainter takes them.
constexpr int kFullTurn = 360 * 16;
constexpr int kArcSpan = 270 * 16;
} // namespace

LoadingSpinner::LoadingSpinner(int size, QColor color, double strokeWidth, QWidget* parent)
    : QWidget(parent), color_(color), strokeWidth_(strokeWidth), turn_(std::make_unique<ClockAnimation>(kTurnMs))
{
    setFixedSize(size, size);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    turn_->setOnTick([this] { update(); });
    shown_ = std::make_unique<RepeatWhileShown>(this, *turn_);
}

LoadingSpinner::~LoadingSpinner() = default;

void LoadingSpinner::setColor(const QColor& color)
{
    color_ = color;
    update();
}

void LoadingSpinner::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // Without a colour of its own it takes the theme's primary colour.
    QPen pen(color_.isValid() ? color_ : themeOf(this).colors.main1, strokeWidth_);
    pen.setCapStyle(Qt::SquareCap);
    p.setPen(pen);
    const double half = strokeWidth_ / 2;
    const QRectF box = QRectF(rect()).adjusted(half, half, -half, -half);
    // A three-quarter arc turning once a second (angles in 1/16 degree, counter-clockwise).
    const int start = int(-turn_->value() * kFullTurn);
    p.drawArc(box, start, kArcSpan);
}

} // namespace mofan
