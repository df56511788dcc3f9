/*
 * Supplies the video side of the shared viewer: a stage that keeps a player at 16:9, thumbnails
 * under play marks as tiles, and a download button. The base class drives it through the
 * overrides, which look their item up by index in items_.
 */
#include "instant_creation/media/views/video_viewer_dialog.h"

#include "core/state/run_detached.h"
#include "kit/hover/tap_area.h"
#include "kit/theme/app_theme.h"
#include "kit/theme/theme_colors_of.h"
#include "media/services/media_downloads.h"
#include "media/views/media_download_host.h"
#include "media/views/source_link_chip.h"
#include "platform/video/video_preview_box.h"

#include <QPainter>
#include <QPointer>

#include <algorithm>

namespace mofan {

namespace {

// The large view: the player fitted 16:9 and centred on black; a click that
// its controls do not take opens the page.
class VideoViewerStage : public TapArea {
public:
    VideoViewerStage(VideoPreviewBox* player, std::function<void()> onTap) : TapArea(std::move(onTap)), player_(player)
    {
        setObjectName(QStringLiteral("videoViewerStage"));
        // The stage becomes the player's parent, so replacing the large view also destroys the
        // player in it.
        player_->setParent(this);
    }
    VideoPreviewBox* player() const { return player_; }

protected:
    void resizeEvent(QResizeEvent* event) override
    {
        TapArea::resizeEvent(event);
        // The width is the smaller of the stage's own and what its height allows. A stage of 1000
        // by 450 gives min(1000, 800), a player of 800 by 450 at x 100; one of 800 by 600 gives
        // 800 by 450 at y 75.
        const int width = std::min(this->width(), this->height() * 16 / 9);
        const int height = width * 9 / 16;
        player_->setGeometry((this->width() - width) / 2, (this->height() - height) / 2, width, height);
    }
    void paintEvent(QPaintEvent*) override
    {
        QPainter(this).fillRect(rect(), themeOf(this).fixedColors.videoBackdrop);
    }

private:
    VideoPreviewBox* player_;
};

} // namespace

// The callback holds its own copy of the items, because the base is constructed before items_.
// That copy is taken before the member initialiser moves the list out of `params`.
VideoViewerDialog::VideoViewerDialog(Params params, QWidget* parent)
    : MediaViewerDialog(params.title, int(params.items.size()), params.initial, params.services,
                        [items = params.items, onSelected = params.onSelected](int index) {
                            if (onSelected)
                                onSelected(items.at(index));
                        },
                        parent),
      items_(std::move(params.items))
{
    setObjectName(QStringLiteral("videoViewerDialog"));
    start();
}

VideoPreviewBox* VideoViewerDialog::player() const
{
    // VideoViewerStage has no Q_OBJECT, so qobject_cast cannot be used. A null large view gives
    // null here too.
    auto* stage = dynamic_cast<VideoViewerStage*>(largeView());
    return stage ? stage->player() : nullptr;
}

QString VideoViewerDialog::sourcePageOf(int index) const
{
    return items_.at(index).pageUrl;
}

MediaPictureOptions VideoViewerDialog::tilePictureOf(int index) const
{
    const QString thumbnail = items_.at(index).thumbnailUrl;
    return {.url = thumbnail, .headers = videoThumbnailHeaders(thumbnail), .playMarkSize = kTilePlayMark};
}

QWidget* VideoViewerDialog::buildLarge(int index)
{
    const QString page = items_.at(index).pageUrl;
    return new VideoViewerStage(new VideoPreviewBox(items_.at(index).mediumUrl), [page] { openSourcePage(page); });
}

// A negative `shown` is refused before at(), which needs a valid index.
bool VideoViewerDialog::keepsLarge(int shown, int next) const
{
    // The player is keyed by the address it plays.
    return shown >= 0 && items_.at(shown).mediumUrl == items_.at(next).mediumUrl;
}

QList<QWidget*> VideoViewerDialog::buildButtons()
{
    QPointer<VideoViewerDialog> self(this);
    return {actionButton(QStringLiteral("assets/icons/24x/ai_download.svg"), kDownloadVideoTooltip, [self] {
        if (self)
            runDetached(self->downloadSelected());
    })};
}

QCoro::Task<> VideoViewerDialog::downloadSelected()
{
    // The host and the address are settled before the await, so selecting another video during the
    // download does not change what is saved.
    MediaDownloadHost host = mediaDownloadHostFor(this, services().folders);
    // The large rendition, not the medium one the viewer plays.
    const QString address = selectedVideo().largeUrl;
    co_await downloadVideoToFolder(std::move(host), address);
}

} // namespace mofan
