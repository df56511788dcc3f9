#pragma once
// Pull to reload, for a page that fills its view. Wheel turns upwards that
// nothing inside took (the content under the pointer is at its top), or a
// drag downwards with the left button on a part of the content that does not
// take presses, pull a round indicator down from the top edge. Once the pull
// reaches the trigger distance the indicator goes at once and onRefresh runs;
// a pull that stops short springs back when the wheel rests or the button is
// released.
#include "core/clock/timer_handle.h"

#include <QWidget>

#include <functional>
#include <optional>

namespace mofan {

class PullToRefresh : public QWidget {
    Q_OBJECT
public:
    static constexpr int kTriggerDistance = 80;
    // Where the indicator's top rests when the pull reaches the trigger.
    static constexpr int kIndicatorDisplacement = 40;
    static constexpr double kStrokeWidth = 2.5;
    static constexpr int kIndicatorSize = 36;
    static constexpr qint64 kWheelRestMs = 300;

    PullToRefresh(QWidget* content, std::function<void()> onRefresh, QWidget* parent = nullptr);
    ~PullToRefresh() override;

    QWidget* content() const { return content_; }
    double pullDistance() const { return pull_; }
    bool isIndicatorShown() const;

protected:
    void wheelEvent(QWheelEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void pullBy(double distance);
    void setPull(double distance);

    QWidget* content_;
    std::function<void()> onRefresh_;
    QWidget* indicator_ = nullptr;
    double pull_ = 0;
    std::optional<double> dragStartY_;
    TimerHandle wheelRest_;
};

} // namespace mofan
