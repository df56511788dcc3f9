/*
 * Adapts a list of image references to the shared media card, which does the drawing and calls
 * back for the item count, each picture's address and the opening of a viewer. The constructor
 * hands the card its look and services, stores the items and then starts it. A changed list causes
 * a redraw, and a click leads to a viewer dialog run as a detached task.
 */
#include "instant_creation/media/views/image_picker_card.h"

#include "core/state/run_detached.h"
#include "instant_creation/media/views/image_viewer_dialog.h"
#include "kit/icons/material_icon.h"

namespace mofan {

namespace {

MediaPickerCard::Look imageCardLook(const ImagePickerCard::Params& params)
{
    MediaPickerCard::Look look;
    look.title = params.title;
    look.headerIcon = params.headerIcon ? params.headerIcon : material::kPhotoLibrary;
    look.noticeIcon = params.noticeIcon ? params.noticeIcon : material::kBrokenImage;
    look.noticeText = params.noticeText;
    look.skeletonTileWidth = 142;
    return look;
}

} // namespace

ImagePickerCard::ImagePickerCard(Params params, QWidget* parent)
    : MediaPickerCard(imageCardLook(params), params.isFinished, params.services, parent),
      items_(std::move(params.items)), topic_(std::move(params.topic)), onQuote_(std::move(params.onQuote))
{
    setObjectName(QStringLiteral("imagePickerCard"));
    // Must follow the member initialisers: start() draws at once, and the drawing counts items_
    // through the virtual itemCount().
    start();
}

void ImagePickerCard::setItems(const QList<ImageReference>& items)
{
    if (items == items_)
        return;
    items_ = items;
    refresh();
}

MediaPictureOptions ImagePickerCard::pictureOf(int index) const
{
    return {.url = items_.at(index).url};
}

void ImagePickerCard::openViewer(int index)
{
    QPointer<ImagePickerCard> self(this);
    // The viewer gets its own copy of the list, so a later setItems() leaves the indexes of an
    // open viewer valid.
    auto* viewer = new ImageViewerDialog({.items = items_,
                                          .initial = index,
                                          .title = topic_,
                                          .onSelected = [self](const ImageReference&) {
                                              if (self)
                                                  self->update();
                                          },
                                          .onQuote = onQuote_,
                                          .services = services()});
    dialog_ = viewer;
    runDetached(showMediaViewer(viewer, this));
}

} // namespace mofan
