/*
 * Checks when and in what form a window's position, size and maximised flag are saved, and how the
 * title bar's buttons follow the window's state. The saver gets a callback that records each key
 * and value with the fake time of the write, so delays of seconds are tested by advancing the
 * clock. Position and size wait for five quiet seconds, while the maximised flag is written at
 * once. The title bar tests use plain windows and need the event loop to run before they look at
 * the buttons.
 */
#include "core/clock/fake_clock.h"
#include "shell/window/window_geometry_saver.h"
#include "shell/window/window_title_bar.h"

#include <QMoveEvent>
#include <QResizeEvent>
#include <QToolButton>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

using namespace mofan;

namespace {

// One recorded save; atMs counts from the fixture's start, which is reset once the window is on
// screen.
struct Write {
    QString key, value;
    qint64 atMs;
};

// Member order matters: start reads the clock, so it comes after it, and the saver comes after the
// window and the writes it uses, so it is destroyed before them.
struct GeometryFixture : ::testing::Test {
    std::shared_ptr<FakeClock> clock = std::make_shared<FakeClock>();
    QWidget window;
    std::vector<Write> writes;
    std::unique_ptr<WindowGeometrySaver> saver;
    qint64 start = clock->nowMs();

    GeometryFixture()
    {
        saver = std::make_unique<WindowGeometrySaver>(
            &window,
            [this](QString key, QString value) -> QCoro::Task<> {
                writes.push_back({key, value, clock->nowMs() - start});
                co_return;
            },
            *clock);
        // The user moves a window that is on screen; what showing it saved
        // is out of the way.
        window.show();
        // Five seconds let the saves caused by showing the window run out. Only then are they
        // cleared and the start time taken, so a test begins with no writes and at time 0.
        clock->advance(5000);
        writes.clear();
        start = clock->nowMs();
    }
    void moveTo(QPoint p)
    {
        // The event is built before the move because it needs the old position. Sending it
        // directly delivers it before the call returns, so the saver has seen it before the clock
        // moves on.
        QMoveEvent e(p, window.pos());
        window.move(p);
        QCoreApplication::sendEvent(&window, &e);
    }
};

} // namespace

TEST_F(GeometryFixture, ADragWritesThePositionOnceFiveSecondsAfterItEnds)
{
    // Each move restarts the five-second wait. The moves come at 0, 100 and so on up to 9900 ms,
    // so nothing is written although ten seconds pass.
    for (int i = 0; i < 100; ++i) { // ten seconds of moves
        moveTo(QPoint(10 + i, 20));
        clock->advance(100);
    }
    EXPECT_TRUE(writes.empty());
    // The clock stands at 10000 and the last move was at 9900, so 4900 more reaches 14900, five
    // seconds after that move. Its x is 10 + 99 = 109.
    clock->advance(4900);
    ASSERT_EQ(writes.size(), 1u);
    EXPECT_EQ(writes[0].key, "windowPosition");
    EXPECT_EQ(writes[0].value, R"({"dx":109.0,"dy":20.0})");
    EXPECT_EQ(writes[0].atMs, 9900 + 5000);
    clock->advance(60000);
    EXPECT_EQ(writes.size(), 1u);
}

TEST_F(GeometryFixture, SizesAreKeptWithinTheirRanges)
{
    // Each side is clamped by itself: 500 x 400 is raised to 960 x 640, while 9000 x 700 loses
    // only width, down to 8192.
    EXPECT_EQ(WindowGeometrySaver::sizeJson(QSize(500, 400)), R"({"height":640.0,"width":960.0})");
    EXPECT_EQ(WindowGeometrySaver::sizeJson(QSize(9000, 700)), R"({"height":700.0,"width":8192.0})");
    saver->scheduleWindowSizeSave(QSize(1200, 800));
    // The second size replaces the first while it is still waiting, so a single write with the
    // later size comes out.
    saver->scheduleWindowSizeSave(QSize(1300, 900));
    clock->advance(5000);
    ASSERT_EQ(writes.size(), 1u);
    EXPECT_EQ(writes[0].key, "windowSize");
    EXPECT_EQ(writes[0].value, R"({"height":900.0,"width":1300.0})");
}

