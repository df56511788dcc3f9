// The floating language and style lists of the AI assistant block: where
// they open, what a press inside or outside does, the handler that hears
// every press, the choice handed on after the panel has gone, the entrance.
#include "ai_editing/assistant/ai_scenario_submenu.h"

#include "ai_editing/assistant/ai_operation_type.h"
#include "core/clock/fake_clock.h"
#include "kit/text/general_text.h"
#include "support/kit_test_util.h"

#include <QApplication>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <memory>

using namespace mofan;

namespace {

// Opens the floating option list beside an anchor row and checks its place, its entrance, how
// presses close it and when a choice is handed on. Time comes from a fake clock, so delays and
// animation move only when a test calls advance(). open() returns a QPointer, which turns null
// once the submenu is deleted, so tests can tell a closed panel from a destroyed one. Closing and
// deleting are separate steps: pending events must be processed before the rows are gone.
class AiScenarioSubmenuTest : public ::testing::Test {
protected:
    // The fake clock is installed before any submenu can open, so its timers run on it. The widget
    // called outside lies in the far corner, clear of wherever the panel opens.
    AiScenarioSubmenuTest()
    {
        Clock::setInstance(clock);
        window->resize(800, 700);
        view = new QWidget(window.get());
        view->setGeometry(100, 300, 500, 300);
        anchor = new QWidget(view);
        anchor->setGeometry(20, 60, 300, 32);
        outside = new QWidget(window.get());
        outside->setGeometry(700, 650, 50, 30);
        test::showActive(window.get());
    }
    // The window goes first, while the fake clock is still in place, and deletions still queued
    // are processed before the clock is taken away.
    ~AiScenarioSubmenuTest() override
    {
        window.reset();
        test::processPendingEvents();
        Clock::setInstance(nullptr);
    }
    QPointer<AiScenarioSubmenu> open(const QStringList& options)
    {
        chosen.clear();
        QPointer<AiScenarioSubmenu> submenu =
            showScenarioSubmenu(view, [this](const QString& label) { chosen << label; }, options, anchor);
        QApplication::processEvents();
        return submenu;
    }
    // With 0 no time passes, but work waiting for the next frame gets its turn; the tests rely on
    // this to receive a choice.
    void advance(qint64 ms)
    {
        clock->advance(ms);
        QApplication::processEvents();
    }
    // Searches the whole window rather than the view, and returns null once the panel has been
    // deleted.
    QWidget* optionRow(const QString& label) const
    {
        return window->findChild<QWidget*>(QStringLiteral("aiSubmenuOption_") + label);
    }

    std::shared_ptr<FakeClock> clock = std::make_shared<FakeClock>();
    std::unique_ptr<QWidget> window = std::make_unique<QWidget>();
    QWidget* view = nullptr;
    QWidget* anchor = nullptr;
    QWidget* outside = nullptr;
    QStringList chosen;
};

} // namespace

TEST_F(AiScenarioSubmenuTest, ItOpensBesideTheRowBelowForTheLanguagesAboveForTheStyles)
{
    // The anchor's top left in the window: (120, 360), 300 wide.
    struct Case {
        QStringList options;
        QString title;
        int top;
    };
    // The two plain lists mark the boundary: five options still open below the anchor's top, at
    // 400, while six open above it, at 200.
    const std::vector<Case> cases = {
        {translateLanguageOptions(), "选择语言", 360 + 40},
        {rewriteStyleOptions(), "选择风格", 360 - 160},
        {QStringList{"1", "2", "3", "4", "5"}, "选择风格", 360 + 40},
        {QStringList{"1", "2", "3", "4", "5", "6"}, "选择风格", 360 - 160},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.options.size());
        QPointer<AiScenarioSubmenu> submenu = open(c.options);
        ASSERT_TRUE(submenu);
        // The panel grows during its entrance, so position and width are measured after it has
        // finished.
        advance(AiScenarioSubmenu::kEntranceMs);
        // Horizontally the origin is 120 + 300 - 190 = 230. The panel starts 8 further in, at 238,
        // and with its width of 180 ends at 418, just inside the anchor's right edge at 420.
        EXPECT_EQ(submenu->origin(), QPoint(120 + 300 - 190, c.top));
        QWidget* panel = submenu->panel();
        ASSERT_NE(panel, nullptr);
        EXPECT_EQ(panel->mapTo(window.get(), QPoint(0, 0)), QPoint(120 + 300 - 190 + 8, c.top));
        EXPECT_EQ(panel->width(), 180);
        EXPECT_EQ(submenu->title(), c.title);
        auto* title = panel->findChild<GeneralText*>(QStringLiteral("aiScenarioSubmenuTitle"));
        ASSERT_NE(title, nullptr);
        EXPECT_EQ(title->text(), c.title);
        for (const QString& option : c.options)
            EXPECT_NE(optionRow(option), nullptr) << option.toStdString();
        // The old rows must be gone before the next case: the last two lists share the labels 1 to
        // 5, so leftovers would satisfy the lookup.
        submenu->close();
        test::processPendingEvents();
    }
}

