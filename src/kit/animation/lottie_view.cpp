/*
 * Loads a vector animation, sizes the widget to it and renders one frame at a time into picture_,
 * which paintEvent() copies to the screen. tick() picks the frame from the time since startMs_
 * rather than counting ticks, and calls showFrame() when it differs from the current one. Without
 * an animation no timer starts and picture_ stays null.
 */
#include "kit/animation/lottie_view.h"

#include "core/clock/clock.h"
#include "core/config/asset_path.h"

#include <QPainter>

#include <rlottie.h>

#include <cmath>

namespace mofan {

LottieView::LottieView(const QString& path, Params params, QWidget* parent) : QWidget(parent), params_(params)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    animation_ = rlottie::Animation::loadFromFile(assetFilePath(path).toStdString());
    if (!animation_) {
        setFixedSize(0, params_.height);
        return;
    }
    std::size_t w = 0;
    std::size_t h = 0;
    animation_->size(w, h);
    // A 200 by 100 picture at height 20 becomes 200 * 20 / 100 = 40 wide; one that reports no
    // height gets a square.
    const int width = h ? static_cast<int>(std::lround(double(w) * params_.height / double(h))) : params_.height;
    setFixedSize(width, params_.height);
    ownFrameRate_ = animation_->frameRate() > 0 ? animation_->frameRate() : 30;
    showFrame(0);
    if (totalFrames() > 1) {
        const double rate = params_.frameRate > 0 ? params_.frameRate : ownFrameRate_;
        startMs_ = Clock::instance().nowMs();
        timer_ = Clock::instance().periodic(std::max<qint64>(1, std::lround(1000.0 / rate)), [this] { tick(); });
    }
}

LottieView::~LottieView() = default;

int LottieView::totalFrames() const
{
    return animation_ ? static_cast<int>(animation_->totalFrame()) : 0;
}

void LottieView::tick()
{
    // The animation keeps its own timing; a lower rate only draws it in
    // coarser steps (from the start of each round).
    const double duration = totalFrames() / ownFrameRate_;
    double elapsed = double(Clock::instance().nowMs() - startMs_) / 1000.0;
    const int last = totalFrames() - 1;
    // A single play ends on the last frame, which is shown even if the ticks skipped it.
    if (!params_.repeat && elapsed * ownFrameRate_ >= last) {
        timer_.cancel();
        if (frame_ != last)
            showFrame(last);
        return;
    }
    if (params_.repeat)
        elapsed = std::fmod(elapsed, duration);
    // With frameRate 10 over an own rate of 30, 0.25 s is floored to 0.2 s and shows frame 6. The
    // small addend keeps rounding errors from dropping a whole step.
    if (params_.frameRate > 0)
        elapsed = std::floor(elapsed * params_.frameRate + 1e-9) / params_.frameRate;
    const int frame = std::min(last, static_cast<int>(elapsed * ownFrameRate_ + 1e-9));
    if (frame != frame_)
        showFrame(frame);
}

void LottieView::showFrame(int frame)
{
    frame_ = frame;
    const qreal dpr = devicePixelRatioF();
    const QSize pixels = size() * dpr;
    if (pixels.isEmpty())
        return;
    picture_ = QImage(pixels, QImage::Format_ARGB32_Premultiplied);
    picture_.fill(Qt::transparent);
    // The surface wraps the image's own memory and counts device pixels; the ratio, set
    // afterwards, makes the picture draw at the widget's logical size.
    rlottie::Surface surface(reinterpret_cast<std::uint32_t*>(picture_.bits()), pixels.width(), pixels.height(),
                             picture_.bytesPerLine());
    animation_->renderSync(frame, surface);
    picture_.setDevicePixelRatio(dpr);
    update();
}

void LottieView::paintEvent(QPaintEvent*)
{
    if (picture_.isNull())
        return;
    QPainter p(this);
    p.drawImage(QPointF(0, 0), picture_);
}

} // namespace mofan
