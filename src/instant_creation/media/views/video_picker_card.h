#pragma once
// The card of Pixabay videos beside a created article: each video by its
// thumbnail (asked for with the Referer its host expects) under a play mark,
// the first large, up to three more as tiles and "查看更多" for the rest; a
// click opens the video viewer on that video.
#include "instant_creation/media/views/media_picker_card.h"

#include "instant_creation/engine/models/pixabay_video.h"

#include <QList>
#include <QPointer>

namespace mofan {

class VideoViewerDialog;

inline const QString kPixabayVideosTitle = QStringLiteral("视频来自于 pixabay (免费正版视频)");
inline const QString kPixabayVideosNotice = QStringLiteral("没有找到视频");

class VideoPickerCard : public MediaPickerCard {
    Q_OBJECT
public:
    static constexpr int kLargePlayMark = 64;
    static constexpr int kTilePlayMark = 36;

    struct Params {
        QList<PixabayVideo> items;
        // Whether the creation has finished; read each time the card draws.
        std::function<bool()> isFinished {};
        // The viewer's title.
        QString topic;
        // A material icon code point; 0: the broken picture.
        int noticeIcon = 0;
        MediaViewerServices services {};
    };

    explicit VideoPickerCard(Params params, QWidget* parent = nullptr);

    const QList<PixabayVideo>& items() const { return items_; }
    // Another list (other items) takes the place of the card's own and draws
    // the card again; the same items change nothing.
    void setItems(const QList<PixabayVideo>& items);
    // The viewer opened last, while it is open.
    VideoViewerDialog* openDialog() const { return dialog_; }

protected:
    int itemCount() const override { return int(items_.size()); }
    MediaPictureOptions pictureOf(int index) const override;
    void openViewer(int index) override;

private:
    QList<PixabayVideo> items_;
    QString topic_;
    QPointer<VideoViewerDialog> dialog_;
};

} // namespace mofan
