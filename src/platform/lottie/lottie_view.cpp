/*
 * Turns a Lottie file into a widget that paints the frame due at the current clock time. load
 * replaces the animation and resets the cached picture, updateTimer decides whether a periodic
 * timer should run, and tick works out the frame from the time since startMs_ and asks for a
 * repaint. paintEvent renders only when the frame or the pixel size changed. Without an animation
 * it draws the placeholder or nothing.
 */
#include "platform/lottie/lottie_view.h"

#include "core/clock/clock.h"
#include "core/config/asset_path.h"
#include "kit/theme/app_theme.h"
#include "kit/theme/theme_colors_of.h"
#include "platform/lottie/lottie_animation.h"

#include <QFile>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace mofan {

namespace {

constexpr QSize kDefaultSize(120, 120);
// The placeholder figure within its square: head and shoulders.
constexpr double kHeadRadius = 0.17;
// Fractions of the square's side; the vertical ones are measured down from its top.
constexpr double kHeadCentreY = 0.38;
constexpr double kShoulderTop = 0.60;
constexpr double kShoulderWidth = 0.56;

// `size` scaled to fit inside `box`, proportions kept.
QSize fitted(QSize size, QSize box)
{
    // An empty size has no proportions to keep.
    if (size.isEmpty())
        return box;
    // For example, 200 by 100 in a box of 120 by 120 gives 120 by 60.
    return size.scaled(box, Qt::KeepAspectRatio);
}

} // namespace

LottieView::LottieView(QWidget* parent) : QWidget(parent)
{
    setAttribute(Qt::WA_TranslucentBackground);
}

// Defined here because the header only forward-declares LottieAnimation, and unique_ptr needs the
// complete type to delete it.
LottieView::~LottieView() = default;

void LottieView::setAsset(const QString& assetText)
{
    // A text that names no accepted asset becomes an empty path, which load treats as no
    // animation.
    load(bundledAssetFilePath(assetText).value_or(QString()));
}

void LottieView::setFile(const QString& path)
{
    load(path);
}

void LottieView::load(const QString& path)
{
    animation_.reset();
    naturalSize_ = {};
    frame_ = 0;
    // No frame has this number, so the next paint of an animation must render.
    renderedFrame_ = -1;
    rendered_ = {};
    if (!path.isEmpty()) {
        // Read here rather than by the library, so a file that vanished or
        // cannot be read is simply no animation.
        QFile file(path);
        if (file.open(QIODevice::ReadOnly)) {
            const QByteArray data = file.readAll();
            // The path as the key: the library then parses each file once.
            animation_ = LottieAnimation::loadFromData(data.toStdString(), path.toStdString());
        }
    }
    // An animation without frames is dropped, so a loaded view has at least frame 0 to draw.
    if (animation_ && animation_->totalFrame() > 0) {
        size_t width = 0;
        size_t height = 0;
        animation_->size(width, height);
        naturalSize_ = QSize(static_cast<int>(width), static_cast<int>(height));
    } else {
        animation_.reset();
    }
    updateTimer();
    updateGeometry();
    update();
}

int LottieView::frameCount() const
{
    return animation_ ? static_cast<int>(animation_->totalFrame()) : 0;
}

void LottieView::setPlaying(bool playing)
{
    if (playing_ == playing)
        return;
    playing_ = playing;
    updateTimer();
}

void LottieView::setRepeat(bool repeat)
{
    repeat_ = repeat;
}

void LottieView::setFrameRate(double framesPerSecond)
{
    frameRate_ = std::max(0.0, framesPerSecond);
    // updateTimer leaves a running timer alone, so the old one must go first for the new interval
    // to apply.
    frameTimer_.cancel();
    updateTimer();
}

void LottieView::setPlaceholderShown(bool shown)
{
    placeholderShown_ = shown;
    update();
}

// A natural size of 200 by 100 at height 50 gives 100. With no size known the view is taken as
// square.
int LottieView::widthForHeight(int height) const
{
    if (naturalSize_.isEmpty())
        return height;
    return static_cast<int>(std::lround(double(naturalSize_.width()) * height / double(naturalSize_.height())));
}

void LottieView::setAnimationSize(QSize size)
{
    animationSize_ = size;
    updateGeometry();
    update();
}

QRect LottieView::animationRect() const
{
    // Each side is limited separately: 300 by 80 asked for in a 200 by 200 view gives a box of 200
    // by 80, and the animation is then fitted into that.
    const QSize box = animationSize_.isEmpty() ? size() : animationSize_.boundedTo(size());
    const QSize drawn = fitted(naturalSize_.isEmpty() ? box : naturalSize_, box);
    QRect rect(QPoint(0, 0), drawn);
    rect.moveCenter(this->rect().center());
    return rect;
}

QSize LottieView::sizeHint() const
{
    return animationSize_.isEmpty() ? kDefaultSize : animationSize_;
}

void LottieView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    updateTimer();
}

