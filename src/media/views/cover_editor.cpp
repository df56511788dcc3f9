/*
 * Lets the user pick a moment of a video and crop its frame into a cover. Once the player reports
 * a video format, the strip frames are captured and the first one is selected; later the resting
 * marker seeks and captures another. Each selected frame goes through showSelectedFrame to the
 * crop box, whose cuts come back through setCroppedCover to the previews. The strip widget keeps
 * no marker position itself but reads it from the editor and sends presses and drags back. All
 * asynchronous results are dropped once the editor is disposed.
 */
#include "media/views/cover_editor.h"

#include "core/clock/clock.h"
#include "kit/feedback/loading_spinner.h"
#include "kit/theme/app_theme.h"
#include "kit/theme/app_theme_colors.h"
#include "kit/theme/spacing_steps.h"
#include "kit/theme/theme_colors_of.h"
#include "media/services/cover_strip.h"
#include "media/services/frame_capture.h"
#include "media/views/cover_crop_box.h"
#include "media/views/kuaishou_previews.h"
#include "platform/video/mpv_player.h"

#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QUrl>
#include <QVBoxLayout>

#include <qcoro/qcorotask.h>

#include <algorithm>
#include <cmath>

namespace mofan {

namespace {
constexpr int kCoverEditorStripGap = 10;
constexpr int kCoverEditorRowGap = spaceStep::kLg;
constexpr int kCoverEditorSpinnerSize = 32;
constexpr double kCoverPreviewHeight = 400;
constexpr int kCoverStripShadeAlpha = 102; // of 255, over the frames not chosen

// The strip, then the selected frame; each step drops its result when the
// editor went (closed) meanwhile.
QCoro::Task<> loadCoverStrip(QPointer<CoverEditor> editor, QString path, QList<int> offsets,
                             std::function<void(QList<QByteArray>)> apply)
{
    const Result<QList<QByteArray>> frames = co_await captureFrames(path, offsets);
    // The callback uses its editor pointer unchecked, so this test must stay between the await and
    // the call.
    if (!editor || editor->isDisposed() || frames.isLeft())
        co_return;
    apply(frames.value());
}

// Seeks the player to the whole second, then captures at the exact time: for 3.7 it seeks to 3 and
// captures at 3.7. A seek that does not succeed is not reported through sought, but the capture
// still follows.
QCoro::Task<> seekAndCapture(QPointer<CoverEditor> editor, QPointer<MpvPlayer> player, QString path, double seconds,
                             std::function<void(double)> sought, std::function<void(QByteArray)> apply)
{
    if (player) {
        const double whole = std::trunc(seconds);
        const bool done = co_await player->seekAndWait(whole);
        // The editor may have gone during the seek, and both callbacks would then use a null
        // pointer.
        if (!editor || editor->isDisposed())
            co_return;
        if (done)
            sought(whole);
    }
    const Result<QByteArray> frame = co_await captureSingleFrame(path, seconds);
    if (!editor || editor->isDisposed() || frame.isLeft())
        co_return;
    apply(frame.value());
}

// Scales the image until it covers the box, then cuts the middle out. A 1920 × 1080 frame for a 40
// × 80 box becomes 142 × 80 and is copied from x = 51. A null image stays null.
QImage coverFill(const QImage& image, const QSize& box)
{
    if (image.isNull())
        return {};
    const QImage scaled = image.scaled(box, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
    return scaled.copy((scaled.width() - box.width()) / 2, (scaled.height() - box.height()) / 2, box.width(),
                       box.height());
}

} // namespace

CoverEditor::CoverEditor(QString videoPath, Clock& clock, QWidget* parent)
    : QWidget(parent), videoPath_(std::move(videoPath)), clock_(clock)
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->setAlignment(Qt::AlignCenter);

    spinner_ = new LoadingSpinner(kCoverEditorSpinnerSize, themeColorsOf(this).primary, 3, this);
    column->addWidget(spinner_, 0, Qt::AlignCenter);

    cropRowHost_ = new QWidget(this);
    cropRow_ = new QHBoxLayout(cropRowHost_);
    cropRow_->setContentsMargins(0, 0, 0, 0);
    cropRow_->setSpacing(kCoverEditorRowGap);
    cropRowHost_->hide();
    column->addWidget(cropRowHost_, 0, Qt::AlignCenter);
    column->addSpacing(kCoverEditorStripGap);

    // The strip holds a reference to this editor and is also its child, so it cannot outlive it.
    strip_ = new CoverFrameStrip(*this, this);
    strip_->hide();
    column->addWidget(strip_, 0, Qt::AlignCenter);

