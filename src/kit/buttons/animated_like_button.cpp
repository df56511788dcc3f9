/*
 * Toggles a liked state through an asynchronous handler and paints the icon with its burst. A
 * click goes from mouseReleaseEvent() to tap() and runTap(), which waits for the answer and passes
 * it to displayState(); setLiked() goes there directly, without a burst. One animation value
 * drives the whole burst: paintEvent() derives ring, dots and icon scale from it, and a value of 1
 * is the resting look.
 */
#include "kit/buttons/animated_like_button.h"

#include "core/config/asset_path.h"
#include "core/state/run_detached.h"
#include "kit/animation/clock_animation.h"
#include "kit/theme/app_theme.h"
#include "kit/theme/theme_colors_of.h"
#include "kit/theme/with_opacity.h"

#include <QEasingCurve>
#include <QEvent>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QSvgRenderer>

#include <cmath>
#include <exception>
#include <numbers>

namespace mofan {

namespace {
// Shares of the burst: the icon shrinks in the first part, the ring spreads
// over the first half, the dots fly from the end of the shrinking on.
constexpr double kLikeShrinkShare = 0.2;
constexpr double kLikeRingShare = 0.5;
constexpr double kLikeShrunkScale = 0.6;
constexpr int kLikeDotCount = 7;
constexpr double kLikeDotRadius = 1.5;
} // namespace

AnimatedLikeButton::AnimatedLikeButton(Params params, QWidget* parent)
    : QWidget(parent), params_(std::move(params)), liked_(params_.isLiked),
      burst_(std::make_unique<ClockAnimation>(kBurstMs))
{
    setFixedSize(params_.size, params_.size);
    setCursor(Qt::PointingHandCursor);
    renderer_ = new QSvgRenderer(assetFilePath(params_.iconPath), this);
    burst_->setOnTick([this] { update(); });
    // Rest is the end of the burst: at the initial 0 a liked button would be painted at the start
    // of one.
    burst_->setValue(1);
}

AnimatedLikeButton::~AnimatedLikeButton() = default;

void AnimatedLikeButton::setLiked(bool liked)
{
    displayState(liked, false);
}

void AnimatedLikeButton::setColors(QColor liked, QColor unliked)
{
    params_.likedColor = liked;
    params_.unlikedColor = unliked;
    update();
}

QColor AnimatedLikeButton::currentColor() const
{
    const AppTheme& theme = themeOf(this);
    if (liked_)
        return params_.likedColor.isValid() ? params_.likedColor : theme.colors.primary;
    return params_.unlikedColor.isValid() ? params_.unlikedColor : theme.colors.text;
}

bool AnimatedLikeButton::isBursting() const
{
    return burst_->isAnimating();
}

void AnimatedLikeButton::displayState(bool liked, bool burst)
{
    const bool changed = liked != liked_;
    liked_ = liked;
    if (burst && liked) {
        // Back to 0 first, since forward() from the resting 1 would finish at once. It also
        // restarts a burst under way.
        burst_->setValue(0);
        burst_->forward();
    } else if (!liked) {
        // Turning off cuts a burst short; setLiked(true) leaves a running one alone.
        burst_->setValue(1);
    }
    update();
    if (changed)
        Q_EMIT likedChanged(liked_);
}

void AnimatedLikeButton::tap()
{
    if (waiting_ || !params_.onTap)
        return;
    runDetached(runTap());
}

QCoro::Task<> AnimatedLikeButton::runTap()
{
    // The widget can be deleted while the handler is awaited; this guarded pointer is checked
    // before a member is touched again.
    QPointer<AnimatedLikeButton> self(this);
    waiting_ = true;
    const bool before = liked_;
    bool after = before;
    try {
        const TapHandler handler = params_.onTap; // the button may go while it runs
        after = co_await handler(before);
    } catch (const std::exception&) {
        after = before;
    }
    if (!self)
        co_return;
    waiting_ = false;
    // The owner may have shown the answer already; a tap that turned the
    // button on bursts all the same.
    displayState(after, after && !before);
}

void AnimatedLikeButton::mousePressEvent(QMouseEvent* event)
{
    pressed_ = event->button() == Qt::LeftButton;
}

void AnimatedLikeButton::mouseReleaseEvent(QMouseEvent* event)
{
    // A click counts only if the left button went down here and comes up inside, so dragging off
    // cancels it.
    const bool tapped = pressed_ && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
    pressed_ = false;
    if (tapped)
        tap();
}

void AnimatedLikeButton::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::PaletteChange)
        update();
}

void AnimatedLikeButton::paintEvent(QPaintEvent*)
{
    const double t = burst_->value();
    const QColor color = currentColor();
    const double side = params_.size;
    const QPointF centre(side / 2, side / 2);
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);

    if (t < 1 && liked_) {
        if (t < kLikeRingShare) {
            // At t = 0.25 and side 20 the ring is half done: radius 5 and line width 2.5.
            const double ring = t / kLikeRingShare;
            const double radius = side / 2 * ring;
            const double width = side / 4 * (1 - ring);
            p.setPen(QPen(withOpacity(color, 1 - ring), width));
            p.setBrush(Qt::NoBrush);
            p.drawEllipse(centre, radius, radius);
        }
        if (t > kLikeShrinkShare) {
            const double fly = (t - kLikeShrinkShare) / (1 - kLikeShrinkShare);
            // The dots travel from a quarter to half of the side, 5 to 10 at side 20, while fading
            // and shrinking to half their radius.
            const double distance = side * (0.25 + 0.25 * fly);
            p.setPen(Qt::NoPen);
            p.setBrush(withOpacity(color, 1 - fly));
            for (int i = 0; i < kLikeDotCount; ++i) {
                // The quarter turn taken off puts the first dot at the top.
                const double angle = 2 * std::numbers::pi * i / kLikeDotCount - std::numbers::pi / 2;
                const QPointF at = centre + QPointF(std::cos(angle), std::sin(angle)) * distance;
                p.drawEllipse(at, kLikeDotRadius * (1 - fly / 2), kLikeDotRadius * (1 - fly / 2));
            }
        }
    }

    double scale = 1;
    if (t < 1 && liked_) {
        if (t < kLikeShrinkShare) {
            // At t = 0.1 this gives 1 - 0.4 * 0.5 = 0.8; at 0.2 the swell takes over from 0.6.
            scale = 1 - (1 - kLikeShrunkScale) * (t / kLikeShrinkShare);
        } else {
            // This curve overshoots 1 before settling, which carries the icon past its full size.
            static const QEasingCurve swell(QEasingCurve::OutElastic);
            scale = kLikeShrunkScale
                + (1 - kLikeShrunkScale) * swell.valueForProgress((t - kLikeShrinkShare) / (1 - kLikeShrinkShare));
        }
    }
    if (!renderer_->isValid())
        return;
    const qreal dpr = devicePixelRatioF();
    QImage icon(QSize(params_.size, params_.size) * dpr, QImage::Format_ARGB32_Premultiplied);
    icon.setDevicePixelRatio(dpr);
    icon.fill(Qt::transparent);
    {
        QPainter ip(&icon);
        renderer_->render(&ip, QRectF(0, 0, side, side));
        // SourceIn keeps the icon's alpha and replaces its colour, so the SVG serves as a mask for
        // the state's colour.
        ip.setCompositionMode(QPainter::CompositionMode_SourceIn);
        ip.fillRect(QRectF(0, 0, side, side), color);
    }
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.translate(centre);
    p.scale(scale, scale);
    p.translate(-centre);
    p.drawImage(QPointF(0, 0), icon);
}

} // namespace mofan
