/*
 * Loads one picture through a function given by the caller and paints it in a box, with hover
 * growth, zoom and pan. load() runs once, from the constructor, and settles phase_; from then on
 * paintEvent() draws the picture or the error image. The drawn rectangle comes from pictureRect(),
 * which combines the covering scale, the hover scale, zoom_ and pan_. The mouse handlers share
 * dragFrom_ and dragged_, from which tap() tells a click from a drag.
 */
#include "kit/images/network_picture.h"

#include "core/state/run_detached.h"
#include "kit/animation/clock_animation.h"
#include "kit/feedback/loading_spinner.h"
#include "kit/theme/app_theme_colors.h"
#include "kit/theme/theme_colors_of.h"

#include <QEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace mofan {

namespace {

constexpr double kNetworkPictureWheelStep = 1.15; // per notch of the wheel
constexpr double kNetworkPictureDragSlop = 4;     // a press that moves less is still a click

const QImage& networkPictureErrorImage()
{
    // Read from disk at the first call and then shared by all pictures; when the file cannot be
    // read the image is null, which paintEvent() checks.
    static const QImage image(NetworkPicture::kErrorPicture);
    return image;
}

} // namespace

NetworkPicture::NetworkPicture(Params params, QWidget* parent)
    : TapArea({}, parent), params_(std::move(params)), hover_(std::make_unique<ClockAnimation>(kHoverMs))
{
    if (!params_.onClick && !params_.zoomable)
        setCursor(Qt::ArrowCursor);
    // A tick needs no more than a repaint, since pictureRect() reads the animation's value afresh.
    hover_->setOnTick([this] { update(); });
    spinner_ = new LoadingSpinner(params_.spinnerSize, themeColorsOf(this).main1, 2, this);
    // The coroutine runs at once up to its first suspension, and without a loader it finishes here
    // as failed. It uses spinner_, so it has to start after the spinner is made.
    runDetached(load());
}

NetworkPicture::~NetworkPicture() = default;

QCoro::Task<> NetworkPicture::load()
{
    QPointer<NetworkPicture> self(this);
    // The copy lives in the coroutine, so the callable survives its own load even if the widget
    // and params_ are destroyed meanwhile.
    const Loader loader = params_.load;
    QImage image;
    if (loader)
        image = co_await loader();
    if (!self)
        co_return;
    self->image_ = image;
    self->phase_ = image.isNull() ? Phase::failed : Phase::loaded;
    self->spinner_->hide();
    // heightForWidth() answers differently once the picture is known, so the layout has to ask
    // again.
    self->updateGeometry();
    self->update();
}

void NetworkPicture::setEnlarged(bool enlarged)
{
    if (enlarged_ == enlarged)
        return;
    enlarged_ = enlarged;
    if (enlarged)
        hover_->forward();
    else
        hover_->reverse();
}

double NetworkPicture::hoverScale() const
{
    // Halfway through the animation, at a value of 0.5, the scale is 1.025.
    return 1.0 + (kHoverScale - 1.0) * hover_->value();
}

void NetworkPicture::setMark(QWidget* mark)
{
    delete mark_;
    mark_ = mark;
    if (mark_) {
        mark_->setParent(this);
        // Clicks on the mark reach the picture beneath it.
        mark_->setAttribute(Qt::WA_TransparentForMouseEvents);
        mark_->show();
    }
    placeChildren();
}

void NetworkPicture::setBorderColor(QColor color)
{
    borderColor_ = color;
    update();
}

QRectF NetworkPicture::boxRect() const
{
    const double inset = params_.borderWidth;
    return QRectF(rect()).adjusted(inset, inset, -inset, -inset);
}

QRectF NetworkPicture::pictureRect() const
{
    const QRectF box = boxRect();
    if (image_.isNull() || box.isEmpty())
        return box;
    // The larger ratio fills the box: a 400 x 400 picture in a box of 200 x 100 takes max(0.5,
    // 0.25) = 0.5 and is drawn 200 x 200, with 50 clipped at the top and at the bottom.
    const double cover = std::max(box.width() / image_.width(), box.height() / image_.height());
    const double scale = cover * hoverScale() * zoom_;
    const QSizeF size(image_.width() * scale, image_.height() * scale);
    const QPointF centre = box.center() + pan_;
    return QRectF(centre.x() - size.width() / 2, centre.y() - size.height() / 2, size.width(), size.height());
}

int NetworkPicture::heightForWidth(int width) const
{
    const int frame = 2 * params_.borderWidth;
    // A failed picture keeps the loading height too, as it has no proportions to follow.
    if (phase_ != Phase::loaded || image_.width() <= 0)
        return kLoadingHeight;
    // The frame is taken off before scaling and added back after: with a border of 2, width 204
    // and a 400 x 300 picture, the height is 4 + 200 * 300 / 400 = 154.
    return frame + int(std::lround((width - frame) * double(image_.height()) / image_.width()));
}

QSize NetworkPicture::sizeHint() const
{
    return params_.fit == Fit::fitWidth ? QSize(width(), heightForWidth(width())) : QWidget::sizeHint();
}

