/*
 * Shows a cloud picture in a graphics view sized from the window. The constructor builds the scene
 * at scale 1, and wheelEvent then changes the view's transform, with scale_ as the record of the
 * total zoom. showCloudImagePreview picks the bounds and hands the dialog to the modal helper.
 */
#include "files/views/cloud_image_preview_dialog.h"

#include "files/views/resource_picture.h"
#include "kit/dialogs/show_modal_dialog.h"

#include <QGraphicsProxyWidget>
#include <QGraphicsScene>
#include <QWheelEvent>

#include <algorithm>

namespace mofan {

namespace {

constexpr double kWheelStep = 1.1;

} // namespace

CloudImagePreviewDialog::CloudImagePreviewDialog(UserResource resource, QSize bounds, QWidget* parent) : QGraphicsView(parent)
{
    const QSize box(static_cast<int>(bounds.width() * kWindowShare), static_cast<int>(bounds.height() * kWindowShare));
    setFixedSize(box);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setDragMode(QGraphicsView::ScrollHandDrag);
    setTransformationAnchor(QGraphicsView::AnchorUnderMouse);
    setAttribute(Qt::WA_TranslucentBackground);
    viewport()->setAutoFillBackground(false);
    setStyleSheet(QStringLiteral("background: transparent"));
    auto* scene = new QGraphicsScene(this);
    // The picture is made without a parent because addWidget embeds only top-level widgets; its
    // proxy in the scene then owns it.
    picture_ = new ResourcePicture(std::move(resource), 100);
    picture_->setAttribute(Qt::WA_TranslucentBackground);
    picture_->resize(box);
    scene->addWidget(picture_);
    // The scene is exactly as large as the view, so there is nothing to drag until the user zooms
    // in.
    scene->setSceneRect(QRectF(QPointF(0, 0), QSizeF(box)));
    setScene(scene);
}

void CloudImagePreviewDialog::wheelEvent(QWheelEvent* event)
{
    const double step = event->angleDelta().y() > 0 ? kWheelStep : 1 / kWheelStep;
    const double next = std::clamp(scale_ * step, kMinScale, kMaxScale);
    // scale() multiplies the present transform, so it gets the ratio and not the total: from 2.4 a
    // step up gives 2.64, clamped to 2.5, and the factor is 2.5 / 2.4. At a limit the factor is 1.
    scale(next / scale_, next / scale_);
    scale_ = next;
    event->accept();
}

QCoro::Task<> showCloudImagePreview(UserResource resource, QWidget* context)
{
    // Without a context the bounds fall back to 800 x 600, which gives a 640 x 480 view.
    QWidget* window = context ? context->window() : nullptr;
    auto* dialog = new CloudImagePreviewDialog(std::move(resource), window ? window->size() : QSize(800, 600));
    co_await showModalDialog(dialog, context);
}

} // namespace mofan
