#pragma once
// Helpers shared by the control-kit tests: a fake clock installed for the
// test's lifetime, pixel probes of rendered widgets, the pointer entering and
// leaving a widget, a window to host widgets that need focus, and the folder
// screenshots for review go to.
#include "core/clock/clock.h"
#include "core/clock/fake_clock.h"
#include "support/images.h"
#include "support/widget_images.h"

#include <QApplication>
#include <QCursor>
#include <QDir>
#include <QEnterEvent>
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

// Where screenshots for a person to look at are written: MOFAN_SCREENSHOT_DIR,
// default "screenshots" under the working folder (made when missing).
inline QString screenshotDir()
{
    const QString dir = qEnvironmentVariable("MOFAN_SCREENSHOT_DIR", QDir::current().filePath("screenshots"));
    QDir().mkpath(dir);
    return dir;
}

} // namespace mofan::test
