#pragma once
// A vector animation from the assets ("assets/images/lottie/....json"), drawn
// by rlottie at the given height (the width keeps the picture's proportions).
// It plays from its first frame when made, once or over and over, at its own
// frame rate or a lower one; frames come from the app Clock. A file that
// cannot be read shows nothing.
#include "core/clock/timer_handle.h"

#include <QImage>
#include <QWidget>

#include <memory>

namespace rlottie {
class Animation;
}

namespace mofan {

class LottieView : public QWidget {
    Q_OBJECT
public:
    struct Params {
        int height = 20;
        bool repeat = false;
        double frameRate = 0; // frames per second; 0: the animation's own
    };

    LottieView(const QString& path, Params params, QWidget* parent = nullptr);
    ~LottieView() override;

    bool isLoaded() const { return animation_ != nullptr; }
    bool isPlaying() const { return timer_.isActive(); }
    // The frame shown now, in the animation's own numbering.
    int currentFrame() const { return frame_; }
    int totalFrames() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void showFrame(int frame);
    void tick();

    std::unique_ptr<rlottie::Animation> animation_;
    Params params_;
    double ownFrameRate_ = 0;
    qint64 startMs_ = 0;
    int frame_ = 0;
    QImage picture_;
    TimerHandle timer_;
};

} // namespace mofan
