/*
 * Fills the generic media viewer with images: the base class works with indexes, and the overrides
 * answer for the source page, the tile, the large picture and the buttons from the dialog's own
 * list. Each button starts a detached coroutine that takes the image selected at that moment and
 * passes it to the sync, download or quote operation.
 */
#include "instant_creation/media/views/image_viewer_dialog.h"

#include "core/state/run_detached.h"
#include "kit/images/network_picture.h"
#include "media/services/media_downloads.h"
#include "media/views/media_download_host.h"
#include "media/views/source_link_chip.h"

#include <QPointer>

namespace mofan {

// The selection callback captures its own copy of the items, as the base is constructed before
// items_ exists and params.items is moved into items_ only afterwards.
ImageViewerDialog::ImageViewerDialog(Params params, QWidget* parent)
    : MediaViewerDialog(params.title, int(params.items.size()), params.initial, params.services,
                        [items = params.items, onSelected = params.onSelected](int index) {
                            if (onSelected)
                                onSelected(items.at(index));
                        },
                        parent),
      items_(std::move(params.items)), onQuote_(std::move(params.onQuote))
{
    setObjectName(QStringLiteral("imageViewerDialog"));
    start();
}

QString ImageViewerDialog::sourcePageOf(int index) const
{
    return items_.at(index).website;
}

MediaPictureOptions ImageViewerDialog::tilePictureOf(int index) const
{
    return {.url = items_.at(index).url};
}

QWidget* ImageViewerDialog::buildLarge(int index)
{
    NetworkPicture::Params params;
    params.load = mediaPictureLoader(cacheManager(), items_.at(index).url);
    params.zoomable = true;
    params.spinnerSize = 40;
    // Copied into the click handler, so that a click needs neither the dialog nor its list.
    const QString page = items_.at(index).website;
    params.onClick = [page] { openSourcePage(page); };
    return new NetworkPicture(std::move(params));
}

QList<QWidget*> ImageViewerDialog::buildButtons()
{
    // Guards the three handlers: a click delivered after the dialog is gone does nothing.
    QPointer<ImageViewerDialog> self(this);
    return {actionButton(QStringLiteral("assets/icons/24x/donwload_cloud.svg"), kSyncImageTooltip,
                         [self] {
                             if (self)
                                 runDetached(self->syncSelected());
                         }),
            actionButton(QStringLiteral("assets/icons/24x/ai_download.svg"), kDownloadImageTooltip,
                         [self] {
                             if (self)
                                 runDetached(self->downloadSelected());
                         }),
            actionButton(QStringLiteral("assets/icons/16x/relation.svg"), kQuoteImageTooltip, [self] {
                if (self)
                    runDetached(self->quoteSelected());
            })};
}

QCoro::Task<> ImageViewerDialog::syncSelected()
{
    // A copy, not the reference that selectedImage() returns: the selection may move on, or the
    // dialog may go, while the operation is awaited.
    const ImageReference image = selectedImage();
    const std::shared_ptr<ImageCacheService> images = services().images;
    co_await syncImageToCloudSpace(this, images, image);
}

QCoro::Task<> ImageViewerDialog::downloadSelected()
{
    const ImageReference image = selectedImage();
    MediaDownloadHost host = mediaDownloadHostFor(this, services().folders);
    const QString address = image.url;
    co_await downloadImageToFolder(std::move(host), address);
}

QCoro::Task<> ImageViewerDialog::quoteSelected()
{
    const ImageReference image = selectedImage();
    // Copied for the same reason as the image: the operation in progress does not depend on the
    // dialog's member.
    const ImageQuote quote = onQuote_;
    co_await quoteImageIntoText(this, quote, image);
}

} // namespace mofan
