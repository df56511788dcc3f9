#pragma once
// A video player view: as wide as its window and 9/16 of that high, the video
// fitted inside on black with play/pause, a position slider and the time laid
// over its bottom. Playback pauses when the application goes to the
// background and is not resumed on return; while it plays the screen is kept
// awake where the platform allows.
#include <QWidget>

class QLabel;
class QSlider;
class QToolButton;

namespace mofan {

class MpvPlayer;

class VideoPreviewBox : public QWidget {
    Q_OBJECT
public:
    explicit VideoPreviewBox(const QString& url, QWidget* parent = nullptr);
    ~VideoPreviewBox() override;

    QString url() const { return url_; }
    MpvPlayer* player() const { return player_; }
    QToolButton* playButton() const { return playButton_; }

    QSize sizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override { return width * 9 / 16; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void updateControls();
    void keepScreenAwake(bool awake);

    QString url_;
    MpvPlayer* player_ = nullptr;
    QWidget* controls_ = nullptr;
    QToolButton* playButton_ = nullptr;
    QSlider* slider_ = nullptr;
    QLabel* time_ = nullptr;
    bool sliderHeld_ = false;
};

} // namespace mofan
