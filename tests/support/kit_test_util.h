#pragma once
// Helpers shared by the control-kit tests: a fake clock installed for the
// test's lifetime, pixel probes of rendered widgets and a window to host
// widgets that need focus.
#include "core/clock/clock.h"
#include "core/clock/fake_clock.h"

#include <QApplication>
#include <QCursor>
#include <QImage>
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

// What the widget itself paints (and its children), without the window background.
inline QImage renderWidget(QWidget* widget)
{
    QImage image(widget->size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    widget->render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image;
}

inline bool sameColor(const QColor& a, const QColor& b, int tolerance = 6)
{
    return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance
           && std::abs(a.blue() - b.blue()) <= tolerance;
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

} // namespace mofan::test
