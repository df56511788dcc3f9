/*
 * Draws a thin scrollbar for a QScrollBar that stays the owner of range and position; this widget
 * reads them and writes back only while its thumb is dragged. Value changes, slider presses and
 * drags pass through setScrolling, which reveals the bar and, when scrolling stops, starts a timer
 * to hide it. updateFade turns the resulting visibility into a forward or reverse fade, whose
 * eased value paintEvent uses as opacity. Offsets count from the scroll bar's minimum.
 */
#include "kit/scroll/auto_hide_scrollbar.h"

#include "core/clock/clock.h"
#include "kit/animation/clock_animation.h"
#include "kit/theme/app_theme_colors.h"
#include "kit/theme/theme_colors_of.h"
#include "kit/theme/with_opacity.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollBar>
#include <algorithm>

namespace mofan {

namespace {
constexpr double kThumbRadius = 3;
} // namespace

AutoHideScrollbar::AutoHideScrollbar(QScrollBar* controller, Qt::Orientation axis, QColor thumbColor,
                                     QWidget* parent)
    : QWidget(parent), controller_(controller), axis_(axis), thumbColor_(thumbColor),
      fade_(std::make_unique<ClockAnimation>(kFadeMs))
{
    setMouseTracking(true);
    if (axis_ == Qt::Vertical)
        setFixedWidth(kThickness);
    else
        setFixedHeight(kThickness);
    fade_->setValue(1.0);
    fade_->setOnTick([this] { update(); });
    if (controller_) {
        connect(controller_, &QScrollBar::valueChanged, this, &AutoHideScrollbar::onValueChanged);
        // A new range can make the content fit or overflow, which changes visibility without any
        // scrolling.
        connect(controller_, &QScrollBar::rangeChanged, this, [this] {
            updateFade();
            update();
        });
        connect(controller_, &QScrollBar::sliderPressed, this, [this] { setScrolling(true); });
        // Releasing the native slider must not start the hide timer while this widget's own thumb
        // is held.
        connect(controller_, &QScrollBar::sliderReleased, this, [this] { setScrolling(dragging_); });
    }
}

AutoHideScrollbar::~AutoHideScrollbar() = default;

// The thumb takes the viewport's share of the content: 400 visible with 1200 beyond gives 400 x
// 400 / 1600 = 100. The minimum keeps it from shrinking away in long content.
double AutoHideScrollbar::thumbLength(double viewport, double maxExtent)
{
    const double content = viewport + maxExtent;
    if (content <= viewport)
        return viewport;
    return std::max(kMinThumbLength, viewport * viewport / content);
}

// Maps the offset to -1 at the start and 1 at the end: 300 of 1200 gives -0.5. A zero extent
// counts as the start, avoiding a division by zero.
double AutoHideScrollbar::thumbAlignment(double pixels, double maxExtent)
{
    const double fraction = maxExtent == 0 ? 0.0 : pixels / maxExtent;
    return 2 * fraction - 1;
}

// Scales a pointer move to the content: with 400 visible and 1200 beyond, 10 px become 10 x 1600 /
// 400 = 40.
double AutoHideScrollbar::dragTarget(double pixels, double delta, double viewport, double maxExtent)
{
    if (viewport <= 0)
        return pixels;
    return std::clamp(pixels + delta * (maxExtent + viewport) / viewport, 0.0, std::max(0.0, maxExtent));
}

double AutoHideScrollbar::maxExtent() const
{
    return controller_ ? double(controller_->maximum() - controller_->minimum()) : 0.0;
}

double AutoHideScrollbar::pixels() const
{
    return controller_ ? double(controller_->value() - controller_->minimum()) : 0.0;
}

QRectF AutoHideScrollbar::thumbRect() const
{
    const double v = viewportExtent_;
    const double length = thumbLength(v, maxExtent());
    // Turns the alignment back into a fraction of the free track: -0.5 with a track of 400 and a
    // thumb of 100 gives 0.25 x 300 = 75.
    const double start = (thumbAlignment(pixels(), maxExtent()) + 1) / 2 * (v - length);
    if (axis_ == Qt::Vertical)
        return QRectF(0, start, kThickness, length);
    return QRectF(start, 0, length, kThickness);
}

bool AutoHideScrollbar::isShown() const
{
    const double content = viewportExtent_ + maxExtent();
    return !hidden_ && viewportExtent_ < content && content > 0;
}

double AutoHideScrollbar::opacity() const
{
    return fade_->value();
}

QColor AutoHideScrollbar::thumbColor() const
{
    return thumbColor_.isValid() ? thumbColor_ : themeColorsOf(this).shader5;
}

void AutoHideScrollbar::onValueChanged()
{
    // A change outside a drag (wheel, keys, code) is a scroll that starts and
    // stops at once.
    if (!scrolling_) {
        setScrolling(true);
        setScrolling(false);
    }
    update();
}

void AutoHideScrollbar::setScrolling(bool scrolling)
{
    scrolling_ = scrolling;
    // An earlier timer must not hide the bar in the middle of a new scroll; stopping again also
    // restarts the delay.
    pendingHide_.cancel();
    if (scrolling) {
        hidden_ = false;
    } else {
        pendingHide_ = Clock::instance().singleShot(kHideDelayMs, [this] {
            hidden_ = true;
            updateFade();
            update();
        });
    }
    updateFade();
    update();
}

void AutoHideScrollbar::updateFade()
{
    const bool show = isShown();
    // Only a change of visibility starts the animation, so repeated scroll events don't restart
    // the fade.
    if (show == fadeShown_)
        return;
    fadeShown_ = show;
    if (show)
        fade_->forward();
    else
        fade_->reverse();
}

double AutoHideScrollbar::along(const QPointF& point) const
{
    return axis_ == Qt::Vertical ? point.y() : point.x();
}

void AutoHideScrollbar::paintEvent(QPaintEvent*)
{
    const double t = ClockAnimation::easeOut().valueForProgress(fade_->value());
    // Content that fits gets no bar, even while a fade is still running.
    if (t <= 0 || viewportExtent_ + maxExtent() <= viewportExtent_)
        return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setOpacity(t);
    // The track takes the theme's thumb colour whatever colour the caller gave the thumb.
    p.fillRect(rect(), themeColorsOf(this).shader5);
    QPainterPath thumb;
    thumb.addRoundedRect(thumbRect(), kThumbRadius, kThumbRadius);
    p.fillPath(thumb, withOpacity(thumbColor(), thumbHovered_ || dragging_ ? 1.0 : 0.85));
}

void AutoHideScrollbar::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The bar's own length stands for the viewport in the thumb and drag calculations.
    viewportExtent_ = axis_ == Qt::Vertical ? height() : width();
    updateFade();
}

