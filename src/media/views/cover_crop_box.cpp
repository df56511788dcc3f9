/*
 * Shows a decoded frame under a crop mask and cuts the box out of it. The constructor and setFrame
 * cut at once, while a drag moves the layout and cuts only after a pause. Both ways end in
 * cropCover, which hands the result to the callback until dispose has been called.
 */
#include "media/views/cover_crop_box.h"

#include "core/clock/clock.h"
#include "kit/painters/crop_mask_painter.h"
#include "kit/theme/app_theme.h"
#include "kit/theme/theme_colors_of.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPointer>

namespace mofan {

namespace {
constexpr double kCoverCropOutlineWidth = 2;
} // namespace

CoverCropBox::CoverCropBox(QByteArray frameBytes, Clock& clock, std::function<void(QByteArray)> onCropped,
                           QWidget* parent)
    : QWidget(parent), clock_(clock), onCropped_(std::move(onCropped)), frameBytes_(std::move(frameBytes))
{
    setFixedSize(kAreaWidth, kAreaHeight);
    // This attribute makes Qt skip clearing the background, so paintEvent must go on filling the
    // whole area.
    setAttribute(Qt::WA_OpaquePaintEvent);
    picture_ = QImage::fromData(frameBytes_);
    layout_ = CoverCropLayout::prepare(picture_.size(), kAreaWidth);
    update();
    cropCover();
}

void CoverCropBox::setFrame(QByteArray frameBytes)
{
    // The same bytes again cause neither a decode nor a cut, so the callback is not called.
    if (frameBytes == frameBytes_)
        return;
    frameBytes_ = std::move(frameBytes);
    picture_ = QImage::fromData(frameBytes_);
    update();
    cropCover();
}

void CoverCropBox::cropCover()
{
    if (disposed_)
        return;
    // The frame is decoded once when it arrives, not on every cut.
    const QByteArray cover = cropCoverImage(picture_, layout_);
    update();
    if (onCropped_)
        onCropped_(cover);
}

void CoverCropBox::dragFrame(QPointF movement)
{
    if (disposed_ || picture_.isNull())
        return;
    if (layout_.drag(movement))
        update();
    // Each movement restarts the wait, even one that leaves the layout unchanged: drags at 0 and
    // 150 ms give one cut at 350 ms.
    cropTimer_.cancel();
    QPointer<CoverCropBox> self(this);
    cropTimer_ = clock_.singleShot(kCropDebounceMs, [self] {
        if (self)
            self->cropCover();
    });
}

void CoverCropBox::dispose()
{
    disposed_ = true;
    cropTimer_.cancel();
}

void CoverCropBox::paintEvent(QPaintEvent*)
{
    const AppTheme& theme = themeOf(this);
    QPainter painter(this);
    painter.fillRect(rect(), theme.fixedColors.videoBackdrop);
    painter.setClipRect(rect());
    if (!picture_.isNull()) {
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(QRectF(layout_.pictureOffset, layout_.displaySize), picture_);
    }
    CropMaskPainter(kCoverBoxWidth, kCoverBoxHeight).paint(painter, QSizeF(size()));
    const QRectF box((width() - kCoverBoxWidth) / 2, (height() - kCoverBoxHeight) / 2, kCoverBoxWidth,
                     kCoverBoxHeight);
    // The crop outline is red on the black area in both modes.
    painter.setPen(QPen(theme.status.danger, kCoverCropOutlineWidth));
    painter.setBrush(Qt::NoBrush);
    // The pen is centred on its path, so a width of 2 needs an inset of 1 to stay inside the box,
    // which fills the area's height.
    const double inset = kCoverCropOutlineWidth / 2;
    painter.drawRect(box.adjusted(inset, inset, -inset, -inset));
}

void CoverCropBox::mousePressEvent(QMouseEvent* event)
{
    const QRectF shown(layout_.pictureOffset, layout_.displaySize);
    if (event->button() == Qt::LeftButton && shown.contains(event->position()))
        dragFrom_ = event->position();
}

void CoverCropBox::mouseMoveEvent(QMouseEvent* event)
{
    if (!dragFrom_)
        return;
    // Movement is counted from the previous event: a pointer at 10, 14, then 17 gives 4 and 3.
    const QPointF movement = event->position() - *dragFrom_;
    dragFrom_ = event->position();
    dragFrame(movement);
}

void CoverCropBox::mouseReleaseEvent(QMouseEvent*)
{
    dragFrom_.reset();
}

} // namespace mofan
