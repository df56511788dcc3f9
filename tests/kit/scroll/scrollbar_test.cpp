// The auto-hiding scrollbar: its geometry, dragging, and when it shows.
#include "support/kit_test_util.h"

#include "kit/scroll/auto_hide_scrollbar.h"
#include "kit/scroll/overlay_scrollbar_view.h"
#include "kit/scroll/plain_scroll_area.h"
#include "kit/theme/themed_frame.h"
#include "support/widget_images.h"
#include "kit/theme/app_theme_colors.h"
#include "kit/theme/theme_colors_of.h"

#include <QListWidget>
#include <QScrollArea>
#include <QPainter>
#include <QVBoxLayout>
#include <QScrollBar>
#include <QTest>

namespace mofan {
namespace {

// A card that paints itself in one colour.
class Tinted : public QWidget {
protected:
    void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), Qt::magenta); }
};

// The magenta card lies behind the scroll area, so one magenta pixel at the centre proves that
// neither the area, its viewport nor the content paints a background over it.
TEST(ControlsPlainScrollArea, ShowsWhatLiesBehindItInEitherDirection)
{
    for (const Qt::Orientation axis : {Qt::Vertical, Qt::Horizontal}) {
        ThemedFrame host;
        host.resize(200, 200);
        auto* card = new Tinted;
        auto* column = new QVBoxLayout(card);
        auto* content = new QWidget;
        // Larger than the 200 x 200 host, so the content surely covers the point sampled below.
        content->setMinimumSize(300, 300);
        column->addWidget(plainScrollArea(content, axis));
        (new QVBoxLayout(&host))->addWidget(card);
        host.show();
        QApplication::processEvents();
        // QScrollArea::setWidget turns this flag on for the widget it is given, and a filled
        // content would hide the card.
        EXPECT_FALSE(content->autoFillBackground());
        const QImage image = test::renderWidget(card);
        EXPECT_EQ(image.pixelColor(image.rect().center()), QColor(Qt::magenta)) << "the card shows through";
    }
}

TEST(ControlsScrollbarGeometry, ThumbLengthAndPlaceFollowViewportAndExtent)
{
    struct Case {
        double viewport, extent, pixels;
        double length, alignment;
    };
    const Case cases[] = {
        {500, 4500, 0, 60, -1},      // 500 x 500 / 5000 = 50, raised to 60
        {500, 4500, 4500, 60, 1},
        {500, 4500, 2250, 60, 0},
        {500, 500, 0, 250, -1},      // 500 x 500 / 1000
        {500, 0, 0, 500, -1},        // content fits: the whole track, E = 0 counts as the start
        {300, 30000, 15000, 60, 0},
    };
    // With viewport V, extent E and position p, the length is V x V / (V + E), never below 60, and
    // the alignment is 2p / E - 1. For 300 and 30000 the length would be about 3, so 60 applies,
    // and half way gives 0.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "V " << c.viewport << " E " << c.extent << " p " << c.pixels);
        EXPECT_DOUBLE_EQ(AutoHideScrollbar::thumbLength(c.viewport, c.extent), c.length);
        EXPECT_DOUBLE_EQ(AutoHideScrollbar::thumbAlignment(c.pixels, c.extent), c.alignment);
    }
    // A drag of d moves the position by d x (E + V) / V, kept within 0 ... E.
    EXPECT_DOUBLE_EQ(AutoHideScrollbar::dragTarget(0, 10, 500, 4500), 100);
    // 4450 + 10 x 5000 / 500 would be 4550, so the end at 4500 holds it; below, 50 - 100 is held
    // at 0.
    EXPECT_DOUBLE_EQ(AutoHideScrollbar::dragTarget(4450, 10, 500, 4500), 4500);
    EXPECT_DOUBLE_EQ(AutoHideScrollbar::dragTarget(50, -10, 500, 4500), 0);
}

class ControlsScrollbar : public test::WithFakeClock {
protected:
    // A range of 4500 with a page of 500 gives the same V and E as the first geometry cases: a
    // thumb of 60 on a track of 500, and ten units of scroll for each pixel dragged.
    ControlsScrollbar()
    {
        controller.setRange(0, 4500);
        controller.setPageStep(500);
        host.resize(40, 500);
        bar = new AutoHideScrollbar(&controller, Qt::Vertical, QColor(Qt::red), &host);
        bar->setGeometry(36, 0, AutoHideScrollbar::kThickness, 500);
        test::showActive(&host);
    }

    QScrollBar controller{Qt::Vertical};
    QWidget host;
    AutoHideScrollbar* bar = nullptr;
};

