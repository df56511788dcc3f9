// Popovers: placement, the mask of the root popover, what Escape and a click
// outside close, and the anchored menu card.
#include "support/kit_test_util.h"

#include "kit/overlay/overlay_layer.h"
#include "kit/popover/anchored_popover.h"
#include "kit/popover/popover.h"
#include "kit/popover/popover_handle.h"
#include "kit/popover/popover_layout_delegate.h"
#include "kit/popover/popover_manager.h"
#include "support/async.h"

#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>

namespace mofan {
namespace {

// Tests popovers from the placement arithmetic up to whole open and close cycles. The layout tests
// ask a PopoverLayoutDelegate directly and need no window. The rest share a fixture that shows an
// 800 x 600 window, adds popovers to it and steps a fake clock through their 200 ms fades. An open
// popover shows up in two places that need not change together: the PopoverManager singleton,
// which tells what counts as open, and the window's OverlayLayer, which keeps a panel until its
// fade has ended. Since the manager is shared by the tests, each has to leave it empty.
TEST(ControlsPopoverLayout, PlacesByDirectionAndClampsIntoTheWindow)
{
    const QSizeF overlay(800, 600);
    const QSizeF panel(120, 60);
    // Unless a case says otherwise the anchor is 80 x 30, so one at (100, 100) ends at (180, 130).
    const auto linkAt = [](QPointF position, QSizeF size = QSizeF(80, 30)) {
        auto link = std::make_shared<PopoverAnchorLink>();
        link->position = position;
        link->size = size;
        return link;
    };
    struct Case {
        const char* name;
        QPointF anchor;
        PopoverDirection direction;
        QPointF offset;
        double padding;
        QPointF expected;
    };
    // The place is worked out from anchor and panel first and then held inside the padded window.
    // Right and centred gives x = 100 + 80 = 180 and y = 100 + 15 - 30 = 85. At the left edge x
    // would be 100 - 120 = -20 and becomes 0, or 8 with padding. At the right edge 760 + 80 = 840
    // becomes 800 - 120 = 680, or 672 with padding. At the bottom 580 + 30 = 610 becomes 600 - 60
    // - 8 = 532.
    const Case cases[] = {
        {"right, top aligned", {100, 100}, PopoverDirection::rightWithTopAligned, {}, 0, {180, 100}},
        {"right, centred", {100, 100}, PopoverDirection::rightWithCenterAligned, {}, 0, {180, 85}},
        {"below, centred", {100, 100}, PopoverDirection::bottomWithCenterAligned, {}, 0, {80, 130}},
        {"left, centred", {300, 100}, PopoverDirection::leftWithCenterAligned, {}, 0, {180, 85}},
        {"offset shifts the anchor", {100, 100}, PopoverDirection::bottomWithCenterAligned, {10, 5}, 0, {90, 135}},
        {"left edge", {100, 100}, PopoverDirection::leftWithCenterAligned, {}, 0, {0, 85}},
        {"left edge with padding", {100, 100}, PopoverDirection::leftWithCenterAligned, {}, 8, {8, 85}},
        {"right edge", {760, 100}, PopoverDirection::rightWithTopAligned, {}, 0, {680, 100}},
        {"right edge with padding", {760, 100}, PopoverDirection::rightWithTopAligned, {}, 8, {672, 100}},
        {"bottom edge with padding", {100, 580}, PopoverDirection::bottomWithCenterAligned, {}, 8, {80, 532}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const PopoverLayoutDelegate delegate(linkAt(c.anchor), c.direction, c.offset,
                                             QMarginsF(c.padding, c.padding, c.padding, c.padding));
        EXPECT_EQ(delegate.panelPosition(overlay, panel), c.expected);
    }

    // A link whose position and size were never set must still give a place, the origin, rather
    // than fail.
    const PopoverLayoutDelegate unplaced(std::make_shared<PopoverAnchorLink>(), PopoverDirection::rightWithTopAligned);
    EXPECT_EQ(unplaced.panelPosition(overlay, panel), QPointF(0, 0)) << "no anchor rectangle yet";
    const PopoverLayoutDelegate padded(linkAt({0, 0}), PopoverDirection::rightWithTopAligned, {}, QMarginsF(8, 6, 8, 6));
    // The padding comes off both sides: 800 - 2 * 8 = 784 and 600 - 2 * 6 = 588.
    EXPECT_EQ(padded.maxPanelSize(overlay), QSizeF(784, 588));
}

TEST(ControlsPopoverLayout, RelaysOutOnlyForAnotherDirectionOrAnotherAnchorLink)
{
    auto link = std::make_shared<PopoverAnchorLink>();
    // Equal in content but a separate object, which shows that links are compared by identity and
    // not by value.
    auto twin = std::make_shared<PopoverAnchorLink>(*link);
    const PopoverLayoutDelegate base(link, PopoverDirection::bottomWithCenterAligned, {1, 1});
    // A changed offset alone, (9, 9) against (1, 1), does not ask for a new layout.
    EXPECT_FALSE(PopoverLayoutDelegate(link, PopoverDirection::bottomWithCenterAligned, {9, 9}).shouldRelayout(base));
    EXPECT_TRUE(PopoverLayoutDelegate(link, PopoverDirection::rightWithTopAligned, {1, 1}).shouldRelayout(base));
    EXPECT_TRUE(PopoverLayoutDelegate(twin, PopoverDirection::bottomWithCenterAligned, {1, 1}).shouldRelayout(base));
}

// A window with anchors at known places; every popover it opens is closed again
// when the test ends, so the one manager starts empty for the next test.
class ControlsPopover : public test::WithFakeClock {
protected:
    ControlsPopover()
    {
        window.resize(800, 600);
        test::showActive(&window);
    }
    ~ControlsPopover() override
    {
        // One call closes only down to the newest barrier, so older popovers can remain and the
        // loop has to ask again until none are left.
        while (!PopoverManager::instance().isEmpty())
            PopoverManager::instance().dismissTopPopovers();
        // Dismissed popovers leave the manager at once but their panels fade on. This runs the
        // fades out while the window still exists, as members are destroyed only after this body.
        advance(1000);
        test::processPendingEvents();
    }

    Popover* addPopover(Popover::Params params, QRect geometry)
    {
        // The window becomes the parent and so deletes the popover, unless a test deletes it
        // earlier.
        auto* popover = new Popover(std::move(params), &window);
        popover->setGeometry(geometry);
        // A child added to a window that is already visible stays hidden until it is shown itself.
        popover->show();
        QApplication::processEvents();
        return popover;
    }

    // The size is fixed so that the tests can work out the panel's exact geometry from the anchor.
    static QWidget* panelOf(QSize size, const QString& text = "面板")
    {
        auto* panel = new QLabel(text);
        panel->setFixedSize(size);
        return panel;
    }

    // Clicks what lies at `point` of the window, as the pointer would.
    void clickAt(QPoint point, Qt::MouseButton button = Qt::LeftButton)
    {
        QWidget* target = window.childAt(point);
        // childAt() returns null where only the bare window lies; the click then goes to the
        // window itself.
        if (!target)
            target = &window;
        QTest::mouseClick(target, button, {}, target->mapFrom(&window, point));
    }

    // Handles pending events before counting, so that queued removals are done. The clock stands
    // still here, so a panel in the middle of its fade is still counted.
    int overlayEntries()
    {
        test::processPendingEvents();
        return int(OverlayLayer::of(&window)->entries().size());
    }

    QWidget window;
};

TEST_F(ControlsPopover, ClickOpensWithAFadeAndSlideBelowTheAnchor)
{
    auto* popover = addPopover({.child = new QPushButton("选项"),
                                .popupBuilder = [] { return panelOf({120, 60}); },
                                .direction = PopoverDirection::bottomWithCenterAligned},
                               QRect(100, 100, 80, 30));
    QTest::mouseClick(popover->child(), Qt::LeftButton);
    ASSERT_TRUE(popover->isOpen());
    PopoverOverlayContent* content = popover->overlayContent();
    ASSERT_NE(content, nullptr);
    EXPECT_DOUBLE_EQ(content->panelOpacity(), 0.0);
    // The final place is x = 100 + 40 - 60 = 80 and y = 100 + 30 = 130; the slide begins at 125.
    EXPECT_EQ(content->panelGeometry(), QRect(80, 125, 120, 60)) << "starts 5 px higher";
    advance(100);
    // Half of the 200 ms has passed. The wide bounds ask only that the fade is under way and leave
    // its curve open.
    EXPECT_GT(content->panelOpacity(), 0.2);
    EXPECT_LT(content->panelOpacity(), 0.8);
    advance(100);
    EXPECT_DOUBLE_EQ(content->panelOpacity(), 1.0);
    EXPECT_EQ(content->panelGeometry(), QRect(80, 130, 120, 60));
    EXPECT_TRUE(content->panel()->isVisible());
}

TEST_F(ControlsPopover, RootHasTheMaskAndAClickOutsideClosesEveryOpenPopover)
{
    QStringList closed;
    QPointer<Popover> nested;
    auto* root = addPopover({.child = new QPushButton("根"),
                             .popupBuilder =
                                 [&]() -> QWidget* {
                                     // Runs only when the root opens, so the nested popover does
                                     // not exist before then. It is a child of this panel and is
                                     // deleted with it, which the QPointer outside notices.
                                     auto* panel = new QWidget;
                                     panel->setFixedSize(200, 100);
                                     nested = new Popover({.child = new QPushButton("子", nullptr),
                                                           .popupBuilder = [] { return panelOf({100, 50}, "子面板"); },
                                                           .direction = PopoverDirection::rightWithTopAligned,
                                                           .onClose = [&] { closed << "nested"; }},
                                                          panel);
                                     // No show() is needed: the panel is not visible yet, and its
                                     // children appear together with it.
                                     nested->setGeometry(10, 10, 80, 30);
                                     return panel;
                                 },
                             .direction = PopoverDirection::bottomWithCenterAligned,
                             .onClose = [&] { closed << "root"; }},
                            QRect(100, 100, 80, 30));
    QTest::mouseClick(root->child(), Qt::LeftButton);
    advance(200);
    ASSERT_TRUE(root->isOpen());
    EXPECT_TRUE(root->overlayContent()->hasMask());
    // The mask covers the whole window, anchor included.
    EXPECT_EQ(window.childAt(QPoint(700, 500)), root->overlayContent());
    // This point lies within the anchor's rectangle, so a second click on the anchor would meet
    // the mask and not the button.
    EXPECT_EQ(window.childAt(QPoint(120, 110)), root->overlayContent());

    ASSERT_TRUE(nested);
    QTest::mouseClick(nested->child(), Qt::LeftButton);
    advance(200);
    ASSERT_TRUE(nested->isOpen());
    EXPECT_FALSE(nested->overlayContent()->hasMask());
    EXPECT_EQ(PopoverManager::instance().size(), 2u);
    EXPECT_EQ(window.childAt(QPoint(700, 500)), root->overlayContent()) << "a nested popover lets clicks through";

    // The nested popover has no mask, so this click lands on the root's, and that closes the whole
    // chain.
    clickAt(QPoint(700, 500));
    EXPECT_TRUE(PopoverManager::instance().isEmpty()) << "both leave the manager at once";
    EXPECT_TRUE(closed.isEmpty()) << "onClose waits for the closing animation";
    advance(200);
    // The newest closes first, so the nested popover reports before the root that holds it.
    EXPECT_EQ(closed, (QStringList{"nested", "root"}));
    EXPECT_EQ(overlayEntries(), 0);
}

TEST_F(ControlsPopover, EscapeClosesDownToTheNewestBarrierOnly)
{
    QStringList closed;
    PopoverHandle a, b, c;
    // The lambdas run long after this call has returned, so they copy name instead of keeping the
    // reference. Without trigger actions a popover opens only through its handle.
    const auto make = [&](PopoverHandle* handle, const QString& name, bool barrier, int y) {
        addPopover({.child = new QLabel(name),
                    .handle = handle,
                    .popupBuilder = [name] { return panelOf({100, 40}, name); },
                    .triggerActions = PopoverTrigger::none,
                    .direction = PopoverDirection::rightWithTopAligned,
                    .onClose = [&closed, name] { closed << name; },
                    .asBarrier = barrier},
                   QRect(20, y, 60, 20));
    };
    make(&a, "a", false, 20);
    make(&b, "b", true, 120);
    make(&c, "c", false, 220);
    // The order of opening decides which popover is newest, so c ends up on top, above the barrier
    // b.
    a.openPopover();
    b.openPopover();
    c.openPopover();
    advance(200);
    ASSERT_EQ(PopoverManager::instance().size(), 3u);
    // Also guards the key press below, which needs a focus widget to be sent to.
    ASSERT_TRUE(c.popover()->overlayContent()->isAncestorOf(QApplication::focusWidget()))
        << "the newest panel takes the focus";

    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    advance(200);
    // Closing starts at the newest: c is no barrier, so it goes on to b, which closes too and,
    // being a barrier, ends the run before a.
    EXPECT_EQ(closed, (QStringList{"c", "b"}));
    EXPECT_TRUE(a.popover()->isOpen()) << "older popovers stay below the barrier";
    EXPECT_FALSE(b.popover()->isOpen());

    // The panels that held the focus are gone, so it is moved into a's panel for the next Escape
    // to arrive there.
    a.popover()->overlayContent()->focusPanel();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    advance(200);
    EXPECT_EQ(closed, (QStringList{"c", "b", "a"}));
    EXPECT_EQ(overlayEntries(), 0);
}

TEST_F(ControlsPopover, ToggleAndHandleCloseAtOnceWhileAnimatedHideFades)
{
    int closes = 0;
    PopoverHandle handle;
    auto* popover = addPopover({.child = new QLabel("锚"),
                                .handle = &handle,
                                .popupBuilder = [] { return panelOf({100, 40}); },
                                .onClose = [&] { ++closes; }},
                               QRect(20, 20, 60, 20));
    popover->togglePopover();
    advance(200);
    ASSERT_TRUE(popover->isOpen());
    popover->togglePopover();
    EXPECT_FALSE(popover->isOpen());
    // The clock has not moved since the toggle, so onClose must have been called within it.
    EXPECT_EQ(closes, 1) << "closed without waiting for an animation";
    EXPECT_EQ(overlayEntries(), 0);

    handle.openPopover();
    advance(200);
    handle.closePopover();
    EXPECT_EQ(closes, 2);
    EXPECT_EQ(overlayEntries(), 0);

    handle.openPopover();
    advance(200);
    // With animation the popover counts as open for the whole 200 ms: at 100 ms the panel has
    // begun to fade, and only at 200 ms is it closed and the third onClose counted.
    popover->hidePopover(true);
    EXPECT_TRUE(popover->isOpen()) << "an animated hide keeps it until the fade ends";
    advance(100);
    EXPECT_LT(popover->overlayContent()->panelOpacity(), 1.0);
    advance(100);
    EXPECT_FALSE(popover->isOpen());
    EXPECT_EQ(closes, 3);

    handle.openPopover();
    // The first argument turns the animation off, the second the call to onClose.
    popover->hidePopover(false, false);
    EXPECT_EQ(closes, 3) << "a silent hide does not call onClose";
}

TEST_F(ControlsPopover, OpenAndClosePopoverThroughAHandle)
{
    // A handle that was never given to a popover has nothing to act on, so opening and closing
    // through it must do nothing.
    PopoverHandle unattached;
    openPopover(unattached);
    closePopover(unattached);
    EXPECT_TRUE(PopoverManager::instance().isEmpty());

    int closes = 0;
    PopoverHandle handle;
    auto* popover = addPopover({.child = new QLabel("锚"),
                                .handle = &handle,
                                .popupBuilder = [] { return panelOf({100, 40}); },
                                .triggerActions = PopoverTrigger::none,
                                .onClose = [&] { ++closes; }},
                               QRect(20, 20, 60, 20));
    openPopover(handle);
    EXPECT_TRUE(popover->isOpen());
    // Lets the opening fade finish, so that the close starts from a fully shown panel.
    advance(Popover::kAnimationMs);
    closePopover(handle);
    EXPECT_FALSE(popover->isOpen()) << "no closing animation";
    EXPECT_EQ(overlayEntries(), 0);
    EXPECT_EQ(closes, 1);
    closePopover(handle);
    EXPECT_EQ(closes, 1) << "nothing to close";

    // The handle outlives its popover here and has to forget it; the two calls below must then do
    // nothing, as with the unattached handle.
    delete popover;
    openPopover(handle);
    closePopover(handle);
    EXPECT_TRUE(PopoverManager::instance().isEmpty());
}

TEST_F(ControlsPopover, SecondaryClickAndHoverTriggers)
{
    auto* secondary = addPopover({.child = new QPushButton("右键"),
                                  .popupBuilder = [] { return panelOf({80, 40}); },
                                  .triggerActions = PopoverTrigger::secondaryClick},
                                 QRect(20, 20, 60, 20));
    QTest::mouseClick(secondary->child(), Qt::LeftButton);
    EXPECT_FALSE(secondary->isOpen()) << "a primary click is not its trigger";
    QTest::mouseClick(secondary->child(), Qt::RightButton);
    EXPECT_TRUE(secondary->isOpen());
    // Closed before the hover part, so that the entry count at the end concerns the hover popover
    // alone.
    secondary->hidePopover();

    auto* hover = addPopover({.child = new QLabel("悬停"),
                              .popupBuilder = [] { return panelOf({80, 40}); },
                              .triggerActions = PopoverTrigger::hover},
                             QRect(20, 120, 60, 20));
    // The event is made by hand and sent to the popover itself, so the test does not depend on
    // where the real pointer is.
    QEnterEvent enter(QPointF(1, 1), QPointF(1, 1), QPointF(1, 1));
    QApplication::sendEvent(hover, &enter);
    EXPECT_TRUE(hover->isOpen());
    QApplication::sendEvent(hover, &enter);
    // Gives a replaced panel the time to fade out; until then it would still be counted beside the
    // new one.
    advance(Popover::kAnimationMs);
    EXPECT_EQ(overlayEntries(), 1) << "opening again replaces the panel rather than adding one";
}

TEST_F(ControlsPopover, ReopeningFadesTheOpenPanelOutWithItsCloseWhileTheNewOneOpensAtOnce)
{
    int closes = 0;
    int builds = 0;
    PopoverHandle handle;
    // The counter shows that the builder runs anew at each opening and that no old panel is
    // reused.
    auto* popover = addPopover({.child = new QLabel("锚"),
                                .handle = &handle,
                                .popupBuilder = [&] { return panelOf({100, 40}, QString("面板 %1").arg(++builds)); },
                                .triggerActions = PopoverTrigger::none,
                                .onClose = [&] { ++closes; }},
                               QRect(20, 20, 60, 20));
    handle.openPopover();
    advance(200);
    // The first content is destroyed when its fade ends, so it is held by a QPointer that can be
    // checked afterwards.
    QPointer<PopoverOverlayContent> first = popover->overlayContent();
    ASSERT_TRUE(first);

    handle.openPopover();
    PopoverOverlayContent* second = popover->overlayContent();
    ASSERT_NE(second, first.data());
    EXPECT_TRUE(popover->isOpen());
    EXPECT_EQ(PopoverManager::instance().size(), 1u) << "only the new panel counts as open";
    EXPECT_EQ(closes, 0) << "onClose waits for the old panel's fade";
    // The old panel is still fading in the overlay although the manager already counts only the
    // new one.
    EXPECT_EQ(overlayEntries(), 2);
    EXPECT_EQ(window.childAt(QPoint(700, 500)), second) << "the new panel's mask takes the clicks outside";

    advance(100);
    ASSERT_TRUE(first);
    EXPECT_GT(first->panelOpacity(), 0.0);
    EXPECT_LT(first->panelOpacity(), 1.0);
    EXPECT_GT(second->panelOpacity(), 0.0) << "the new panel fades in meanwhile";
    advance(100);
    EXPECT_EQ(closes, 1);
    EXPECT_EQ(overlayEntries(), 1);
    EXPECT_FALSE(first);
    EXPECT_DOUBLE_EQ(second->panelOpacity(), 1.0);
    EXPECT_TRUE(popover->isOpen()) << "the old panel's end leaves the new one open";

    // Reopened while Escape's fade runs: that close still reports once.
    PopoverManager::instance().dismissTopPopovers();
    // Stops 50 ms into the 200 ms fade, so the reopening meets a panel that is already on its way
    // out.
    advance(50);
    handle.openPopover();
    advance(200);
    // One close from the first reopening and one from the dismissal; reopening during the fade
    // must not add a third.
    EXPECT_EQ(closes, 2);
    EXPECT_TRUE(popover->isOpen());
    EXPECT_EQ(overlayEntries(), 1);
    // One build for each of the three openPopover() calls.
    EXPECT_EQ(builds, 3);
}

TEST_F(ControlsPopover, RemovedWhileOpenLeavesNoPanelAndDoesNotCallOnClose)
{
    int closes = 0;
    auto* popover = addPopover({.child = new QLabel("锚"),
                                .popupBuilder = [] { return panelOf({100, 40}); },
                                .triggerActions = PopoverTrigger::none,
                                .onClose = [&] { ++closes; }},
                               QRect(20, 20, 60, 20));
    popover->showPopover();
    advance(200);
    ASSERT_EQ(overlayEntries(), 1);
    // Deleting an open popover takes its panel out of the manager and the overlay without waiting
    // for a fade, and the owner gets no onClose.
    delete popover;
    EXPECT_TRUE(PopoverManager::instance().isEmpty());
    EXPECT_EQ(overlayEntries(), 0);
    EXPECT_EQ(closes, 0);

    // Hidden from view (a page switched away): the same.
    auto* hidden = addPopover({.child = new QLabel("锚"),
                               .popupBuilder = [] { return panelOf({100, 40}); },
                               .onClose = [&] { ++closes; }},
                              QRect(20, 20, 60, 20));
    hidden->showPopover();
    // Hiding the widget counts as removal: the popover closes at once and silently, though the
    // object itself lives on.
    hidden->hide();
    EXPECT_FALSE(hidden->isOpen());
    EXPECT_EQ(overlayEntries(), 0);
    EXPECT_EQ(closes, 0);

    // Removed while its closing animation runs: the panel goes with it.
    auto* fading = addPopover({.child = new QLabel("锚"),
                               .popupBuilder = [] { return panelOf({100, 40}); },
                               .onClose = [&] { ++closes; }},
                              QRect(20, 20, 60, 20));
    fading->showPopover();
    advance(200);
    PopoverManager::instance().dismissTopPopovers();
    advance(50);
    delete fading;
    // Runs past the moment the fade would have ended, to show that nothing left over from it calls
    // onClose later.
    advance(200);
    EXPECT_EQ(overlayEntries(), 0);
    EXPECT_EQ(closes, 0);
}

TEST_F(ControlsPopover, AnchoredPanelKeepsWithinItsConstraintsAndTheWindow)
{
    auto* anchored = new AnchoredPopover({.child = new QPushButton("更多"),
                                          .popupBuilder = [] { return panelOf({1000, 1000}, "大"); },
                                          .direction = PopoverDirection::bottomWithCenterAligned,
                                          .constraints = {.maxWidth = 240, .maxHeight = 400},
                                          .margin = QMargins(6, 6, 6, 6),
                                          .windowPadding = QMarginsF(8, 8, 8, 8)},
                                         &window);
    anchored->setGeometry(700, 20, 60, 24);
    anchored->show();
    QApplication::processEvents();
    QTest::mouseClick(anchored->child(), Qt::LeftButton);
    advance(200);
    ASSERT_TRUE(anchored->isOpen());
    EXPECT_FALSE(anchored->params().asBarrier);
    const QRect panel = anchored->overlayContent()->panelGeometry();
    EXPECT_LE(panel.width(), 240);
    EXPECT_LE(panel.height(), 400);
    // Centred on the anchor's middle at x = 730, a panel 240 wide would reach 850; it has to move
    // left to end by 792.
    EXPECT_LE(panel.right(), 800 - 8) << "kept inside the window padding";
    // The anchor's bottom edge, 20 + 24; the margin of 6 does not push the reported geometry down.
    EXPECT_EQ(panel.top(), 44);

    const auto contexts = PopoverManager::instance().entryContexts();
    ASSERT_EQ(contexts.size(), 1u);
    // The id is matched as any number, while the rest of the text has to match exactly from start
    // to end.
    EXPECT_TRUE(QRegularExpression("^OverlayEntryContext\\(id: \\d+, asBarrier: false, popoverState: null\\)$")
                    .match(toString(contexts[0]))
                    .hasMatch())
        << toString(contexts[0]).toStdString();
}

} // namespace
} // namespace mofan
