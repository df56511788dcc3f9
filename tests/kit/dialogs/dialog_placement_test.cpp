// Dialogs open centred over their window and wholly on the screen.
#include "kit/dialogs/dialog_placement.h"

#include <QApplication>
#include <QDialog>
#include <QScreen>

#include <gtest/gtest.h>

namespace mofan {
namespace {

// The expected corner is the centred one, pushed back into the available area where it falls
// outside. The first row is plain centring: x = 400 + (400 - 560) / 2 = 320 and y = 100 + (640 -
// 400) / 2 = 220.
TEST(DialogPlacement, CentredOverTheWindowAndMovedInsideTheAvailableArea)
{
    const QRect screen(0, 30, 1280, 770); // below a 30 px panel
    struct Case {
        const char* name;
        QSize size;
        QRect over;
        QPoint expected;
    };
    // At the left edge centring gives x = -80, raised to 0; at the right edge 800, lowered to 1280
    // - 560 = 720. Above the area y = -50 becomes 30, and below it 650 becomes 800 - 300 = 500. A
    // dialog too large for the area keeps its top left corner inside.
    const Case cases[] = {
        {"room on every side", {560, 400}, {400, 100, 400, 640}, {320, 220}},
        {"window at the left edge", {560, 400}, {0, 100, 400, 640}, {0, 220}},
        {"window at the right edge", {560, 400}, {880, 100, 400, 640}, {720, 220}},
        {"window above the area", {200, 300}, {500, 0, 400, 200}, {600, 30}},
        {"window below the area", {200, 300}, {500, 700, 400, 200}, {600, 500}},
        {"dialog larger than the area", {1400, 900}, {400, 100, 400, 640}, {0, 30}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QPoint at = dialogPosition(c.size, c.over, screen);
        EXPECT_EQ(at, c.expected);
    }
}

TEST(DialogPlacement, ADialogOfANarrowWindowAtTheScreenEdgeStaysOnTheScreen)
{
    QWidget window;
    window.setFixedSize(400, 500);
    const QRect available = window.screen()->availableGeometry();
    // In the corner of the area, a 560 wide dialog centred over a 400 wide window would start 80
    // pixels off the left edge.
    window.move(available.topLeft());
    window.show();

    QDialog dialog(&window);
    dialog.setFixedSize(560, 300);
    placeDialogOverWindow(&dialog, &window);
    dialog.show();
    EXPECT_TRUE(available.contains(dialog.frameGeometry())) << "dialog at " << dialog.frameGeometry().x();
    // Centred over the window, give or take the frame the window system draws.
    EXPECT_NEAR(dialog.frameGeometry().center().y(), window.frameGeometry().center().y(), 4);
}

} // namespace
} // namespace mofan
