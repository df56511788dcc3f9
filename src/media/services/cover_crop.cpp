/*
 * Works out how a video frame lies behind the crop box, lets it be dragged, and cuts the part
 * under the box out as a PNG. prepare sets the starting position, drag changes the offset and
 * derives the crop from it again, and sourceRect turns the crop into the rectangle that
 * cropCoverImage draws. Offsets and the display size are in displayed pixels, crops in frame
 * pixels; `rate` converts between them.
 */
#include "media/services/cover_crop.h"

#include "core/logging/log.h"
#include "records/value.h"

#include <QBuffer>
#include <QImage>
#include <QImageWriter>
#include <QPainter>

#include <cmath>

namespace mofan {

namespace {

QString coverCropReal(double value)
{
    QString out;
    appendReal(out, value);
    return out;
}

} // namespace

CoverCropLayout CoverCropLayout::prepare(QSize frameSize, double areaWidth)
{
    CoverCropLayout layout;
    layout.frameSize = frameSize;
    layout.areaWidth = areaWidth;
    const double w = frameSize.width();
    const double h = frameSize.height();
    // A frame without area keeps the default rate and offsets, which also avoids a division by
    // zero below.
    if (w <= 0 || h <= 0)
        return layout;
    layout.portrait = h > w;
    // A 1920 × 1080 frame has rate 1080 / 400 = 2.7 and is displayed 711.1 × 400; a 1080 × 1920
    // one has rate 3.6 and is displayed 300 × 533.3.
    layout.rate = layout.portrait ? w / kCoverBoxWidth : h / kCoverBoxHeight;
    layout.displaySize = layout.portrait ? QSizeF(kCoverBoxWidth, h * kCoverBoxWidth / w)
                                         : QSizeF(w * kCoverBoxHeight / h, kCoverBoxHeight);
    if (!layout.portrait) {
        logDebug(QStringLiteral("图片是横屏"));
        layout.pictureOffset = QPointF((areaWidth - layout.displaySize.width()) / 2, 0);
        // Half the overhang, converted to frame pixels: (711.1 - 300) / 2 × 2.7 = 555 for a 1920 ×
        // 1080 frame.
        layout.cropX = (layout.displaySize.width() - kCoverBoxWidth) / 2 * layout.rate;
    } else {
        logDebug(QStringLiteral("图片是竖屏"));
        layout.pictureOffset =
            QPointF((areaWidth - kCoverBoxWidth) / 2, (kCoverBoxHeight - layout.displaySize.height()) / 2);
        layout.cropY = (layout.displaySize.height() - kCoverBoxHeight) / 2 * layout.rate;
    }
    return layout;
}

bool CoverCropLayout::drag(QPointF movement)
{
    bool moved = false;
    if (!portrait) {
        // maxLeft is the largest x allowed, where the left edges of frame and box meet; maxRight
        // is the smallest, where the right edges meet. In an area 500 wide, a frame displayed
        // 711.1 wide has the limits 100 and -311.1.
        const double maxLeft = (areaWidth - kCoverBoxWidth) / 2;
        const double maxRight = areaWidth - maxLeft - displaySize.width();
        const double candidate = pictureOffset.x() + movement.x();
        logDebug(QStringLiteral("offsetX: ") + coverCropReal(candidate) + QStringLiteral(", maxLeft: ")
                 + coverCropReal(maxLeft) + QStringLiteral(", maxRight: ") + coverCropReal(maxRight));
        // A movement past a limit is refused whole, not shortened to reach it, so a fast drag can
        // stop short of the edge.
        if (candidate >= maxRight - 1 && candidate <= maxLeft + 1) {
            pictureOffset.setX(candidate);
            moved = true;
        }
        cropX = (maxLeft - pictureOffset.x()) * rate;
    } else {
        const double maxTop = kCoverBoxHeight - displaySize.height();
        // This always comes to 0: the frame's top edge lies on the box's top edge.
        const double maxBottom = kCoverBoxHeight - maxTop - displaySize.height();
        const double candidate = pictureOffset.y() + movement.y();
        logDebug(QStringLiteral("offsetY: ") + coverCropReal(candidate) + QStringLiteral(", maxTop: ")
                 + coverCropReal(maxTop) + QStringLiteral(", maxBottom: ") + coverCropReal(maxBottom));
        if (candidate >= maxTop + 1 && candidate < maxBottom - 1) {
            pictureOffset.setY(candidate);
            moved = true;
        }
        cropY = std::abs(pictureOffset.y()) * rate;
        logDebug(QStringLiteral("cropY: ") + coverCropReal(cropY));
    }
    return moved;
}

QRectF CoverCropLayout::sourceRect() const
{
    const double w = frameSize.width();
    const double h = frameSize.height();
    // The crop takes the full height and three quarters of it as width: 1080 high gives 810 wide,
    // from x 555 to 1365 when centred.
    if (!portrait)
        return QRectF(QPointF(cropX, 0), QPointF(cropX + h / 4 * 3, h));
    return QRectF(QPointF(0, cropY), QPointF(w, cropY + w / 3 * 4));
}

QByteArray cropCoverImage(const QImage& frame, const CoverCropLayout& layout)
{
    logDebug(QStringLiteral("cropX: ") + coverCropReal(layout.cropX) + QStringLiteral(", cropY: ")
             + coverCropReal(layout.cropY) + QStringLiteral(", rate: ") + coverCropReal(layout.rate));
    QImage cover(int(kCoverBoxWidth), int(kCoverBoxHeight), QImage::Format_RGB32);
    // A new QImage holds uninitialised pixels; the fill makes a null frame come out as a plain
    // black cover.
    cover.fill(Qt::black);
    if (!frame.isNull()) {
        QPainter painter(&cover);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(QRectF(0, 0, kCoverBoxWidth, kCoverBoxHeight), frame, layout.sourceRect());
    }
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "png");
    writer.write(cover);
    return png;
}

} // namespace mofan
