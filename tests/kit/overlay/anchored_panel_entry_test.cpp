// Floating panels anchored to a view: where they sit, whether the page under
// them still takes clicks, and what closes them.
#include "support/kit_test_util.h"

#include "kit/overlay/anchored_panel_entry.h"

#include <QPushButton>
#include <QTest>

namespace mofan {
namespace {

// Anchors a 120 px high panel to a widget in a 500 x 400 window and checks its place, the clicks
// that reach the page, dismissal and fading. The fixture puts the anchor near the top left and a
// button that counts its presses further down. open() shows a panel 44 px below the anchor's top
// edge, and clickAt() then tells whether the panel, a dismiss layer or the button gets a click. An
// empty onDismiss means no dismiss layer. Each test removes its own entry, and the fade runs on
// the fake clock.
class ControlsAnchoredPanel : public test::WithFakeClock {
protected:
    ControlsAnchoredPanel()
    {
        window.resize(500, 400);
        anchor = new QWidget(&window);
        anchor->setGeometry(40, 30, 200, 40);
        below = new QPushButton("page", &window);
        below->setGeometry(300, 300, 100, 40);
        QObject::connect(below, &QPushButton::clicked, [this] { ++pagePresses; });
        test::showActive(&window);
    }
    AnchoredPanelEntry* open(std::function<void()> onDismiss)
    {
        // Only the height is fixed, which leaves the entry free to give the panel its anchor's
        // width.
        auto* panel = new QWidget;
        panel->setFixedHeight(120);
        return AnchoredPanelEntry::show(
            {.anchor = anchor, .panel = panel, .offset = QPoint(0, 44), .onDismiss = std::move(onDismiss)});
    }
    // A click where a user would click: on whatever the window shows there.
    void clickAt(QPoint at)
    {
        // childAt() returns the topmost visible child, so a layer lying over the button gets the
        // click in its place. The point has to lie on some child of the window.
        QWidget* target = window.childAt(at);
        QTest::mouseClick(target, Qt::LeftButton, {}, target->mapFrom(&window, at));
    }

    QWidget window;
    QWidget* anchor = nullptr;
    QPushButton* below = nullptr;
    int pagePresses = 0;
};

TEST_F(ControlsAnchoredPanel, SitsUnderItsAnchorAsWideAsItAndFollowsIt)
{
    AnchoredPanelEntry* entry = open({});
    ASSERT_NE(entry, nullptr);
    // The top is the anchor's 30 plus the offset's 44; the width of 200 is the anchor's, the
    // height of 120 the panel's own.
    EXPECT_EQ(entry->panel()->geometry(), QRect(40, 74, 200, 120));
    anchor->setGeometry(60, 50, 150, 40);
    // No events are processed since the anchor moved, so the panel has to follow within
    // setGeometry() itself.
    EXPECT_EQ(entry->panel()->geometry(), QRect(60, 94, 150, 120));
    window.resize(600, 500);
    EXPECT_EQ(entry->panel()->geometry(), QRect(60, 94, 150, 120));
    entry->remove();
}

TEST_F(ControlsAnchoredPanel, WithoutADismissLayerThePageBesideThePanelStillTakesClicks)
{
    AnchoredPanelEntry* entry = open({});
    clickAt(below->geometry().center());
    EXPECT_EQ(pagePresses, 1);
    EXPECT_NE(window.childAt(QPoint(100, 100)), below);
    entry->remove();
}

TEST_F(ControlsAnchoredPanel, WithADismissLayerAPressBesideThePanelOnlyDismisses)
{
    int dismissed = 0;
    AnchoredPanelEntry* entry = open([&] { ++dismissed; });
    clickAt(QPoint(100, 100)); // on the panel
    EXPECT_EQ(dismissed, 0);
    clickAt(below->geometry().center());
    EXPECT_EQ(dismissed, 1);
    EXPECT_EQ(pagePresses, 0);
    entry->remove();
}

TEST_F(ControlsAnchoredPanel, OutlivesItsAnchorWithoutTouchingIt)
{
    AnchoredPanelEntry* entry = open({});
    QPointer<QWidget> panel = entry->panel();
    delete anchor;
    anchor = nullptr;
    panel->setFixedHeight(60); // asks for a new place
    QApplication::processEvents();
    entry->remove();
    // processEvents() leaves deferred deletions pending outside an event loop, so they are flushed
    // by hand before the panel is expected gone.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(panel);
}

TEST_F(ControlsAnchoredPanel, ADismissLayerMayDimTheWindowAndTheEntryMayFadeIn)
{
    // Right of the panel and clear of the button, so only the window's background and the barrier
    // colour this pixel.
    const QPoint beside(400, 20);
    const QColor plain = window.grab().toImage().pixelColor(beside);
    auto* panel = new QWidget;
    panel->setFixedHeight(120);
    AnchoredPanelEntry* entry = AnchoredPanelEntry::show({.anchor = anchor,
                                                          .panel = panel,
                                                          .offset = QPoint(0, 44),
                                                          .onDismiss = [] {},
                                                          .barrier = QColor(0, 0, 0, 77),
                                                          .fadeInMs = 200});
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(window.grab().toImage().pixelColor(beside), plain) << "not yet faded in";
    advance(100);
    const int halfway = window.grab().toImage().pixelColor(beside).lightness();
    EXPECT_LT(halfway, plain.lightness());
    advance(100);
    const int dimmed = window.grab().toImage().pixelColor(beside).lightness();
    EXPECT_LT(dimmed, halfway);
    // Black at alpha 77 covers 77/255, about 30 %, and leaves 0.7 of the lightness.
    EXPECT_NEAR(dimmed, plain.lightness() * 0.7, 3);
    entry->remove();
}

} // namespace
} // namespace mofan
