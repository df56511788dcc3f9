#pragma once
// Helpers shared by the control-kit tests: a fake clock installed for the
// test's lifetime, pixel probes of rendered widgets, the pointer entering and
// leaving a widget, a turn of the mouse wheel, a window to host widgets that
// need focus, the toasts a user sees, and (from screenshots.h) the folder
// screenshots for review go to.
#include "core/clock/clock.h"
#include "core/clock/fake_clock.h"
#include "kit/feedback/toast.h"
#include "support/images.h"
#include "support/screenshots.h"
#include "support/widget_images.h"

#include <QApplication>
#include <QCursor>
#include <QEnterEvent>
#include <QWheelEvent>
#include <QStringList>
#include <QWidget>
#include <gtest/gtest.h>

#include <memory>

namespace mofan::test {

class WithFakeClock : public ::testing::Test {
protected:
    WithFakeClock() : clock(std::make_shared<FakeClock>()) { Clock::setInstance(clock); }
    ~WithFakeClock() override { Clock::setInstance(nullptr); }
    void advance(qint64 ms) { clock->advance(ms); }

    std::shared_ptr<FakeClock> clock;
};

inline void pointerEnters(QWidget* widget)
{
    QEnterEvent enter(QPointF(1, 1), QPointF(1, 1), widget->mapToGlobal(QPointF(1, 1)));
    QApplication::sendEvent(widget, &enter);
}

inline void pointerLeaves(QWidget* widget)
{
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(widget, &leave);
}

// Notches of the wheel (positive: towards the user, scrolling down) over the
// widget's centre, handed on as the application hands on the mouse's: the
// focus to a widget that takes it from the wheel, the event to the widget,
// then to each parent in turn while none has taken it (an event sent by hand
// goes to its receiver only).
inline void turnWheelOver(QWidget* widget, int notches)
{
    if ((widget->focusPolicy() & Qt::WheelFocus) == Qt::WheelFocus)
        widget->setFocus(Qt::MouseFocusReason);
    QPointF at = QRectF(widget->rect()).center();
    for (QWidget* receiver = widget; receiver; receiver = receiver->parentWidget()) {
        QWheelEvent wheel(at, receiver->mapToGlobal(at), QPoint(), QPoint(0, -120 * notches), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(receiver, &wheel);
        if (wheel.isAccepted() || receiver->isWindow())
            return;
        at = receiver->mapToParent(at);
    }
}

// Shows a top-level widget and makes it the active window, so focus works.
// The pointer is parked far away first, so showing does not hover anything.
inline void showActive(QWidget* window)
{
    QCursor::setPos(-2000, -2000);
    if (window->isWindow())
        window->move(100, 100);
    window->show();
    QApplication::setActiveWindow(window);
    window->activateWindow();
    QApplication::processEvents();
}

// The messages of the toasts shown over `window` now, oldest first.
inline QStringList visibleToasts(const QWidget* window)
{
    QStringList shown;
    for (const Toast* toast : window->findChildren<Toast*>())
        if (toast->isVisible())
            shown << toast->message();
    return shown;
}

} // namespace mofan::test