void AutoHideScrollbar::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && controller_ && thumbRect().contains(event->position())) {
        dragging_ = true;
        dragPixels_ = pixels();
        lastDragPos_ = along(event->position());
        setScrolling(true);
        event->accept();
        return;
    }
    QWidget::mousePressEvent(event);
}

void AutoHideScrollbar::mouseMoveEvent(QMouseEvent* event)
{
    if (dragging_ && controller_) {
        const double pos = along(event->position());
        // The unrounded offset carries over between moves, so small steps add up instead of being
        // rounded away.
        dragPixels_ = dragTarget(dragPixels_, pos - lastDragPos_, viewportExtent_, maxExtent());
        lastDragPos_ = pos;
        // A change emits valueChanged, but scrolling_ is already set, so onValueChanged only
        // repaints.
        controller_->setValue(controller_->minimum() + qRound(dragPixels_));
        event->accept();
        return;
    }
    const bool over = thumbRect().contains(event->position());
    if (over != thumbHovered_) {
        thumbHovered_ = over;
        update();
    }
    QWidget::mouseMoveEvent(event);
}

void AutoHideScrollbar::mouseReleaseEvent(QMouseEvent* event)
{
    if (dragging_ && event->button() == Qt::LeftButton) {
        dragging_ = false;
        setScrolling(false);
        event->accept();
        return;
    }
    QWidget::mouseReleaseEvent(event);
}

void AutoHideScrollbar::leaveEvent(QEvent* event)
{
    QWidget::leaveEvent(event);
    if (thumbHovered_) {
        thumbHovered_ = false;
        update();
    }
}

} // namespace mofan
