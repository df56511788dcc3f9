#pragma once
// The base of a card or row that the pointer taps: it knows whether the
// pointer is over it and whether the left button went down on it, shows the
// hand cursor, and taps when the left button comes up inside it after going
// down on it. A card paints from isHovered() and isPressed() and runs its
// action through onTap, or decides for itself in an override of tap().
//
// Two more gestures, each only once its action is set:
// - a double tap (a second press within the system's double-click interval):
//   a tap then waits out that interval on the app clock before it runs, so a
//   double tap never taps first;
// - a long press (the button held 500 ms without leaving the area): the
//   release that follows does not tap.
#include "core/clock/timer_handle.h"

#include <QPoint>
#include <QWidget>

#include <functional>

namespace mofan {

class TapArea : public QWidget {
    Q_OBJECT
public:
    static constexpr qint64 kLongPressMs = 500;

    explicit TapArea(std::function<void()> onTap = {}, QWidget* parent = nullptr);
    ~TapArea() override;

    void setOnTap(std::function<void()> onTap) { onTap_ = std::move(onTap); }
    void setOnDoubleTap(std::function<void()> onDoubleTap) { onDoubleTap_ = std::move(onDoubleTap); }
    void setOnLongPress(std::function<void()> onLongPress) { onLongPress_ = std::move(onLongPress); }
    bool isHovered() const { return hovered_; }
    bool isPressed() const { return pressed_; }
    // A tap waits for a possible second press.
    bool isTapHeld() const { return heldTap_.isActive(); }

protected:
    // Whether a left press at `pos` starts a tap. A part with clicks of its
    // own (a menu button inside the card) answers false for its area.
    virtual bool startsTap(const QPoint& pos) const;
    // Runs onTap.
    virtual void tap();
    // Runs onDoubleTap and onLongPress.
    virtual void doubleTap();
    virtual void longPress();
    // The pointer came over the area or left it; repaints.
    virtual void hoverChanged(bool hovered);
    // Where the gesture under way began.
    QPoint pressPosition() const { return pressPosition_; }

    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    void setPressed(bool pressed);
    void release(bool inside);

    std::function<void()> onTap_;
    std::function<void()> onDoubleTap_;
    std::function<void()> onLongPress_;
    bool hovered_ = false;
    bool pressed_ = false;
    bool secondPress_ = false;
    bool longPressed_ = false;
    QPoint pressPosition_;
    TimerHandle heldTap_;
    TimerHandle longPressTimer_;
};

} // namespace mofan