    // The player is never shown: it only learns the video's length and is sought.
    player_ = new MpvPlayer(this);
    // Connected before the file is opened, so that the first report of the format cannot be
    // missed.
    connect(player_, &MpvPlayer::videoParamsChanged, this, &CoverEditor::onVideoParams);
    // Only a local file is opened: the player would fetch what another address names.
    if (isLocalVideoFile(videoPath_)) {
        player_->pause();
        player_->open(videoPath_);
    }
}

CoverEditor::~CoverEditor()
{
    dispose();
}

// Runs when the dialog closes and again from the destructor; the flag makes the second call do
// nothing. It is set first, so whatever the following steps trigger already finds the editor
// disposed.
void CoverEditor::dispose()
{
    if (disposed_)
        return;
    disposed_ = true;
    sliderTimer_.cancel();
    if (cropBox_)
        cropBox_->dispose();
    if (player_) {
        // Disconnected before the delete, so no signal sent while the player is destroyed reaches
        // the editor.
        disconnect(player_, nullptr, this, nullptr);
        delete player_;
        player_ = nullptr;
    }
}

void CoverEditor::onVideoParams(const QString& pixelFormat)
{
    // The disposed test also protects loadStrip, which uses player_ unchecked although dispose
    // sets it to null.
    if (pixelFormat.isEmpty() || disposed_)
        return;
    loadStrip();
}

void CoverEditor::loadStrip()
{
    // Cut down to whole milliseconds: 12.34567 s becomes 12.345.
    duration_ = std::trunc(player_->duration() * 1000) / 1000;
    const QList<int> offsets = coverStripOffsets(duration_);
    QPointer<CoverEditor> self(this);
    const std::function<void(QList<QByteArray>)> apply = [self](QList<QByteArray> frames) {
        self->frames_ = frames;
        // value(0) gives an empty array for an empty list, where at(0) would fail.
        self->selectedFrame_ = frames.value(0);
        // Cleared before redraw, which reads it to decide whether the spinner shows.
        self->loading_ = false;
        self->strip_->setFrames(frames);
        self->showSelectedFrame();
        self->redraw();
    };
    // The returned task is dropped on purpose: a QCoro task starts at once and runs on without its
    // handle.
    loadCoverStrip(self, videoPath_, offsets, apply);
}

void CoverEditor::setSliderX(double x)
{
    if (disposed_)
        return;
    // The marker and its label follow at once, while the frame waits for the timer. The label
    // drops fractions, so 65.9 s is labelled as 65.
    sliderX_ = std::clamp(x, 0.0, kCoverSliderRange);
    timeLabel_ = coverTimeLabel(int(std::trunc(coverSliderSeconds(duration_, sliderX_))));
    strip_->update();
    // Each move starts the wait afresh: moves at 0, 100 and 300 ms lead to one capture, at 700 ms.
    sliderTimer_.cancel();
    QPointer<CoverEditor> self(this);
    sliderTimer_ = clock_.singleShot(kSliderDebounceMs, [self] {
        if (self)
            self->restingSliderCapture();
    });
}

void CoverEditor::restingSliderCapture()
{
    if (disposed_)
        return;
    const double seconds = coverSliderSeconds(duration_, sliderX_);
    QPointer<CoverEditor> self(this);
    // A later resting place owns the frame shown.
    const RequestOrder::Ticket ticket = captures_.take();
    const std::function<void(double)> sought = [self, ticket](double at) {
        if (self->captures_.isLatest(ticket))
            self->lastSeek_ = at;
    };
    const std::function<void(QByteArray)> apply = [self, ticket](QByteArray frame) {
        if (!self->captures_.isLatest(ticket))
            return;
        self->selectedFrame_ = frame;
        self->showSelectedFrame();
        self->redraw();
    };
    seekAndCapture(self, QPointer<MpvPlayer>(player_), videoPath_, seconds, sought, apply);
}

void CoverEditor::showSelectedFrame()
{
    strip_->setSelected(selectedFrame_);
    // An empty first frame must not make the crop box, because the box fixes its layout from the
    // first picture it gets.
    if (selectedFrame_.isEmpty() && !cropBox_)
        return;
    if (cropBox_) {
        cropBox_->setFrame(selectedFrame_);
        return;
    }
    QPointer<CoverEditor> self(this);
    // Made with the first frame: its geometry serves every later one.
    cropBox_ = new CoverCropBox(selectedFrame_, clock_, [self](QByteArray cover) {
        if (self)
            self->setCroppedCover(std::move(cover));
    }, cropRowHost_);
    discovery_ = new KuaishouDiscoveryPreview(croppedCover_, kCoverPreviewHeight, cropRowHost_);
    profile_ = new KuaishouProfilePreview(croppedCover_, kCoverPreviewHeight, cropRowHost_);
    cropRow_->addWidget(cropBox_, 0, Qt::AlignCenter);
    cropRow_->addWidget(discovery_, 0, Qt::AlignTop);
    cropRow_->addWidget(profile_, 0, Qt::AlignTop);
    discovery_->setVisible(!croppedCover_.isEmpty());
    profile_->setVisible(!croppedCover_.isEmpty());
    cropRowHost_->show();
}

void CoverEditor::setCroppedCover(QByteArray cover)
{
    if (disposed_)
        return;
    croppedCover_ = std::move(cover);
    // The two previews are made together, so testing one covers both; they are still missing
    // during the very first cut.
    if (discovery_) {
        discovery_->setCover(croppedCover_);
        profile_->setCover(croppedCover_);
        discovery_->setVisible(!croppedCover_.isEmpty());
        profile_->setVisible(!croppedCover_.isEmpty());
    }
    Q_EMIT changed();
}

void CoverEditor::redraw()
{
    spinner_->setVisible(loading_);
    strip_->setVisible(!frames_.isEmpty());
    update();
    Q_EMIT changed();
}

CoverFrameStrip::CoverFrameStrip(CoverEditor& editor, QWidget* parent) : QWidget(parent), editor_(editor)
{
    setFixedSize(kWidth, kHeight);
}

void CoverFrameStrip::setFrames(const QList<QByteArray>& frames)
{
    // Frames are decoded and scaled here once, so that painting only draws finished thumbnails.
    thumbs_.clear();
    const QSize thumb{int(kCoverStripThumbWidth), int(kCoverStripThumbHeight)};
    for (const QByteArray& bytes : frames)
        thumbs_.append(coverFill(QImage::fromData(bytes), thumb));
    update();
}

void CoverFrameStrip::setSelected(const QByteArray& frame)
{
    // An empty or unreadable frame gives a null image, which hides the marker and keeps it from
    // being dragged.
    selected_ = coverFill(QImage::fromData(frame), QSize(int(kCoverStripThumbWidth), int(kCoverStripThumbHeight)));
    update();
}

QRectF CoverFrameStrip::markerRect() const
{
    return QRectF(editor_.sliderX(), kStripTop, kCoverStripThumbWidth, kCoverStripThumbHeight);
}

void CoverFrameStrip::paintEvent(QPaintEvent*)
{
    // The marker and time label keep their colours on the black strip in both modes.
    const AppTheme& theme = themeOf(this);
    QPainter painter(this);
    const QRectF strip(0, kStripTop, kWidth, kCoverStripThumbHeight);
    painter.fillRect(strip, theme.fixedColors.videoBackdrop);
    for (int i = 0; i < thumbs_.size(); ++i)
        painter.drawImage(QPointF(i * kCoverStripThumbWidth, kStripTop), thumbs_.at(i));
    QColor shade = theme.fixedColors.shade;
    shade.setAlpha(kCoverStripShadeAlpha);
    // The shade goes over the thumbnails but under the marker, so the chosen frame keeps its full
    // brightness.
    painter.fillRect(strip, shade);
    if (!selected_.isNull()) {
        const QRectF marker = markerRect();
        painter.drawImage(marker.topLeft(), selected_);
        painter.setPen(QPen(theme.status.danger, 1));
        painter.setBrush(Qt::NoBrush);
        // Half a pixel of inset keeps the 1 pixel line inside the marker: at x = 0 it runs from
        // 0.5 to 39.5.
        painter.drawRect(marker.adjusted(0.5, 0.5, -0.5, -0.5));
        painter.setPen(theme.fixedColors.coverStripTime);
        painter.drawText(QRectF(marker.left(), marker.bottom(), kCoverStripThumbWidth, kHeight - marker.bottom()),
                         Qt::AlignCenter, editor_.timeLabel());
    }
}

void CoverFrameStrip::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    const QPointF at = event->position();
    // A press on the marker starts a drag without moving it. A press elsewhere on the frames makes
    // it jump and starts no drag; the row with the time ignores presses.
    if (!selected_.isNull() && markerRect().contains(at)) {
        dragFrom_ = at.x();
        return;
    }
    if (at.y() < kStripTop + kCoverStripThumbHeight)
        editor_.setSliderX(coverSliderXForPress(at.x(), kWidth));
}

void CoverFrameStrip::mouseMoveEvent(QMouseEvent* event)
{
    if (!dragFrom_)
        return;
    const double x = event->position().x();
    const double movement = x - *dragFrom_;
    // Follows the pointer even where the editor clamps the marker: after going 20 past the left
    // end, moving 5 back puts the marker at 5.
    dragFrom_ = x;
    editor_.setSliderX(editor_.sliderX() + movement);
}

void CoverFrameStrip::mouseReleaseEvent(QMouseEvent*)
{
    dragFrom_.reset();
}

} // namespace mofan
