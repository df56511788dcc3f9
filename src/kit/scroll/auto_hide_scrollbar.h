#pragma once
// A thin scrollbar laid over scrolled content at its end edge. It follows a
// scroll controller (the scroll area's own QScrollBar, usually hidden), shows
// while scrolling, fades out 2 s after scrolling stops, and its thumb can be
// dragged. Thickness 4; the fade takes 250 ms with an ease-out curve.
#include <QColor>
#include <QPointer>
#include <QWidget>
#include <memory>

#include "core/clock/timer_handle.h"

class QScrollBar;

namespace mofan {

class ClockAnimation;

class AutoHideScrollbar : public QWidget {
    Q_OBJECT
public:
    static constexpr int kThickness = 4;
    static constexpr qint64 kHideDelayMs = 2000;
    static constexpr qint64 kFadeMs = 250;
    static constexpr double kMinThumbLength = 60;

    explicit AutoHideScrollbar(QScrollBar* controller, Qt::Orientation axis = Qt::Vertical,
                               QColor thumbColor = {}, QWidget* parent = nullptr);
    ~AutoHideScrollbar() override;

    // Geometry along the axis, V the viewport length and E the maximum extent.
    static double thumbLength(double viewport, double maxExtent);
    // -1 at the start, +1 at the end.
    static double thumbAlignment(double pixels, double maxExtent);
    // Where a drag of delta along the axis moves the position to.
    static double dragTarget(double pixels, double delta, double viewport, double maxExtent);

    double viewportExtent() const { return viewportExtent_; }
    double maxExtent() const;
    double pixels() const;
    // The thumb's rectangle in this widget.
    QRectF thumbRect() const;
    // What a user sees: drawn at all (not hidden, content longer than the viewport).
    bool isShown() const;
    // The current fade opacity of the whole bar (0 to 1).
    double opacity() const;
    bool isScrolling() const { return scrolling_; }
    QColor thumbColor() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    void onValueChanged();
    void setScrolling(bool scrolling);
    void updateFade();
    double along(const QPointF& point) const;

    QPointer<QScrollBar> controller_;
    Qt::Orientation axis_;
    QColor thumbColor_;
    double viewportExtent_ = 100;
    bool hidden_ = false;
    bool scrolling_ = false;
    bool dragging_ = false;
    bool thumbHovered_ = false;
    double dragPixels_ = 0;
    double lastDragPos_ = 0;
    bool fadeShown_ = true;
    TimerHandle pendingHide_;
    std::unique_ptr<ClockAnimation> fade_;
};

} // namespace mofan