void NetworkPicture::zoomTo(double zoom, QPointF anchor)
{
    const double next = std::clamp(zoom, 1.0, kMaxZoom);
    // The zoomed box grows about the anchor: the point under it stays.
    const QPointF centre = boxRect().center() + pan_;
    // Worked out from the old zoom_, so zoom_ is assigned after it. From zoom 1 to 2 with the
    // anchor 50 right of the centre, pan_ becomes 50 - 100 = -50.
    pan_ = anchor - (anchor - centre) * (next / zoom_) - boxRect().center();
    zoom_ = next;
    clampPan();
    update();
}

void NetworkPicture::clampPan()
{
    // The zoomed box may move until its edge meets the view's.
    const QRectF box = boxRect();
    // Measured on the box, not on the picture: at zoom 1 the spare is 0 and nothing can be moved,
    // while at zoom 2 a box 200 wide allows 100 either way.
    const double spareX = (box.width() * zoom_ - box.width()) / 2;
    const double spareY = (box.height() * zoom_ - box.height()) / 2;
    pan_.setX(std::clamp(pan_.x(), -spareX, spareX));
    pan_.setY(std::clamp(pan_.y(), -spareY, spareY));
}

void NetworkPicture::placeChildren()
{
    const QRect box = boxRect().toRect();
    spinner_->move(box.center() - QPoint(spinner_->width() / 2, spinner_->height() / 2));
    if (mark_) {
        mark_->adjustSize();
        mark_->move(box.center() - QPoint(mark_->width() / 2, mark_->height() / 2));
        mark_->raise();
    }
}

void NetworkPicture::resizeEvent(QResizeEvent* event)
{
    TapArea::resizeEvent(event);
    // A smaller box leaves less room to pan, so the old pan_ may be out of range.
    clampPan();
    placeChildren();
}

void NetworkPicture::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRectF box = boxRect();
    p.save();
    p.setClipRect(box);
    if (phase_ == Phase::loaded) {
        p.drawImage(pictureRect(), image_);
    } else if (phase_ == Phase::failed) {
        const QImage& error = networkPictureErrorImage();
        if (!error.isNull()) {
            // The error picture is shrunk to fit but not enlarged: 400 x 300 in a box of 200 x 200
            // becomes 200 x 150, and in one of 600 x 600 it stays 400 x 300.
            const QSizeF fitted = QSizeF(error.size()).scaled(box.size().boundedTo(QSizeF(error.size())), Qt::KeepAspectRatio);
            p.drawImage(QRectF(box.center() - QPointF(fitted.width() / 2, fitted.height() / 2), fitted), error);
        }
    }
    // Ends the clip to the box, because the frame is drawn outside it.
    p.restore();
    if (params_.borderWidth > 0 && borderColor_.alpha() > 0) {
        // A pen is centred on its line, so half its width as inset keeps the stroke inside the
        // widget: a border of 4 covers 0 to 4.
        const double half = params_.borderWidth / 2.0;
        p.setPen(QPen(borderColor_, params_.borderWidth));
        p.setBrush(Qt::NoBrush);
        p.drawRect(QRectF(rect()).adjusted(half, half, -half, -half));
    }
}

void NetworkPicture::wheelEvent(QWheelEvent* event)
{
    if (!params_.zoomable) {
        TapArea::wheelEvent(event);
        return;
    }
    const double notches = event->angleDelta().y() / 120.0;
    if (notches != 0)
        zoomTo(zoom_ * std::pow(kNetworkPictureWheelStep, notches), event->position());
    event->accept();
}

void NetworkPicture::mousePressEvent(QMouseEvent* event)
{
    TapArea::mousePressEvent(event);
    // Cleared on a press and not on release, so that tap() can still see that the pointer was
    // dragged.
    dragged_ = false;
    if (params_.zoomable && event->button() == Qt::LeftButton)
        dragFrom_ = event->position();
}

void NetworkPicture::mouseMoveEvent(QMouseEvent* event)
{
    if (!dragFrom_) {
        TapArea::mouseMoveEvent(event);
        return;
    }
    const QPointF step = event->position() - *dragFrom_;
    // dragFrom_ stays at the press until the slop is passed, so small moves add up: 3 pixels wait,
    // and 3 more in the same direction start the drag with all 6. After that every move counts.
    if (!dragged_ && std::hypot(step.x(), step.y()) < kNetworkPictureDragSlop)
        return;
    dragged_ = true;
    pan_ += step;
    dragFrom_ = event->position();
    clampPan();
    update();
}

void NetworkPicture::mouseReleaseEvent(QMouseEvent* event)
{
    dragFrom_.reset();
    TapArea::mouseReleaseEvent(event);
}

void NetworkPicture::tap()
{
    if (dragged_ || !params_.onClick)
        return;
    // The action may close whatever holds this picture, so it runs from a copy.
    const auto onClick = params_.onClick;
    onClick();
}

void NetworkPicture::changeEvent(QEvent* event)
{
    TapArea::changeEvent(event);
    // The spinner was given its colour at construction and does not look it up again by itself.
    if (event->type() == QEvent::PaletteChange)
        spinner_->setColor(themeColorsOf(this).main1);
}

} // namespace mofan
