/*
 * Turns raw mouse events into taps, double taps and long presses, and repaints when the hover or
 * pressed state changes. A press records where it began and may start the long-press timer; the
 * release decides what the gesture was. With a double-tap action set, a tap is parked in heldTap_
 * for the double-click interval, and a new press or a system double click takes it back. The
 * overridable actions run last, after the state is updated, because an action may destroy the
 * widget.
 */
#include "kit/hover/tap_area.h"

#include "core/clock/clock.h"

#include <QEnterEvent>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPointer>
#include <QStyleHints>

#include <utility>

namespace mofan {

TapArea::TapArea(std::function<void()> onTap, QWidget* parent) : QWidget(parent), onTap_(std::move(onTap))
{
    setCursor(Qt::PointingHandCursor);
}

TapArea::~TapArea() = default;

bool TapArea::startsTap(const QPoint&) const
{
    return true;
}

void TapArea::tap()
{
    // The action may close whatever holds this area, so it runs from a copy.
    if (auto onTap = onTap_)
        onTap();
}

void TapArea::doubleTap()
{
    if (auto onDoubleTap = onDoubleTap_)
        onDoubleTap();
}

void TapArea::longPress()
{
    if (auto onLongPress = onLongPress_)
        onLongPress();
}

void TapArea::hoverChanged(bool)
{
    update();
}

void TapArea::enterEvent(QEnterEvent* event)
{
    QWidget::enterEvent(event);
    // Filters repeats, so hoverChanged() runs once per real change.
    if (hovered_)
        return;
    hovered_ = true;
    hoverChanged(true);
}

void TapArea::leaveEvent(QEvent* event)
{
    QWidget::leaveEvent(event);
    if (!hovered_)
        return;
    hovered_ = false;
    hoverChanged(false);
}

void TapArea::setPressed(bool pressed)
{
    if (pressed_ == pressed)
        return;
    pressed_ = pressed;
    update();
}

void TapArea::mousePressEvent(QMouseEvent* event)
{
    event->accept();
    const QPoint at = event->position().toPoint();
    const bool starts = event->button() == Qt::LeftButton && startsTap(at);
    setPressed(starts);
    // A press of another button also gets here: it ends the gesture under way, but a waiting tap
    // still runs because heldTap_ is cancelled further down.
    longPressTimer_.cancel();
    longPressed_ = false;
    if (!starts)
        return;
    pressPosition_ = at;
    // A press while a tap waits is the second half of a double tap.
    secondPress_ = heldTap_.isActive();
    heldTap_.cancel();
    // The second press of a double tap arms no long press, so holding it still ends in
    // doubleTap().
    if (onLongPress_ && !secondPress_) {
        QPointer<TapArea> self(this);
        longPressTimer_ = Clock::instance().singleShot(kLongPressMs, [self] {
            if (!self || !self->pressed_)
                return;
            self->longPressed_ = true;
            self->setPressed(false);
            self->longPress();
        });
    }
}

void TapArea::mouseMoveEvent(QMouseEvent* event)
{
    // Leaving the area gives up the long press.
    if (longPressTimer_.isActive() && !rect().contains(event->position().toPoint()))
        longPressTimer_.cancel();
    QWidget::mouseMoveEvent(event);
}

void TapArea::mouseReleaseEvent(QMouseEvent* event)
{
    event->accept();
    release(event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()));
}

void TapArea::mouseDoubleClickEvent(QMouseEvent* event)
{
    event->accept();
    if (!onDoubleTap_) {
        // Without a double tap the second click is a press like the first.
        mousePressEvent(event);
        return;
    }
    if (event->button() != Qt::LeftButton || !startsTap(event->position().toPoint()))
        return;
    // The system saw a double click: the waiting tap gives way at once.
    heldTap_.cancel();
    longPressTimer_.cancel();
    secondPress_ = false;
    // The release that follows a double click finds pressed_ false and does nothing more.
    setPressed(false);
    doubleTap();
}

void TapArea::release(bool inside)
{
    // Worked out before the lines below reset these flags.
    const bool tapped = pressed_ && inside && !longPressed_;
    const bool second = std::exchange(secondPress_, false);
    setPressed(false);
    longPressTimer_.cancel();
    longPressed_ = false;
    if (!tapped)
        return;
    if (second) {
        doubleTap();
        return;
    }
    if (!onDoubleTap_) {
        tap();
        return;
    }
    QPointer<TapArea> self(this);
    // With an interval of 400 ms, a press 300 ms after this release finds heldTap_ active and
    // becomes the second press; one at 450 ms comes after tap() and starts anew.
    const int wait = QGuiApplication::styleHints()->mouseDoubleClickInterval();
    heldTap_ = Clock::instance().singleShot(wait, [self] {
        if (self)
            self->tap();
    });
}

} // namespace mofan
