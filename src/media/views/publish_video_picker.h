#pragma once
// The publish dialog's video slot: a box 373 high that plays the chosen video
// (fitted on black, paused until the user presses play) with one centred
// play/pause button, and opens the file chooser for another video when
// clicked anywhere else. Whenever the player has loaded a video it reports
// {"path", "width", "height", "duration"} to the dialog: the path opened, the
// picture's size as shown (rotation applied) and the length in seconds to
// the millisecond. A file the player cannot decode reports nothing.
//
// The dialog makes a new picker for a new initial path; the player lives as
// long as the picker. Playback pauses when the application goes to the
// background and does not resume by itself.
#include "kit/hover/tap_area.h"

#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>

namespace mofan {

class FilePickerService;
class MpvPlayer;
class PublishVideoSlot;
class VideoPlayPauseButton;

class PublishVideoPicker : public QWidget {
    Q_OBJECT
public:
    static constexpr int kHeight = 373;
    static constexpr int kPlayIconSize = 36;

    using VideoChanged = std::function<void(const QVariantMap& video)>;

    PublishVideoPicker(QString initialPath, VideoChanged onVideoChanged, std::shared_ptr<FilePickerService> files,
                       QWidget* parent = nullptr);
    ~PublishVideoPicker() override;

    // The extensions the chooser offers.
    static const QStringList& videoExtensions();

    QString initialPath() const { return initialPath_; }
    MpvPlayer* player() const { return player_; }
    PublishVideoSlot* videoSlot() const { return slot_; }
    VideoPlayPauseButton* playButton() const;

    // Asks for one video file and opens it; a cancelled chooser does nothing.
    QCoro::Task<> pickVideo();
    // Opens the file in the player (paused); an empty path does nothing, a
    // path naming no file shows the "Video Error" alert and keeps the player
    // as it was.
    void openPickedVideo(const QString& path);

private:
    void onVideoParams(const QString& pixelFormat);

    QString initialPath_;
    VideoChanged onVideoChanged_;
    std::shared_ptr<FilePickerService> files_;
    MpvPlayer* player_ = nullptr;
    PublishVideoSlot* slot_ = nullptr;
};

// The box: the slot's fill and frame, the video fitted inside on black, and
// the play/pause button in its centre. A tap beside the button picks a video.
class PublishVideoSlot : public TapArea {
    Q_OBJECT
public:
    PublishVideoSlot(MpvPlayer* player, std::function<void()> onTap, QWidget* parent = nullptr);
    VideoPlayPauseButton* playButton() const { return button_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    MpvPlayer* player_;
    VideoPlayPauseButton* button_ = nullptr;
};

// The round button over the video: pause while playing, play otherwise; a
// tap plays or pauses.
class VideoPlayPauseButton : public TapArea {
    Q_OBJECT
public:
    explicit VideoPlayPauseButton(MpvPlayer* player, QWidget* parent = nullptr);
    // The icon shown now: material::kPause or material::kPlayArrow.
    int iconCodePoint() const { return shownIcon_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void follow();

    MpvPlayer* player_;
    QWidget* playIcon_ = nullptr;
    QWidget* pauseIcon_ = nullptr;
    int shownIcon_ = 0;
};

} // namespace mofan
