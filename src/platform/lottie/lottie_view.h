#pragma once
// Plays a Lottie animation (the JSON format of the vector-animation player)
// fitted inside its box, keeping its proportions. Frames come from a clock
// timer at the animation's own rate, so tests move it with a FakeClock.
//
// An animation that cannot be played (no file, not a Lottie file, a text that
// names no shipped asset) shows a neutral placeholder figure in its place, or
// nothing where the placeholder is turned off (decorations).
//
// It plays over and over or once to its last frame; a lower frame rate draws
// it in coarser steps without changing its speed.
#include "core/clock/timer_handle.h"

#include <QImage>
#include <QString>
#include <QWidget>

#include <memory>

namespace mofan {

class LottieAnimation;

class LottieView : public QWidget {
    Q_OBJECT
public:
    explicit LottieView(QWidget* parent = nullptr);
    ~LottieView() override;

    // The shipped animation that a stored text names ("assets/images/lottie/
    // x.json"); only paths bundledAssetFilePath accepts are opened.
    void setAsset(const QString& assetText);
    // An animation file by its full path.
    void setFile(const QString& path);

    bool isLoaded() const { return animation_ != nullptr; }
    int frame() const { return frame_; }
    int frameCount() const;

    // Runs the frames while on; off holds the frame shown. A view that plays
    // once turns itself off on its last frame.
    void setPlaying(bool playing);
    bool isPlaying() const { return playing_; }
    // Over and over (the default) or once.
    void setRepeat(bool repeat);
    // Frames drawn per second; 0 (the default) is the animation's own rate.
    void setFrameRate(double framesPerSecond);
    void setPlaceholderShown(bool shown);
    // The width that shows the whole animation at this height.
    int widthForHeight(int height) const;

    // The size the animation asks for inside the view (a record's width by
    // height); it shrinks to fit the view. An empty size takes the whole view.
    void setAnimationSize(QSize size);
    // Where the animation (or the placeholder) is drawn.
    QRect animationRect() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void load(const QString& path);
    void updateTimer();
    void tick();
    double ownFrameRate() const;
    void paintPlaceholder(QPainter& painter, const QRectF& box) const;

    std::unique_ptr<LottieAnimation> animation_;
    QSize naturalSize_;
    QSize animationSize_;
    int frame_ = 0;
    bool playing_ = false;
    bool repeat_ = true;
    bool placeholderShown_ = true;
    double frameRate_ = 0;
    qint64 startMs_ = 0; // when frame 0 was (or would have been) shown
    TimerHandle frameTimer_;
    QImage rendered_;
    int renderedFrame_ = -1;
};

} // namespace mofan
