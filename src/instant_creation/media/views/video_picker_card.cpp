/*
 * Fills the shared picker card with videos: it sets the card's look, gives a thumbnail for an
 * index and opens the viewer on the clicked video. The viewer gets its own copy of the list, so a
 * later setItems() redraws the card and leaves an open viewer as it is.
 */
#include "instant_creation/media/views/video_picker_card.h"

#include "core/state/run_detached.h"
#include "instant_creation/media/views/video_viewer_dialog.h"
#include "kit/icons/material_icon.h"

namespace mofan {

namespace {

MediaPickerCard::Look videoCardLook(const VideoPickerCard::Params& params)
{
    MediaPickerCard::Look look;
    look.title = kPixabayVideosTitle;
    look.headerIcon = material::kVideoLibrary;
    look.noticeIcon = params.noticeIcon ? params.noticeIcon : material::kBrokenImage;
    look.noticeText = kPixabayVideosNotice;
    look.skeletonTileWidth = 150;
    look.largeMarkSize = VideoPickerCard::kLargePlayMark;
    look.tileMarkSize = VideoPickerCard::kTilePlayMark;
    return look;
}

} // namespace

// The base is initialised first and reads `params` before the members move the items and the topic
// out of it.
VideoPickerCard::VideoPickerCard(Params params, QWidget* parent)
    : MediaPickerCard(videoCardLook(params), params.isFinished, params.services, parent),
      items_(std::move(params.items)), topic_(std::move(params.topic))
{
    setObjectName(QStringLiteral("videoPickerCard"));
    // Comes after the members are set, because the overrides read items_.
    start();
}

void VideoPickerCard::setItems(const QList<PixabayVideo>& items)
{
    if (items == items_)
        return;
    items_ = items;
    refresh();
}

MediaPictureOptions VideoPickerCard::pictureOf(int index) const
{
    const QString thumbnail = items_.at(index).thumbnailUrl;
    return {.url = thumbnail, .headers = videoThumbnailHeaders(thumbnail)};
}

void VideoPickerCard::openViewer(int index)
{
    // The viewer keeps this callback, so it checks that the card still exists before redrawing it.
    QPointer<VideoPickerCard> self(this);
    auto* viewer = new VideoViewerDialog({.items = items_,
                                          .initial = index,
                                          .title = topic_,
                                          .onSelected = [self](const PixabayVideo&) {
                                              if (self)
                                                  self->update();
                                          },
                                          .services = services()});
    // A guarded pointer: it turns null by itself when the viewer is destroyed, so openDialog()
    // needs no reset on closing.
    dialog_ = viewer;
    runDetached(showMediaViewer(viewer, this));
}

} // namespace mofan
