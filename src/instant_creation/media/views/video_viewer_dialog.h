#pragma once
// The full-window viewer of a card's Pixabay videos: the shown video's
// medium rendition playing in a 16:9 box on black (a new player only when
// another video is shown); a click beside its controls opens the video's
// page. One button over it, "下载视频", saves the large rendition to a folder.
#include "instant_creation/media/views/media_viewer_dialog.h"

#include "instant_creation/engine/models/pixabay_video.h"

#include <QList>

namespace mofan {

inline const QString kDownloadVideoTooltip = QStringLiteral("下载视频");

class VideoPreviewBox;

class VideoViewerDialog : public MediaViewerDialog {
    Q_OBJECT
public:
    static constexpr int kTilePlayMark = 48;

    struct Params {
        QList<PixabayVideo> items;
        int initial = 0;
        QString title;
        std::function<void(const PixabayVideo&)> onSelected {};
        MediaViewerServices services {};
    };

    explicit VideoViewerDialog(Params params, QWidget* parent = nullptr);

    const PixabayVideo& selectedVideo() const { return items_.at(selectedIndex()); }
    const QList<PixabayVideo>& items() const { return items_; }
    // The player of the large view; null until ready.
    VideoPreviewBox* player() const;

    QCoro::Task<> downloadSelected();

protected:
    QString sourcePageOf(int index) const override;
    MediaPictureOptions tilePictureOf(int index) const override;
    QWidget* buildLarge(int index) override;
    bool keepsLarge(int shown, int next) const override;
    QList<QWidget*> buildButtons() override;

private:
    QList<PixabayVideo> items_;
};

} // namespace mofan
