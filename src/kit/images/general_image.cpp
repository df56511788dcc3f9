/*
 * Paints a round picture fetched from an address. The constructor starts load(), a coroutine that
 * suspends on the image loader and then passes its outcome to setPhase(), the one place that
 * changes phase_ after construction and that creates and deletes the shimmer. paintEvent() draws
 * from phase_ and image_, so image_ has to be stored before the phase turns to loaded.
 */
#include "kit/images/general_image.h"

#include "kit/feedback/shimmer.h"
#include "kit/images/network_image.h"
#include "kit/theme/app_theme.h"
#include "kit/theme/color_scheme.h"
#include "kit/theme/theme_colors_of.h"

#include <QEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>

namespace mofan {

namespace {

QPainterPath circle(const QSizeF& size)
{
    QPainterPath path;
    path.addEllipse(QRectF(QPointF(0, 0), size));
    return path;
}

} // namespace

GeneralImage::GeneralImage(const QString& url, QWidget* parent, int size) : QWidget(parent), url_(url)
{
    setFixedSize(size, size);
    // An empty address requests nothing and leaves phase_ at its initial fallback.
    if (url_.isEmpty())
        return;
    setPhase(Phase::loading);
    load();
}

GeneralImage::~GeneralImage() = default;

QCoro::Task<> GeneralImage::load()
{
    // The widget may be deleted while the download is suspended; the guarded pointer then reads
    // null and the coroutine ends before it touches a member.
    QPointer<GeneralImage> self(this);
    const QImage image = co_await loadNetworkImage(url_);
    if (!self)
        co_return;
    if (image.isNull()) {
        setPhase(Phase::fallback);
        co_return;
    }
    image_ = image;
    setPhase(Phase::loaded);
}

void GeneralImage::setPhase(Phase phase)
{
    phase_ = phase;
    if (phase == Phase::loading && !shimmer_) {
        shimmer_ = new Shimmer(QColor(), QColor(), circle, this);
        shimmer_->setGeometry(rect());
        updateShimmerColors();
        shimmer_->show();
    } else if (phase != Phase::loading && shimmer_) {
        delete shimmer_;
        shimmer_ = nullptr;
    }
    update();
}

void GeneralImage::updateShimmerColors()
{
    // A palette change can arrive in any phase, and the shimmer exists just while loading.
    if (!shimmer_)
        return;
    const AppTheme& theme = themeOf(this);
    shimmer_->setColors(theme.fixedColors.imageShimmerBase, theme.colorScheme().surface);
}

void GeneralImage::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRectF box(rect());
    QPainterPath path = circle(box.size());
    switch (phase_) {
    case Phase::fallback:
        p.fillPath(path, themeOf(this).fixedColors.imageFallback);
        break;
    case Phase::loading:
        p.fillPath(path, themeOf(this).fixedColors.imageLoading);
        break;
    case Phase::loaded: {
        // Cover: scale to fill the circle, centred, cropping the overflow.
        const QSizeF scaled = QSizeF(image_.size()).scaled(box.size(), Qt::KeepAspectRatioByExpanding);
        // A 200 x 100 image in a 48 x 48 box scales to 96 x 48, so the target starts at x = -24
        // and the clip cuts 24 from each side.
        const QRectF target((box.width() - scaled.width()) / 2, (box.height() - scaled.height()) / 2,
                            scaled.width(), scaled.height());
        p.setClipPath(path);
        p.drawImage(target, image_);
        break;
    }
    }
}

void GeneralImage::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::PaletteChange)
        updateShimmerColors();
}

} // namespace mofan
