#pragma once
// Fades a widget of the market home in on the app clock, with an ease-in
// curve, at once or after a delay: the widget stays invisible until then.
// It lives on the widget, so a widget that goes takes its fade (and the
// delay's timer) along; the effect is dropped once the widget is fully shown,
// since an opacity effect renders it offscreen.
#include "core/clock/timer_handle.h"

#include <QObject>

#include <memory>

class QGraphicsOpacityEffect;
class QWidget;

namespace mofan {

class ClockAnimation;

class MarketFadeIn : public QObject {
    Q_OBJECT
public:
    MarketFadeIn(QWidget* target, qint64 durationMs);
    ~MarketFadeIn() override;

    void start(qint64 delayMs = 0);
    // 0 before the fade begins, 1 once it is done.
    double opacity() const;
    bool isDone() const { return done_; }

private:
    void run();

    QWidget* target_;
    QGraphicsOpacityEffect* effect_ = nullptr;
    std::unique_ptr<ClockAnimation> animation_;
    TimerHandle delay_;
    bool done_ = false;
};

} // namespace mofan