TEST_F(ControlsScrollbar, ThumbOfSixtyDraggedTenScrollsAHundred)
{
    EXPECT_DOUBLE_EQ(bar->viewportExtent(), 500);
    EXPECT_EQ(bar->thumbRect(), QRectF(0, 0, 4, 60));
    EXPECT_TRUE(bar->isShown());

    QTest::mousePress(bar, Qt::LeftButton, {}, QPoint(2, 30));
    QTest::mouseMove(bar, QPoint(2, 40));
    // The press at y = 30 took hold of the thumb, which spans 0 to 60; 10 px down then give 10 x
    // 5000 / 500 = 100.
    EXPECT_EQ(controller.value(), 100);
    QTest::mouseMove(bar, QPoint(2, 45));
    EXPECT_EQ(controller.value(), 150);
    QTest::mouseRelease(bar, Qt::LeftButton, {}, QPoint(2, 45));
    // 150 of 4500 puts the thumb 150 / 4500 of the way along the free track (440).
    EXPECT_NEAR(bar->thumbRect().top(), 440.0 * 150 / 4500, 0.01);

    // A press beside the thumb does not drag.
    QTest::mousePress(bar, Qt::LeftButton, {}, QPoint(2, 300));
    // The thumb now spans about 15 to 75, so the press at 300 met the bare track and this move
    // must leave the value alone.
    QTest::mouseMove(bar, QPoint(2, 320));
    QTest::mouseRelease(bar, Qt::LeftButton, {}, QPoint(2, 320));
    EXPECT_EQ(controller.value(), 150);
}

// Follows the bar through its states on the fake clock: shown, kept up by a second scroll, faded
// out, brought back, hovered and held.
TEST_F(ControlsScrollbar, HidesTwoSecondsAfterTheLastScrollAndShowsOnTheNext)
{
    controller.setValue(100);
    advance(1900);
    EXPECT_TRUE(bar->isShown());
    controller.setValue(200); // scrolling again within 2 s keeps it up
    // 3800 ms have passed since the first scroll but 1900 since the second, so the bar is still up
    // only if the second one restarted the wait.
    advance(1900);
    EXPECT_TRUE(bar->isShown());
    EXPECT_DOUBLE_EQ(bar->opacity(), 1.0);

    advance(100);
    // isShown() turns false as soon as the two seconds are over, while the opacity still needs
    // kFadeMs to reach 0.
    EXPECT_FALSE(bar->isShown());
    advance(AutoHideScrollbar::kFadeMs);
    EXPECT_DOUBLE_EQ(bar->opacity(), 0.0) << "faded out after 250 ms";
    EXPECT_EQ(test::renderWidget(bar).pixelColor(2, 10).alpha(), 0);

    controller.setValue(300);
    EXPECT_TRUE(bar->isShown()) << "touching the scroll shows it at once";
    advance(AutoHideScrollbar::kFadeMs);
    EXPECT_DOUBLE_EQ(bar->opacity(), 1.0);
    const QColor track = themeColorsOf(bar).shader5;
    const int thumbY = int(bar->thumbRect().center().y());
    const QColor thumb = test::renderWidget(bar).pixelColor(2, thumbY);
    EXPECT_GT(thumb.red(), 200) << "thumb in the caller's colour";
    // Pure red has no green of its own, so the green seen in the thumb is the 15 % of the track
    // that shines through.
    EXPECT_NEAR(thumb.green(), 0.15 * track.green(), 4) << "85 % over the track while the pointer is elsewhere";
    QTest::mouseMove(bar, QPoint(2, thumbY));
    EXPECT_NEAR(test::renderWidget(bar).pixelColor(2, thumbY).green(), 0, 2) << "full colour under the pointer";

    // While the thumb is held it stays up, however long.
    QTest::mousePress(bar, Qt::LeftButton, {}, QPoint(2, thumbY));
    advance(5000);
    EXPECT_TRUE(bar->isShown());
    QTest::mouseRelease(bar, Qt::LeftButton, {}, QPoint(2, thumbY));
    // Released, the thumb no longer holds the bar up, and two seconds are enough to hide it again.
    advance(2000);
    EXPECT_FALSE(bar->isShown());
}

// No time is advanced here: the bar must react to the change of range itself, with no scroll and
// no wait.
TEST_F(ControlsScrollbar, ContentThatFitsNeverShowsTheBar)
{
    controller.setRange(0, 0);
    EXPECT_FALSE(bar->isShown());
    EXPECT_EQ(test::renderWidget(bar).pixelColor(2, 10).alpha(), 0);
    controller.setRange(0, 10);
    EXPECT_TRUE(bar->isShown());
}

TEST_F(ControlsScrollbar, OverlayViewLaysTheBarOverTheRoomOnTheRight)
{
    auto* list = new QListWidget;
    for (int i = 0; i < 200; ++i)
        list->addItem(QStringLiteral("row %1").arg(i));
    OverlayScrollbarView view(list, QColor(Qt::blue));
    view.resize(300, 200);
    test::showActive(&view);

    // Of the 300 px the list gets 284. The bar, 4 px wide at 292, stands 8 px clear of the list
    // and 4 px from the right edge.
    EXPECT_EQ(list->geometry(), QRect(0, 0, 284, 200));
    EXPECT_EQ(view.scrollbar()->geometry(), QRect(292, 0, 4, 200));
    EXPECT_FALSE(list->verticalScrollBar()->isVisible()) << "the view's own bar stays hidden";
    // Without anything to scroll the bar would never show, and the checks below would say nothing
    // about the overlay.
    ASSERT_GT(list->verticalScrollBar()->maximum(), 0);

    list->verticalScrollBar()->setValue(list->verticalScrollBar()->maximum());
    EXPECT_TRUE(view.scrollbar()->isShown());
    // At the maximum the thumb's lower edge meets the end of the 200 px track.
    EXPECT_DOUBLE_EQ(view.scrollbar()->thumbRect().bottom(), 200);
    advance(2000);
    EXPECT_FALSE(view.scrollbar()->isShown());
}

} // namespace
} // namespace mofan