TEST_F(AiScenarioSubmenuTest, APressInsideKeepsItAndOneOutsideClosesItWithoutAChoice)
{
    QPointer<AiScenarioSubmenu> submenu = open(rewriteStyleOptions());
    // The handler that hears presses outside is installed after a delay; a press before that would
    // not close the panel.
    advance(AiScenarioSubmenu::kHandlerDelayMs);
    ASSERT_TRUE(submenu->hasPointerHandler());
    advance(AiScenarioSubmenu::kEntranceMs);
    // On the title: inside the panel, no option.
    QTest::mousePress(submenu->panel(), Qt::LeftButton, {}, QPoint(20, 6));
    QTest::mouseRelease(submenu->panel(), Qt::LeftButton, {}, QPoint(20, 6));
    QApplication::processEvents();
    ASSERT_TRUE(submenu);
    EXPECT_FALSE(submenu->isClosed());
    EXPECT_TRUE(submenu->panel()->isVisible());

    QTest::mouseClick(outside, Qt::LeftButton);
    advance(0);
    EXPECT_TRUE(chosen.isEmpty());
    // The submenu may be closed or already deleted at this point; both are accepted until the
    // pending events have run.
    EXPECT_TRUE(!submenu || submenu->isClosed());
    test::processPendingEvents();
    EXPECT_EQ(optionRow("更专业"), nullptr);
    EXPECT_FALSE(submenu);
}

TEST_F(AiScenarioSubmenuTest, ClosedWithinAHundredMillisecondsItNeverHearsEveryPress)
{
    QPointer<AiScenarioSubmenu> submenu = open(translateLanguageOptions());
    advance(50);
    submenu->close();
    EXPECT_FALSE(submenu->hasPointerHandler());
    // Time goes on after the close so that an installation still waiting would get its chance and
    // be noticed.
    advance(100);
    EXPECT_TRUE(!submenu || !submenu->hasPointerHandler());
    // A second close does nothing.
    if (submenu)
        submenu->close();
    test::processPendingEvents();
    EXPECT_FALSE(submenu);
}

TEST_F(AiScenarioSubmenuTest, TheChoiceRunsInTheFrameAfterThePanelHasGone)
{
    QPointer<AiScenarioSubmenu> submenu = open(rewriteStyleOptions());
    advance(AiScenarioSubmenu::kHandlerDelayMs + AiScenarioSubmenu::kEntranceMs);
    QTest::mouseClick(optionRow("更专业"), Qt::LeftButton);
    QApplication::processEvents();
    // The submenu object outlives its closing, and the choice is still held back at this point.
    ASSERT_TRUE(submenu);
    EXPECT_TRUE(submenu->isClosed());
    EXPECT_TRUE(chosen.isEmpty());
    test::processPendingEvents();
    EXPECT_EQ(optionRow("更专业"), nullptr);
    // Processing events removed the panel but did not deliver the choice; that takes a frame of
    // the clock.
    advance(0);
    EXPECT_EQ(chosen, QStringList{"更专业"});

    // A later press anywhere, or another choice, changes nothing.
    QTest::mouseClick(outside, Qt::LeftButton);
    advance(0);
    EXPECT_EQ(chosen, QStringList{"更专业"});
    test::processPendingEvents();
    EXPECT_FALSE(submenu);
}

TEST_F(AiScenarioSubmenuTest, ItFadesInAndGrowsFromNinetyFivePercentOverAHundredAndFiftyMilliseconds)
{
    QPointer<AiScenarioSubmenu> submenu = open(translateLanguageOptions());
    QWidget* panel = submenu->panel();
    EXPECT_DOUBLE_EQ(submenu->entrance(), 0);
    advance(0);
    EXPECT_LT(panel->width(), 180);
    // The lower bound is the starting scale: 180 * 0.95 = 171.
    EXPECT_GE(panel->width(), 171);
    // Halfway through, the bounds are loose on purpose of the check: progress has to be under way
    // but unfinished, whatever the easing curve.
    advance(AiScenarioSubmenu::kEntranceMs / 2);
    EXPECT_GT(submenu->entrance(), 0.3);
    EXPECT_LT(submenu->entrance(), 1);
    // Now one and a half durations have passed, so this also shows that the entrance stops at
    // exactly 1.
    advance(AiScenarioSubmenu::kEntranceMs);
    EXPECT_DOUBLE_EQ(submenu->entrance(), 1);
    EXPECT_EQ(panel->width(), 180);
}

TEST_F(AiScenarioSubmenuTest, AChoiceAfterTheBlockHasGoneDoesNothing)
{
    QPointer<AiScenarioSubmenu> submenu = open(translateLanguageOptions());
    advance(AiScenarioSubmenu::kEntranceMs);
    // This deletes the anchor too, as it is a child of the view. The submenu object is still there
    // to be called.
    delete view;
    view = nullptr;
    // Called directly, without a click on a row, to reach the choice after the block's view is
    // gone.
    submenu->choose("英文");
    advance(0);
    EXPECT_TRUE(chosen.isEmpty());
    submenu->close();
    test::processPendingEvents();
}

TEST_F(AiScenarioSubmenuTest, WithoutAnAnchorNothingOpens)
{
    // A null anchor gives a null result, and the lookup below confirms that no rows were built
    // either.
    EXPECT_FALSE(showScenarioSubmenu(view, [](const QString&) {}, translateLanguageOptions(), nullptr));
    test::processPendingEvents();
    EXPECT_EQ(optionRow("英文"), nullptr);
}
