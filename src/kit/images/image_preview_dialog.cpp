/*
 * Shows a local picture on a rounded card, with zoom and pan. The view state is scale_ plus
 * offset_; pictureRect() turns the two into the rectangle that is drawn, and both zooming and
 * dragging pass through clampOffset() before they repaint. Each resize sets the state back to the
 * fitted picture, which also gives the opening scale. showImagePreview() builds the dialog and
 * suspends until the modal helper finishes.
 */
#include "kit/images/image_preview_dialog.h"

#include "kit/dialogs/parent_size_follower.h"
#include "kit/dialogs/show_modal_dialog.h"
#include "kit/icons/svg_icon.h"
#include "kit/menu/tooltip_icon_button.h"
#include "kit/theme/app_theme.h"
#include "kit/theme/color_scheme.h"
#include "kit/theme/spacing_steps.h"
#include "kit/theme/theme_colors_of.h"

#include <QImageReader>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace mofan {

namespace {
constexpr int kCornerRadius = 10;
constexpr int kPadding = spaceStep::kLg;
constexpr int kCloseSize = 32;
constexpr int kCloseIconSize = 20;
constexpr int kCloseInset = spaceStep::kSm;
constexpr double kWheelStep = 1.15; // per notch of the wheel
const QString kCloseIcon = QStringLiteral("assets/icons/24x/clear");
} // namespace

ImagePreviewDialog::ImagePreviewDialog(const QString& file, QSize size, QWidget* parent) : QFrame(parent)
{
    setObjectName(QStringLiteral("imagePreview"));
    setAttribute(Qt::WA_TranslucentBackground);
    QImageReader reader(file);
    // Applies the orientation stored in the file; without it a photo that relies on that entry
    // would show turned, with its width and height swapped.
    reader.setAutoTransform(true);
    // A file that cannot be read leaves image_ null: the card and its close button still show, and
    // zooming does nothing.
    image_ = reader.read();

    TooltipIconButton::Params close;
    close.width = kCloseSize;
    close.icon = new SvgIcon(kCloseIcon, QSize(kCloseIconSize, kCloseIconSize));
    close.onPressed = [this] { closeModalDialog(this); };
    // The button has to exist before the first resize event, since resizeEvent() moves it without
    // a null check.
    close_ = new TooltipIconButton(std::move(close), this);
    close_->setObjectName(QStringLiteral("imagePreviewClose"));

    ParentSizeFollower::attach(this, [size](QWidget* dialog, QSize area) {
        QSize room(std::max(0, area.width() - 2 * kWindowMargin), std::max(0, area.height() - 2 * kWindowMargin));
        // Each axis is bounded on its own: a size of 800 x 600 in a room of 700 x 900 becomes 700
        // x 600. A window smaller than the two margins gives 0, not a negative size.
        dialog->setFixedSize(size.isEmpty() ? room : size.boundedTo(room));
    });
}

QRectF ImagePreviewDialog::viewRect() const
{
    return QRectF(rect()).adjusted(kPadding, kPadding, -kPadding, -kPadding);
}

double ImagePreviewDialog::minimumScale() const
{
    const QRectF view = viewRect();
    // Avoids dividing by a zero side. maximumScale() answers 1 in the same case, so the two limits
    // stay a valid range.
    if (image_.isNull() || view.isEmpty())
        return 1;
    // The smaller ratio lets the whole picture fit: 800 x 400 in a view of 400 x 400 gives
    // min(0.5, 1) = 0.5.
    return std::min(view.width() / image_.width(), view.height() / image_.height());
}

double ImagePreviewDialog::maximumScale() const
{
    const QRectF view = viewRect();
    if (image_.isNull() || view.isEmpty())
        return 1;
    // The larger ratio covers the view: 800 x 400 in a view of 400 x 400 gives 2 * max(0.5, 1) =
    // 2.
    return kMaxCoverFactor * std::max(view.width() / image_.width(), view.height() / image_.height());
}

QRectF ImagePreviewDialog::pictureRect() const
{
    const QSizeF size(image_.width() * scale_, image_.height() * scale_);
    const QPointF centre = viewRect().center() + offset_;
    return QRectF(centre.x() - size.width() / 2, centre.y() - size.height() / 2, size.width(), size.height());
}

void ImagePreviewDialog::clampOffset()
{
    // A picture smaller than the view along an axis stays centred on it;
    // a larger one may move until its edge meets the view's.
    const QRectF view = viewRect();
    // Half of what hangs over: a picture drawn 800 wide in a view of 400 may shift by up to 200
    // either way.
    const double spareX = std::max(0.0, (image_.width() * scale_ - view.width()) / 2);
    const double spareY = std::max(0.0, (image_.height() * scale_ - view.height()) / 2);
    offset_.setX(std::clamp(offset_.x(), -spareX, spareX));
    offset_.setY(std::clamp(offset_.y(), -spareY, spareY));
}

void ImagePreviewDialog::zoomBy(double factor, QPointF anchor)
{
    if (image_.isNull())
        return;
    const double next = std::clamp(scale_ * factor, minimumScale(), maximumScale());
    // The point of the picture under the anchor stays under it.
    const QPointF centre = viewRect().center() + offset_;
    // Uses the ratio really applied, not the factor, which the clamp may have cut; at a limit the
    // ratio is 1 and nothing moves. Going from scale 0.5 to 1 with the anchor 50 right of the
    // centre gives 100, so the centre moves 50 to the left.
    const QPointF fromCentre = (anchor - centre) * (next / scale_);
    offset_ = anchor - fromCentre - viewRect().center();
    scale_ = next;
    // Needs the new scale_, because the room to move depends on it.
    clampOffset();
    update();
}

void ImagePreviewDialog::resizeEvent(QResizeEvent* event)
{
    QFrame::resizeEvent(event);
    close_->move(width() - kCloseSize - kCloseInset, kCloseInset);
    close_->raise();
    // Both scale limits depend on the view's size, so the old scale could lie outside the new
    // range.
    scale_ = minimumScale();
    offset_ = QPointF();
}

void ImagePreviewDialog::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    QPainterPath card;
    card.addRoundedRect(QRectF(rect()), kCornerRadius, kCornerRadius);
    painter.fillPath(card, themeOf(this).colorScheme().surface);
    if (image_.isNull())
        return;
    painter.setClipRect(viewRect());
    painter.drawImage(pictureRect(), image_);
}

void ImagePreviewDialog::wheelEvent(QWheelEvent* event)
{
    // Qt reports 120 for a usual wheel notch, and finer devices send fractions of it. Two notches
    // up zoom by 1.15 * 1.15 = 1.3225, and a notch down divides by 1.15.
    const double notches = event->angleDelta().y() / 120.0;
    if (notches != 0)
        zoomBy(std::pow(kWheelStep, notches), event->position());
    event->accept();
}

void ImagePreviewDialog::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        dragFrom_ = event->position();
    event->accept();
}

void ImagePreviewDialog::mouseMoveEvent(QMouseEvent* event)
{
    if (!dragFrom_)
        return;
    offset_ += event->position() - *dragFrom_;
    // The start moves along with the pointer, so each event adds just its own step to the offset.
    dragFrom_ = event->position();
    clampOffset();
    update();
}

void ImagePreviewDialog::mouseReleaseEvent(QMouseEvent* event)
{
    dragFrom_.reset();
    event->accept();
}

QCoro::Task<> showImagePreview(QString file, QWidget* context, QSize size)
{
    auto* dialog = new ImagePreviewDialog(file, size);
    co_await showModalDialog(dialog, context, nullptr, ModalDismissal::byEscape);
}

} // namespace mofan
