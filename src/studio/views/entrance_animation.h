#pragma once
// The entrance that studio cards and capability cards share: after the
// card's first frame, one run in which it rises from 30 px below to its place
// (the first 60 % of the time), grows from 95 % to full size (20 % to 80 %)
// and fades in (10 % to 70 %), each share on the run's curve. Until that
// frame the card waits at the start of the run; it runs once, and the card
// then paints as it always does. Owned by the card and gone with it.
#include <QEasingCurve>
#include <QObject>

#include <memory>

class QWidget;

namespace mofan {

class ClockAnimation;
class EntranceEffect;

struct EntranceLook {
    double offsetY = 0; // pixels below the place
    double scale = 1;
    double opacity = 1;
    bool operator==(const EntranceLook&) const = default;
};

class EntranceAnimation : public QObject {
    Q_OBJECT
public:
    static constexpr qint64 kDurationMs = 250;
    static constexpr double kRise = 30;
    static constexpr double kFromScale = 0.95;
    // Cubic (0.33, 1.0, 0.68, 1.0).
    static QEasingCurve defaultCurve();

    // A disabled entrance leaves the card as it is.
    explicit EntranceAnimation(QWidget* target, qint64 durationMs = kDurationMs, QEasingCurve curve = defaultCurve(),
                               bool enabled = true);
    ~EntranceAnimation() override;

    // The look at a share `t` (0 to 1) of the run's time.
    static EntranceLook lookAt(double t, const QEasingCurve& curve);
    EntranceLook look() const;
    double progress() const;
    bool hasStarted() const { return started_; }
    bool isRunning() const;
    bool isFinished() const { return finished_; }

private:
    friend class EntranceEffect;
    void firstFrameDrawn();

    QWidget* target_;
    QEasingCurve curve_;
    std::unique_ptr<ClockAnimation> run_;
    EntranceEffect* effect_ = nullptr;
    bool started_ = false;
    bool finished_ = false;
};

} // namespace mofan
