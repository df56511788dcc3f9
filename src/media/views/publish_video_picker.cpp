/*
 * Ties a video player to a clickable box with a round button in its middle, and reports each
 * loaded video to the owner. A path from the constructor or from the chooser goes through
 * openPickedVideo, which checks it and hands it to the player. The player answers later with
 * videoParamsChanged, and onVideoParams then builds the report from the player's own state.
 * Picker, slot and button share one MpvPlayer, a Qt child of the picker. New frames repaint the
 * slot, while the button follows both the frames and the pause flag.
 */
#include "media/views/publish_video_picker.h"

#include "core/logging/log.h"
#include "core/state/run_detached.h"
#include "kit/dialogs/decision_dialog.h"
#include "kit/icons/material_icon.h"
#include "kit/icons/svg_icon.h"
#include "kit/theme/app_theme.h"
#include "kit/theme/theme_colors_of.h"
#include "media/services/frame_capture.h"
#include "platform/files/file_picker_service.h"
#include "platform/video/mpv_player.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPointer>
#include <QVBoxLayout>

#include <cmath>

namespace mofan {

namespace {
constexpr int kVideoSlotBorder = 1;
// The button's round backing: the icon and a little room around it.
constexpr int kVideoButtonSize = PublishVideoPicker::kPlayIconSize + 12;

// The parent is held through a QPointer, which turns null once the widget is destroyed, so the
// dialog is skipped when its parent is gone.
QCoro::Task<> showMissingVideoAlert(QPointer<QWidget> context)
{
    DecisionDialog::Params alert;
    alert.title = QStringLiteral("Video Error");
    alert.message = QStringLiteral("The selected video does not exist.");
    alert.confirmText = QStringLiteral("OK");
    if (context)
        co_await showDecisionDialog(std::move(alert), context);
}
} // namespace

const QStringList& PublishVideoPicker::videoExtensions()
{
    static const QStringList extensions = {"mp4", "mov", "m4v", "avi", "mkv", "wmv", "flv", "webm"};
    return extensions;
}

PublishVideoPicker::PublishVideoPicker(QString initialPath, VideoChanged onVideoChanged,
                                       std::shared_ptr<FilePickerService> files, QWidget* parent)
    : QWidget(parent), initialPath_(std::move(initialPath)), onVideoChanged_(std::move(onVideoChanged)),
      files_(std::move(files))
{
    MpvPlayer::initialiseOnce();
    player_ = new MpvPlayer(this);
    connect(player_, &MpvPlayer::videoParamsChanged, this, &PublishVideoPicker::onVideoParams);
    connect(qApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
        // Linux desktops report a window losing focus as inactive: the
        // video stops there too, not only when the app is hidden.
        if (state != Qt::ApplicationActive)
            player_->pause();
    });

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    // The tap callback and the coroutine it starts hold the picker only weakly, so neither keeps a
    // raw pointer to a picker that may be destroyed.
    const QPointer<PublishVideoPicker> self(this);
    slot_ = new PublishVideoSlot(
        player_,
        [self] {
            if (self)
                runDetached(self->pickVideo());
        },
        this);
    slot_->setFixedHeight(kHeight);
    slot_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    column->addWidget(slot_);
    column->addStretch(1);

    // Comes last: the signal is connected and the slot exists before the player can report on the
    // first file.
    openPickedVideo(initialPath_);
}

PublishVideoPicker::~PublishVideoPicker() = default;

// Defined here because the header only forward declares PublishVideoSlot.
VideoPlayPauseButton* PublishVideoPicker::playButton() const
{
    return slot_->playButton();
}

// The picker can be destroyed while the chooser is open. What is needed across the wait is
// therefore copied into locals first, and no member is touched after the co_await until self has
// been tested.
QCoro::Task<> PublishVideoPicker::pickVideo()
{
    const QPointer<PublishVideoPicker> self(this);
    // This shared copy keeps the service alive through the wait, even if the picker and its own
    // reference go away.
    const std::shared_ptr<FilePickerService> files = files_;
    if (!files)
        co_return;
    const QStringList extensions = videoExtensions();
    const QStringList picked = co_await files->pickFiles(extensions, false);
    // The order of the tests matters: the picker must still exist before its method is called, and
    // the list must hold an item before first() is read.
    if (!self || picked.isEmpty() || picked.first().isEmpty())
        co_return;
    const QString path = picked.first();
    openPickedVideo(path);
    logDebug(QStringLiteral("Video picked: ") + path);
}

void PublishVideoPicker::openPickedVideo(const QString& path)
{
    if (path.isEmpty())
        return;
    // Only an existing local file reaches the player: it would also fetch
    // an address or read a protocol path.
    if (!isLocalVideoFile(path)) {
        // The alert runs detached, so this call returns at once, and the player keeps its current
        // video because pause and open are not reached.
        runDetached(showMissingVideoAlert(QPointer<QWidget>(this)));
        return;
    }
    // Pausing before opening keeps the new file from starting by itself when the previous one was
    // playing.
    player_->pause();
    player_->open(path);
}

