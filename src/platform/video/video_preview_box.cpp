/*
 * Shows one video with a control strip over its bottom edge, driving an MpvPlayer that it owns as
 * a child object. A new frame from the player schedules a repaint, which asks for the picture at
 * the widget's size; changes of pause, position or duration refresh the controls. User actions go
 * the other way, as calls on the player, and the button's icon follows the state the player
 * reports. The constructor makes the controls and connections before it opens the address.
 */
#include "platform/video/video_preview_box.h"

#include "kit/theme/app_theme.h"
#include "kit/theme/spacing_steps.h"
#include "kit/theme/theme_colors_of.h"
#include "platform/video/mpv_player.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QSlider>
#include <QStyle>
#include <QToolButton>

#ifdef Q_OS_WIN
#include <windows.h>
#endif

namespace mofan {

namespace {
constexpr int kControlsHeight = 32;
constexpr int kControlsPadding = spaceStep::kSm; // left and right
constexpr int kWidthWithoutWindow = 640;

QString clockText(double seconds)
{
    const int s = qMax(0, int(seconds));
    return QStringLiteral("%1:%2").arg(s / 60, 2, 10, QLatin1Char('0')).arg(s % 60, 2, 10, QLatin1Char('0'));
}
} // namespace

VideoPreviewBox::VideoPreviewBox(const QString& url, QWidget* parent) : QWidget(parent), url_(url)
{
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);

    player_ = new MpvPlayer(this);
    connect(player_, &MpvPlayer::frameReady, this, qOverload<>(&QWidget::update));
    connect(player_, &MpvPlayer::pausedChanged, this, [this](bool paused) {
        keepScreenAwake(!paused);
        updateControls();
    });
    connect(player_, &MpvPlayer::positionChanged, this, &VideoPreviewBox::updateControls);
    connect(player_, &MpvPlayer::durationChanged, this, &VideoPreviewBox::updateControls);
    connect(qApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
        if (state == Qt::ApplicationHidden || state == Qt::ApplicationSuspended)
            player_->pause();
    });

    controls_ = new QWidget(this);
    controls_->setAutoFillBackground(true);
    const FixedColors& fixed = themeOf(this).fixedColors;
    QPalette pal = controls_->palette();
    pal.setColor(QPalette::Window, fixed.videoControlsBackground);
    pal.setColor(QPalette::WindowText, fixed.videoControlsText);
    pal.setColor(QPalette::ButtonText, fixed.videoControlsText);
    controls_->setPalette(pal);
    auto* row = new QHBoxLayout(controls_);
    row->setContentsMargins(kControlsPadding, 0, kControlsPadding, 0);
    playButton_ = new QToolButton;
    playButton_->setAutoRaise(true);
    connect(playButton_, &QToolButton::clicked, player_, &MpvPlayer::togglePause);
    slider_ = new QSlider(Qt::Horizontal);
    slider_->setRange(0, 0);
    connect(slider_, &QSlider::sliderPressed, this, [this] { sliderHeld_ = true; });
    // The slider counts milliseconds and the player seconds, so a release at 12500 seeks to 12.5.
    // Dragging alone does not seek.
    connect(slider_, &QSlider::sliderReleased, this, [this] {
        sliderHeld_ = false;
        player_->seek(slider_->value() / 1000.0);
    });
    time_ = new QLabel;
    row->addWidget(playButton_);
    row->addWidget(slider_, 1);
    row->addWidget(time_);
    updateControls();

    player_->open(url_);
}

VideoPreviewBox::~VideoPreviewBox()
{
    keepScreenAwake(false);
}

QSize VideoPreviewBox::sizeHint() const
{
    // A widget that is itself the window gets 640 by 360 instead of asking for its own width.
    const int width = window() && window() != this ? window()->width() : kWidthWithoutWindow;
    return QSize(width, heightForWidth(width));
}

void VideoPreviewBox::updateControls()
{
    playButton_->setIcon(style()->standardIcon(player_->isPaused() ? QStyle::SP_MediaPlay : QStyle::SP_MediaPause));
    // While the user holds the handle, playback reports must not pull it away; the time text still
    // follows them.
    if (!sliderHeld_) {
        slider_->setRange(0, int(player_->duration() * 1000));
        slider_->setValue(int(player_->position() * 1000));
    }
    time_->setText(clockText(player_->position()) + QStringLiteral(" / ") + clockText(player_->duration()));
}

void VideoPreviewBox::keepScreenAwake(bool awake)
{
#ifdef Q_OS_WIN
    // ES_CONTINUOUS makes the setting last until the next call, and given alone it withdraws the
    // display request.
    SetThreadExecutionState(awake ? (ES_CONTINUOUS | ES_DISPLAY_REQUIRED) : ES_CONTINUOUS);
#else
    Q_UNUSED(awake);
#endif
}

void VideoPreviewBox::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), themeOf(this).fixedColors.videoBackdrop);
    if (player_->hasFrame())
        p.drawImage(QPoint(0, 0), player_->renderFrame(size()));
}

void VideoPreviewBox::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The strip is in no layout, so it is placed by hand at each resize.
    controls_->setGeometry(0, height() - kControlsHeight, width(), kControlsHeight);
}

} // namespace mofan
