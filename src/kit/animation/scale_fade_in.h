#pragma once
// A widget drawn scaled about its centre (a box that grows open), and the
// entrance of a floating panel built on it: over one run it fades the widget
// in and grows it from a share of its size to the full size about its
// centre. The widget stays where it is and takes the pointer throughout; the
// effect leaves it when the run ends, so it then paints as it always does.
// Owned by the widget and gone with it, so a panel closed early stops its run.
#include <QGraphicsEffect>
#include <QObject>

#include <memory>

class QWidget;

namespace mofan {

class ClockAnimation;

// Paints its widget scaled about the widget's centre at an opacity; nothing
// at a scale of 0. A widget source paints straight onto the device, past the
// painter's transform, so a picture of it is scaled instead.
class ScaleAboutCentreEffect : public QGraphicsEffect {
    Q_OBJECT
public:
    using QGraphicsEffect::QGraphicsEffect;
    void setLook(double scale, double opacity = 1.0);
    double scale() const { return scale_; }

protected:
    void draw(QPainter* painter) override;

private:
    double scale_ = 1;
    double opacity_ = 1;
};

class ScaleFadeIn : public QObject {
    Q_OBJECT
public:
    // Starts at once on the clock's frames.
    ScaleFadeIn(QWidget* target, qint64 durationMs, double fromScale);
    ~ScaleFadeIn() override;

    // 0 at the start, 1 once the widget stands at full size and opacity.
    double progress() const;
    bool isRunning() const;
    double opacity() const { return progress(); }
    double scale() const;

private:
    double fromScale_;
    std::unique_ptr<ClockAnimation> run_;
};

} // namespace mofan