void LottieView::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    updateTimer();
}

// The fallback keeps the rate above zero, since the timing code divides by it.
double LottieView::ownFrameRate() const
{
    return animation_ && animation_->frameRate() > 0 ? animation_->frameRate() : 30.0;
}

// Called after each change that could start or stop the frames, and harmless to repeat. On a start
// it sets startMs_ back by the time the shown frame stands for: frame 15 at 30 frames per second
// puts it 500 ms in the past.
void LottieView::updateTimer()
{
    // Frames only while something can be seen moving.
    if (!animation_ || !playing_ || !isVisible() || frameCount() <= 1) {
        frameTimer_.cancel();
        return;
    }
    if (frameTimer_.isActive())
        return;
    // Goes on from the frame shown.
    startMs_ = Clock::instance().nowMs() - std::llround(frame_ * 1000.0 / ownFrameRate());
    const double rate = frameRate_ > 0 ? frameRate_ : ownFrameRate();
    // Whole milliseconds: 60 per second gives 17. Very high rates would round to 0, hence the
    // floor of 1.
    const qint64 interval = std::max<qint64>(1, std::llround(1000.0 / rate));
    frameTimer_ = Clock::instance().periodic(interval, [this] { tick(); });
}

void LottieView::tick()
{
    // The frame follows the time since the start, so the animation keeps its
    // own speed whatever the drawing rate.
    const double own = ownFrameRate();
    const int last = frameCount() - 1;
    double elapsed = double(Clock::instance().nowMs() - startMs_) / 1000.0;
    // With 60 frames at 30 per second, last is 59 and playing once ends after about 1.97 s.
    if (!repeat_ && elapsed * own >= last) {
        frame_ = last;
        playing_ = false;
        frameTimer_.cancel();
        update();
        return;
    }
    if (repeat_)
        elapsed = std::fmod(elapsed, frameCount() / own);
    // Rounds the time down to a drawing step: at 10 per second, 0.25 s becomes 0.2 s, which is
    // frame 6 of a 30 per second animation. The small addition keeps a product just short of a
    // whole number from losing a step.
    if (frameRate_ > 0)
        elapsed = std::floor(elapsed * frameRate_ + 1e-9) / frameRate_;
    const int frame = std::min(last, static_cast<int>(elapsed * own + 1e-9));
    if (frame != frame_) {
        frame_ = frame;
        update();
    }
}

void LottieView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRect target = animationRect();
    if (target.isEmpty())
        return;
    if (!animation_) {
        if (placeholderShown_)
            paintPlaceholder(painter, QRectF(target));
        return;
    }
    const qreal ratio = devicePixelRatioF();
    // Device pixels, so the picture stays sharp on scaled screens: 120 at a ratio of 1.5 renders
    // 180.
    const QSize pixels(std::max(1, qRound(target.width() * ratio)), std::max(1, qRound(target.height() * ratio)));
    if (renderedFrame_ != frame_ || rendered_.size() != pixels) {
        rendered_ = QImage(pixels, QImage::Format_ARGB32_Premultiplied);
        // A new QImage holds uninitialised memory.
        rendered_.fill(Qt::transparent);
        animation_->renderSync(static_cast<size_t>(frame_), reinterpret_cast<uint32_t*>(rendered_.bits()),
                               static_cast<size_t>(pixels.width()), static_cast<size_t>(pixels.height()),
                               static_cast<size_t>(rendered_.bytesPerLine()));
        // Makes drawImage paint at the logical size; size() still reports device pixels, so the
        // cache test above keeps working.
        rendered_.setDevicePixelRatio(ratio);
        renderedFrame_ = frame_;
    }
    painter.drawImage(target.topLeft(), rendered_);
}

void LottieView::paintPlaceholder(QPainter& painter, const QRectF& box) const
{
    const double side = std::min(box.width(), box.height());
    const QRectF square(box.center().x() - side / 2, box.center().y() - side / 2, side, side);
    const FixedColors& colors = themeOf(this).fixedColors;
    painter.setPen(Qt::NoPen);
    painter.setBrush(colors.imageLoading);
    painter.drawEllipse(square);

    painter.setBrush(colors.imageFallback);
    const QPointF head(square.center().x(), square.top() + side * kHeadCentreY);
    painter.drawEllipse(head, side * kHeadRadius, side * kHeadRadius);
    // Shoulders: the top of an ellipse, cut by the circle's edge.
    QPainterPath circle;
    circle.addEllipse(square);
    QPainterPath shoulders;
    const double width = side * kShoulderWidth;
    // The ellipse is twice as tall as the space below its top, so its widest line lies on the
    // square's bottom edge. For a side of 100 it starts at 60, is 80 tall and 56 wide.
    shoulders.addEllipse(QRectF(square.center().x() - width / 2, square.top() + side * kShoulderTop, width,
                                side * (1.0 - kShoulderTop) * 2));
    painter.drawPath(shoulders.intersected(circle));
}

} // namespace mofan