// Runs on each videoParamsChanged, so one file may be reported more than once. The duration is
// rounded down: 12.3456 seconds gives floor(12345.6) / 1000 = 12.345.
void PublishVideoPicker::onVideoParams(const QString& pixelFormat)
{
    // Reports before the picture's format is known say nothing yet.
    if (pixelFormat.isEmpty() || !onVideoChanged_)
        return;
    QVariantMap video;
    video.insert(QStringLiteral("path"), player_->playlistPath());
    const QSize shown = player_->displaySize();
    // A default QSize is -1 by -1 and not valid. In that case both size keys are left out, so the
    // receiver must not count on them.
    if (shown.isValid()) {
        video.insert(QStringLiteral("width"), shown.width());
        video.insert(QStringLiteral("height"), shown.height());
    }
    // Whole milliseconds, in seconds.
    video.insert(QStringLiteral("duration"), std::floor(player_->durationNow() * 1000) / 1000);
    onVideoChanged_(video);
}

PublishVideoSlot::PublishVideoSlot(MpvPlayer* player, std::function<void()> onTap, QWidget* parent)
    : TapArea(std::move(onTap), parent), player_(player)
{
    button_ = new VideoPlayPauseButton(player_, this);
    // qOverload<> picks the update() that takes no arguments among QWidget's overloads.
    connect(player_, &MpvPlayer::frameReady, this, qOverload<>(&QWidget::update));
}

void PublishVideoSlot::resizeEvent(QResizeEvent* event)
{
    TapArea::resizeEvent(event);
    // Integer division rounds down: at a height of 373 the 48 pixel button sits at (373 - 48) / 2
    // = 162.
    button_->move((width() - button_->width()) / 2, (height() - button_->height()) / 2);
}

void PublishVideoSlot::paintEvent(QPaintEvent*)
{
    const FixedColors& fixed = themeOf(this).fixedColors;
    QPainter p(this);
    p.fillRect(rect(), fixed.videoSlotFill);
    // One pixel is kept free on each side for the border, so a slot of 400 by 373 asks the player
    // for a frame of 398 by 371.
    const QRect inside = rect().adjusted(kVideoSlotBorder, kVideoSlotBorder, -kVideoSlotBorder, -kVideoSlotBorder);
    if (player_->hasFrame())
        p.drawImage(inside.topLeft(), player_->renderFrame(inside.size()));
    p.setPen(QPen(fixed.videoSlotBorder, kVideoSlotBorder));
    p.setBrush(Qt::NoBrush);
    // A one pixel pen is centred on its path. Moving the path in by half a pixel makes the line
    // cover exactly the outermost pixels instead of being cut in half at the widget's edge.
    p.drawRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
}

VideoPlayPauseButton::VideoPlayPauseButton(MpvPlayer* player, QWidget* parent)
    : TapArea({}, parent), player_(player)
{
    setFixedSize(kVideoButtonSize, kVideoButtonSize);
    setOnTap([player = QPointer<MpvPlayer>(player_)] {
        if (player)
            player->togglePause();
    });
    const QColor iconColour = themeOf(this).fixedColors.videoControlsText;
    playIcon_ = materialIcon(material::kPlayArrow, PublishVideoPicker::kPlayIconSize, iconColour, this);
    pauseIcon_ = materialIcon(material::kPause, PublishVideoPicker::kPlayIconSize, iconColour, this);
    // Centres the icon in the backing: (48 - 36) / 2 = 6 pixels on each side.
    const int inset = (kVideoButtonSize - PublishVideoPicker::kPlayIconSize) / 2;
    playIcon_->move(inset, inset);
    pauseIcon_->move(inset, inset);
    connect(player_, &MpvPlayer::pausedChanged, this, &VideoPlayPauseButton::follow);
    // The icon also depends on hasFrame, which can change without a change of the pause flag, so
    // the first frame of a running video must update it too.
    connect(player_, &MpvPlayer::frameReady, this, &VideoPlayPauseButton::follow);
    // No signal has arrived yet, so the first icon is chosen here, after both icon widgets have
    // been made.
    follow();
}

void VideoPlayPauseButton::follow()
{
    // An idle player counts as not playing, whatever its pause flag says.
    const bool playing = !player_->isPaused() && player_->hasFrame();
    const int icon = playing ? material::kPause : material::kPlayArrow;
    // frameReady arrives again and again during playback; the widgets are touched only when the
    // icon really changes.
    if (icon == shownIcon_)
        return;
    shownIcon_ = icon;
    pauseIcon_->setVisible(playing);
    playIcon_->setVisible(!playing);
}

// Paints only the round backing; the icons are child widgets, which Qt draws on top of it.
void VideoPlayPauseButton::paintEvent(QPaintEvent*)
{
    const FixedColors& fixed = themeOf(this).fixedColors;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(fixed.videoControlsBackground);
    p.drawEllipse(rect());
}

} // namespace mofan
