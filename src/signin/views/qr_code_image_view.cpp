/*
 * Draws one image centred in a square that codeRect works out afresh from the current widget size,
 * so a resize leaves no stale geometry behind.
 */
#include "signin/views/qr_code_image_view.h"

#include <QPainter>

#include <algorithm>

namespace mofan {

QrCodeImageView::QrCodeImageView(int maxSide, QWidget* parent) : QWidget(parent), maxSide_(maxSide)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

void QrCodeImageView::setImage(QImage image)
{
    image_ = std::move(image);
    update();
}

QRect QrCodeImageView::codeRect() const
{
    // With a maxSide of 200 in a widget 300 wide and 160 high, the side is 160 and the square
    // starts at x 70, y 0.
    const int side = std::min({maxSide_, width(), height()});
    return QRect((width() - side) / 2, (height() - side) / 2, side, side);
}

void QrCodeImageView::paintEvent(QPaintEvent*)
{
    if (image_.isNull())
        return;
    QPainter p(this);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRect box = codeRect();
    // Keep the image's own proportions inside the square.
    const QSize fitted = image_.size().scaled(box.size(), Qt::KeepAspectRatio);
    p.drawImage(QRect(box.center() - QPoint(fitted.width() / 2, fitted.height() / 2), fitted), image_);
}

} // namespace mofan
