#pragma once
// The cover editor: a hidden player of the video (never shown, only sought),
// the crop box on the chosen frame with the two Kuaishou previews, and a strip
// of ten frames across the video with a marker that picks the moment. The
// strip loads when the player first knows the decoded video's format; the
// marker's resting position (400 ms after its last move) is sought and
// captured; of two captures on their way, only the later resting place's
// frame is shown. Closing (dispose) stops the timers and the player; captures
// still running then end without touching the editor.
#include "core/clock/timer_handle.h"
#include "core/state/request_order.h"

#include <QByteArray>
#include <QList>
#include <QPointer>
#include <QWidget>

class QHBoxLayout;
class QLabel;

namespace mofan {

class Clock;
class CoverCropBox;
class CoverFrameStrip;
class KuaishouDiscoveryPreview;
class KuaishouProfilePreview;
class LoadingSpinner;
class MpvPlayer;

class CoverEditor : public QWidget {
    Q_OBJECT
public:
    static constexpr int kSliderDebounceMs = 400;

    CoverEditor(QString videoPath, Clock& clock, QWidget* parent = nullptr);
    ~CoverEditor() override;

    // The latest crop (a 300 × 400 PNG); empty until the first crop is done.
    QByteArray croppedCover() const { return croppedCover_; }
    void setCroppedCover(QByteArray cover);

    QString videoPath() const { return videoPath_; }
    double duration() const { return duration_; }
    bool isLoading() const { return loading_; }
    QList<QByteArray> frames() const { return frames_; }
    QByteArray selectedFrame() const { return selectedFrame_; }
    QString timeLabel() const { return timeLabel_; }
    double sliderX() const { return sliderX_; }
    // Moves the marker (clamped to the strip) as a drag of it would.
    void setSliderX(double x);
    // What the last resting position was sought to (seconds), once done.
    std::optional<double> lastSeek() const { return lastSeek_; }

    MpvPlayer* player() const { return player_; }
    CoverCropBox* cropBox() const { return cropBox_; }
    CoverFrameStrip* strip() const { return strip_; }
    KuaishouDiscoveryPreview* discoveryPreview() const { return discovery_; }
    KuaishouProfilePreview* profilePreview() const { return profile_; }
    LoadingSpinner* spinner() const { return spinner_; }

    // Stops the debounce timer, the crop box and the player.
    void dispose();
    bool isDisposed() const { return disposed_; }

Q_SIGNALS:
    // The frames, the selected frame or the cover changed.
    void changed();

private:
    void onVideoParams(const QString& pixelFormat);
    void loadStrip();
    void restingSliderCapture();
    void showSelectedFrame();
    void redraw();

    QString videoPath_;
    Clock& clock_;
    MpvPlayer* player_ = nullptr;
    LoadingSpinner* spinner_ = nullptr;
    QHBoxLayout* cropRow_ = nullptr;
    QWidget* cropRowHost_ = nullptr;
    CoverCropBox* cropBox_ = nullptr;
    KuaishouDiscoveryPreview* discovery_ = nullptr;
    KuaishouProfilePreview* profile_ = nullptr;
    CoverFrameStrip* strip_ = nullptr;

    QList<QByteArray> frames_;
    QByteArray selectedFrame_;
    QByteArray croppedCover_;
    QString timeLabel_ = QStringLiteral("00:00");
    double duration_ = 0;
    double sliderX_ = 0;
    bool loading_ = true;
    bool stripStarted_ = false;
    bool disposed_ = false;
    std::optional<double> lastSeek_;
    TimerHandle sliderTimer_;
    // The seeks and captures of the marker's resting places.
    RequestOrder captures_;
};

// The strip of frames under the crop row: ten 40 × 80 thumbnails on black
// behind a 40 % shade that takes presses, the marker at the slider's x (the
// selected frame in a red frame, dragged sideways) and the time under it.
class CoverFrameStrip : public QWidget {
    Q_OBJECT
public:
    static constexpr int kWidth = 400;
    static constexpr int kStripTop = 0;
    static constexpr int kHeight = 100;

    explicit CoverFrameStrip(CoverEditor& editor, QWidget* parent = nullptr);
    void setFrames(const QList<QByteArray>& frames);
    void setSelected(const QByteArray& frame);
    // The marker's box in strip coordinates.
    QRectF markerRect() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    CoverEditor& editor_;
    QList<QImage> thumbs_;
    QImage selected_;
    std::optional<double> dragFrom_;
};

} // namespace mofan
