// The blocking progress notice: its two-minute count-down on the app clock,
// its colours and that the page under it cannot be used.
#include "support/kit_test_util.h"

#include "kit/feedback/generation_progress_overlay.h"
#include "kit/overlay/overlay_layer.h"
#include "kit/theme/app_theme.h"
#include "kit/theme/theme_colors_of.h"
#include "kit/theme/themed_frame.h"

#include <QPushButton>
#include <QTest>

namespace mofan {
namespace {

// Fixture with a page of one button. The button's centre, (300, 200), is also the middle of the
// 600 x 400 window, so it lies right under the notice's card.
class ControlsGenerationProgress : public test::WithFakeClock {
protected:
    ControlsGenerationProgress()
    {
        window.resize(600, 400);
        button = new QPushButton("page", &window);
        button->setGeometry(250, 180, 100, 40);
        test::showActive(&window);
    }

    QWidget window;
    QPushButton* button = nullptr;
};

// One tick a second takes the text from 120 s down to zero, and the time-out comes one tick after
// zero. The steps add up to 89 + 1 + 1 + 29 = 120 ticks, then one more.
TEST_F(ControlsGenerationProgress, CountsDownFromTwoMinutesAndTimesOutOnceAfter121Ticks)
{
    int timeouts = 0;
    GenerationProgressOverlay* overlay = showGenerationProgressOverlay(&window, "正在生成角色属性...", [&] { ++timeouts; });
    ASSERT_NE(overlay, nullptr);
    // The colours are taken from the overlay's own theme, so the test holds for whichever theme
    // applies to it.
    const FixedColors& fixed = themeOf(overlay).fixedColors;
    EXPECT_EQ(overlay->countdownText(), "02:00");
    EXPECT_EQ(overlay->countdownColor(), fixed.countdownPlenty);

    advance(89'000);
    EXPECT_EQ(overlay->countdownText(), "00:31");
    advance(1'000);
    EXPECT_EQ(overlay->countdownText(), "00:30");
    // The colour changes below thirty seconds, not at thirty: 00:30 still counts as plenty and
    // 00:29 is short.
    EXPECT_EQ(overlay->countdownColor(), fixed.countdownPlenty);
    advance(1'000);
    EXPECT_EQ(overlay->countdownText(), "00:29");
    EXPECT_EQ(overlay->countdownColor(), fixed.countdownShort);

    advance(29'000); // 120 ticks: at zero, not yet timed out
    EXPECT_EQ(overlay->countdownText(), "00:00");
    EXPECT_EQ(timeouts, 0);
    advance(1'000);
    EXPECT_EQ(timeouts, 1);
    // Another minute proves that the callback is not repeated and that the text does not run below
    // zero.
    advance(60'000);
    EXPECT_EQ(timeouts, 1);
    EXPECT_EQ(overlay->countdownText(), "00:00") << "stays until its caller removes it";
    EXPECT_TRUE(OverlayLayer::of(&window)->entries().contains(overlay));
    overlay->remove();
    EXPECT_FALSE(OverlayLayer::of(&window)->entries().contains(overlay));
}

// A caller whose work is done early removes the notice and must not be told of a time-out later.
TEST_F(ControlsGenerationProgress, RemovedBeforeItsTimeOutItNeverTimesOut)
{
    int timeouts = 0;
    GenerationProgressOverlay* overlay = showGenerationProgressOverlay(&window, "提取中", [&] { ++timeouts; });
    advance(10'000);
    overlay->remove();
    // Completes deferred deletions before the clock moves on, so the long step runs with the
    // overlay really gone.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    advance(200'000);
    EXPECT_EQ(timeouts, 0);
    EXPECT_EQ(clock->activeTimerCount(), 0u);
}

// Looks at hit testing and not at real clicks: whatever lies topmost at a point would receive
// them.
TEST_F(ControlsGenerationProgress, CoversThePageAndTakesItsClicks)
{
    int pressed = 0;
    QObject::connect(button, &QPushButton::clicked, [&] { ++pressed; });
    // An empty callback is accepted by a caller that does not care about the time-out.
    GenerationProgressOverlay* overlay = showGenerationProgressOverlay(&window, "提取中", {});
    EXPECT_EQ(overlay->geometry(), window.rect());
    EXPECT_EQ(overlay->cardRect().size(), QSize(250, 160));
    EXPECT_EQ(overlay->cardRect().center(), window.rect().center());
    // One point lies under the card and over the button, the other at the page's corner, far from
    // the card.
    for (const QPoint at : {button->geometry().center(), QPoint(5, 5)}) {
        QWidget* hit = window.childAt(at);
        // Either the overlay itself or a widget inside it may be hit; both keep the click from the
        // page.
        EXPECT_TRUE(hit == overlay || overlay->isAncestorOf(hit));
    }

    // The card dims the page: black at 20 % in light mode.
    const QImage light = window.grab().toImage();
    const QColor corner = light.pixelColor(5, 5);
    EXPECT_LT(corner.lightness(), window.palette().color(QPalette::Window).lightness());
    overlay->remove();
}

// 160 px is the card's least height and 250 px its fixed width, so longer text can only add lines.
TEST_F(ControlsGenerationProgress, ALongMessageGrowsTheCardInsteadOfBeingCutOff)
{
    GenerationProgressOverlay* overlay = showGenerationProgressOverlay(
        &window, "正在根据模板提取文章结构，生成标题、段落要点与关键词，请稍候片刻", {});
    EXPECT_GT(overlay->cardRect().height(), 160);
    EXPECT_EQ(overlay->cardRect().width(), 250);
    overlay->remove();
}

// Callers keep a handle and not a plain pointer, because the overlay may go before they hide it.
// Hiding has to work with a live, an emptied and an outlived handle.
TEST_F(ControlsGenerationProgress, HidingThroughTheHandleRemovesItsOverlayOnceAndForgetsIt)
{
    int timeouts = 0;
    GenerationProgressHandle handle = showGenerationProgressOverlay(&window, "提取中", [&] { ++timeouts; });
    // Kept aside because hiding empties the handle. Afterwards it only serves as an address to
    // look for among the entries.
    GenerationProgressOverlay* shown = handle.data();
    ASSERT_NE(shown, nullptr);
    hideGenerationProgressOverlay(handle);
    EXPECT_TRUE(handle.isNull());
    EXPECT_FALSE(OverlayLayer::of(&window)->entries().contains(shown));

    // An empty handle, and a handle whose overlay has gone already, do nothing.
    hideGenerationProgressOverlay(handle);
    handle = showGenerationProgressOverlay(&window, "提取中", [&] { ++timeouts; });
    // Two handles to one overlay: hiding through the copy empties the copy at once, while the
    // other turns null when the overlay is destroyed.
    GenerationProgressHandle second = handle;
    hideGenerationProgressOverlay(second);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(handle.isNull()) << "the handle follows its overlay";
    hideGenerationProgressOverlay(handle);
    EXPECT_TRUE(OverlayLayer::of(&window)->entries().isEmpty());
    advance(200'000);
    EXPECT_EQ(timeouts, 0);
}

} // namespace
} // namespace mofan
