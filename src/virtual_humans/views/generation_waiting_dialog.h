#pragma once
// The wait while a one-click generation runs: an animation, "AI正在生成虚拟人...",
// a note, a bar that fills over 120 s and the seconds that remain
// ("预计还需 n 秒"). The card fades in over 0.8 s. When the 120 s have run out
// the console says "⏰ 倒计时结束 - 通过回调调用关闭弹窗" and onTimeout is called,
// once; stopCountdown freezes bar and seconds and rules the time-out out. The dialog does not close itself: its host does.
#include "kit/animation/clock_animation.h"

#include <QWidget>

#include <functional>

class QGraphicsOpacityEffect;

namespace mofan {

class GeneralText;
class LottieView;

class GenerationWaitingDialog : public QWidget {
    Q_OBJECT
public:
    static constexpr int kCardWidth = 320;
    static constexpr int kSeconds = 120;
    static constexpr qint64 kFadeMs = 800;

    explicit GenerationWaitingDialog(std::function<void()> onTimeout, QWidget* parent = nullptr);

    // Stops the countdown where it stands; a second call changes nothing.
    void stopCountdown();

    int remainingSeconds() const { return remaining_; }
    // The share of the bar filled, 0 to 1.
    double progress() const { return countdown_.value(); }
    bool isCountdownStopped() const { return disposed_; }
    QString remainingText() const;
    double opacity() const { return fade_.value(); }
    LottieView* animation() const { return animation_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    class ProgressBar;
    void tick();
    void completed();

    std::function<void()> onTimeout_;
    ClockAnimation fade_;
    ClockAnimation countdown_;
    int remaining_ = kSeconds;
    // Set once the countdown was stopped or has run out.
    bool disposed_ = false;
    QWidget* card_ = nullptr;
    LottieView* animation_ = nullptr;
    GeneralText* remainingLabel_ = nullptr;
    QWidget* bar_ = nullptr;
    QGraphicsOpacityEffect* opacity_ = nullptr;
};

} // namespace mofan