TEST_F(GeometryFixture, MaximiseWritesTheFlagAtOnceAndThePositionZeroLater)
{
    window.resize(1000, 700);
    window.show();
    window.showMaximized();
    // The state change has to be delivered before the flag can be written; the fake clock stands
    // still meanwhile, so the write is at 0.
    QCoreApplication::processEvents();
    ASSERT_FALSE(writes.empty());
    EXPECT_EQ(writes[0].key, "windowMaximized");
    EXPECT_EQ(writes[0].value, "true");
    EXPECT_EQ(writes[0].atMs, 0);
    clock->advance(5000);
    // The last write is looked at, not the second, so that other saves may come in between. A
    // maximised window is stored at position zero.
    EXPECT_EQ(writes.back().key, "windowPosition");
    EXPECT_EQ(writes.back().value, R"({"dx":0.0,"dy":0.0})");

    writes.clear();
    window.showNormal();
    QCoreApplication::processEvents();
    ASSERT_FALSE(writes.empty());
    EXPECT_EQ(writes[0].key, "windowMaximized");
    EXPECT_EQ(writes[0].value, "false");
}

TEST(WindowTitleBar, TogglesBetweenMaximiseAndRestore)
{
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* bar = new WindowTitleBar({}, &window);
    layout->addWidget(bar);
    window.resize(960, 640);
    window.show();
    QCoreApplication::processEvents();
    EXPECT_EQ(bar->height(), 40);
    EXPECT_FALSE(bar->isMaximized());
    EXPECT_TRUE(bar->maximizeButton()->isVisible());
    EXPECT_FALSE(bar->restoreButton()->isVisible());

    // The two buttons take turns in the same place: one is visible exactly when the other is not,
    // and the window's state decides which.
    bar->maximizeButton()->click();
    QCoreApplication::processEvents();
    EXPECT_TRUE(window.isMaximized());
    EXPECT_TRUE(bar->isMaximized());
    EXPECT_FALSE(bar->maximizeButton()->isVisible());
    EXPECT_TRUE(bar->restoreButton()->isVisible());

    bar->restoreButton()->click();
    QCoreApplication::processEvents();
    EXPECT_FALSE(window.isMaximized());
    EXPECT_TRUE(bar->maximizeButton()->isVisible());
}

TEST(WindowTitleBar, AFixedSizeWindowHasNoMaximiseButton)
{
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* bar = new WindowTitleBar({}, &window);
    layout->addWidget(bar);
    // Equal minimum and maximum sizes leave nothing to maximise to, so both the maximise and the
    // restore button stay hidden.
    window.setFixedSize(400, 640); // the sign-in window
    window.show();
    QCoreApplication::processEvents();
    EXPECT_FALSE(bar->maximizeButton()->isVisible());
    EXPECT_FALSE(bar->restoreButton()->isVisible());
    EXPECT_TRUE(bar->minimizeButton()->isVisible());
    EXPECT_TRUE(bar->closeButton()->isVisible());
    QTest::mouseDClick(bar, Qt::LeftButton, {}, QPoint(10, 10));
    QCoreApplication::processEvents();
    EXPECT_FALSE(window.isMaximized()) << "a double click on the bar does not maximise it either";

    // Signed in, the same window gets room to grow.
    window.setMinimumSize(960, 640);
    // Raising the maximum above the minimum is enough to bring the button back; the bar must
    // notice the new limits while it is shown.
    window.setMaximumSize(8192, 8192);
    window.resize(960, 640);
    QCoreApplication::processEvents();
    EXPECT_TRUE(bar->maximizeButton()->isVisible());
}
