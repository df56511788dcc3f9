#pragma once
// Helpers shared by the control-kit tests: a fake clock installed for the
// test's lifetime, pixel probes of rendered widgets, the pointer entering and
// leaving a widget, a window to host widgets that need focus, the toasts a
// user sees, and (from screenshots.h) the folder screenshots for review go to.
#include "core/clock/clock.h"
#include "core/clock/fake_clock.h"
#include "kit/feedback/toast.h"
#include "support/images.h"
#include "support/screenshots.h"
#include "support/widget_images.h"

#include <QApplication>
#include <QCursor>
#include <QEnterEvent>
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
