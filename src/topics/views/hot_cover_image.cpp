/*
 * Draws a picture that arrives after the widget is made: the constructor fixes the size and starts
 * a detached load, which stores the image and asks for a repaint, and until then paintEvent fills
 * the same rounded shape with a placeholder colour.
 */
#include "topics/views/hot_cover_image.h"

#include "core/state/run_detached.h"
#include "kit/images/network_image.h"
#include "kit/theme/app_theme.h"
#include "kit/theme/theme_colors_of.h"

#include <QPainter>
#include <QPainterPath>

namespace mofan {

QRectF coverSourceRect(const QSizeF& image, const QSizeF& box)
{
    // An empty size would lead to a division by zero below.
    if (image.isEmpty() || box.isEmpty())
        return QRectF(QPointF(), image);
    // The larger ratio makes the picture cover the box both ways. A 200x100 image in a 60x60 box
    // gives max(0.3, 0.6) = 0.6, so a 100x100 part is taken, starting at x = 50, y = 0.
    const double scale = std::max(box.width() / image.width(), box.height() / image.height());
    const QSizeF shown(box.width() / scale, box.height() / scale);
    return QRectF(QPointF((image.width() - shown.width()) / 2, (image.height() - shown.height()) / 2), shown);
}

HotCoverImage::HotCoverImage(const QString& url, QSize size, double cornerRadius, QWidget* parent)
    : QWidget(parent), url_(url), cornerRadius_(cornerRadius)
{
    setFixedSize(size);
    if (!url_.isEmpty())
        runDetached(load(QPointer<HotCoverImage>(this), url_));
}

// Static and given a QPointer, because the widget may be destroyed while the load is awaited; self
// has to be checked after co_await before it is used.
QCoro::Task<> HotCoverImage::load(QPointer<HotCoverImage> self, QString url)
{
    const QImage image = co_await loadNetworkImage(url);
    if (!self || image.isNull())
        co_return;
    self->picture_ = image;
    self->update();
}

void HotCoverImage::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    QPainterPath clip;
    clip.addRoundedRect(QRectF(rect()), cornerRadius_, cornerRadius_);
    p.setClipPath(clip);
    if (picture_.isNull()) {
        p.fillRect(rect(), themeOf(this).fixedColors.coverPlaceholder);
        return;
    }
    p.drawImage(QRectF(rect()), picture_, coverSourceRect(picture_.size(), size()));
}

} // namespace mofan
