/*
 * Draws one cloud file, either as its picture or as an icon on a field. The constructor chooses:
 * an image gets a spinner and starts load, other files get their kind's icon at once. When load
 * ends it swaps the spinner for the picture or the broken icon, repaints and emits settled. Icon
 * and spinner are child widgets kept in the middle by placeChildren; the picture is painted by the
 * widget itself.
 */
#include "files/views/resource_picture.h"

#include "core/state/run_detached.h"
#include "files/views/file_kind_icon.h"
#include "kit/feedback/loading_spinner.h"
#include "kit/icons/svg_icon.h"
#include "kit/images/network_image.h"
#include "kit/theme/app_theme.h"
#include "kit/theme/theme_colors_of.h"

#include <QPainter>
#include <QPointer>

namespace mofan {

namespace {

constexpr int kResourcePictureSpinnerSize = 24;
constexpr int kBrokenIconSize = 40;
constexpr int kCornerRadius = 8;

} // namespace

ResourcePicture::ResourcePicture(UserResource resource, int iconSize, QWidget* parent)
    : QWidget(parent), resource_(std::move(resource))
{
    if (isImageResource(resource_)) {
        spinner_ = new LoadingSpinner(kResourcePictureSpinnerSize, themeColorsOf(this).primary, 2, this);
        runDetached(load());
    } else {
        icon_ = fileKindIcon(resource_->fileType, iconSize, this);
    }
}

QCoro::Task<> ResourcePicture::load()
{
    QPointer<ResourcePicture> self(this);
    const QImage image = co_await loadNetworkImage(resource_->ossKey);
    // The widget can be deleted during the wait, so no member may be touched before this check.
    if (!self)
        co_return;
    delete spinner_;
    // placeChildren below goes through this pointer, so it must not keep the deleted spinner.
    spinner_ = nullptr;
    image_ = image;
    if (image.isNull()) {
        failed_ = true;
        icon_ = new SvgIcon(QStringLiteral("assets/icons/24x/broken_image.svg"), QSize(kBrokenIconSize, kBrokenIconSize),
                            themeColorsOf(this).hint, this);
        icon_->show();
    }
    placeChildren();
    update();
    Q_EMIT settled();
}

void ResourcePicture::placeChildren()
{
    for (QWidget* child : {static_cast<QWidget*>(icon_), static_cast<QWidget*>(spinner_)})
        if (child)
            child->move(rect().center() - QPoint(child->width() / 2, child->height() / 2));
}

void ResourcePicture::resizeEvent(QResizeEvent*)
{
    placeChildren();
}

void ResourcePicture::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // Null while loading, after a failure and for files that are no images; the field is then the
    // ground under the child icon or spinner.
    if (image_.isNull()) {
        p.setPen(Qt::NoPen);
        p.setBrush(themeColorsOf(this).hoverBG3);
        p.drawRoundedRect(rect(), kCornerRadius, kCornerRadius);
        return;
    }
    // Small pictures are enlarged too. One of 4000×3000 in a widget of 200×180 becomes 200×150.
    const QSize fitted = image_.size().scaled(size(), Qt::KeepAspectRatio);
    // QRect::center names a whole pixel, and the added half leads to that pixel's middle: at a
    // width of 201 it is 100, and the picture is centred on 100.5.
    const QRectF target(QPointF(rect().center()) - QPointF(fitted.width() / 2.0, fitted.height() / 2.0) + QPointF(0.5, 0.5),
                        QSizeF(fitted));
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.drawImage(target, image_);
}

} // namespace mofan
