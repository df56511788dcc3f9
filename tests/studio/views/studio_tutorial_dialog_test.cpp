// The studio feature guide: the first page's controls, paging to the closing
// page and back, finishing and skipping (each runs once and closes), the
// closing page's entrance at every arrival, the dark pictures, the missing
// picture's icon and the card's size.
#include "studio/views/studio_tutorial_dialog.h"

#include "studio/views/guide_navigation_buttons.h"

#include "studio/studio_test_env.h"

#include "core/state/run_detached.h"
#include "kit/animation/clock_animation.h"
#include "kit/buttons/general_button.h"
#include "kit/icons/material_icon.h"
#include "kit/theme/app_theme.h"
#include "kit/theme/built_in_theme.h"
#include "kit/theme/themed_frame.h"
#include "support/kit_test_util.h"

#include <QTest>

using namespace mofan;
using namespace mofan::test;

namespace {

// Opens the real guide in a shown window and counts what its callbacks do. The counters and the
// closed flag tell a test which way the guide ended and that the awaited call came back.
class StudioTutorialDialogTest : public StudioTestEnv {
protected:
    void SetUp() override
    {
        StudioTestEnv::SetUp();
        window_.resize(1280, 800);
        showActive(&window_);
    }
    void TearDown() override
    {
        // Tests that finish or skip have closed the guide themselves, and then guide() finds
        // nothing. One left open is closed here, while the window it belongs to still exists.
        if (StudioTutorialDialog* shown = guide())
            closeModalDialog(shown);
        processPendingEvents();
    }
    StudioTutorialDialog* guide() const { return window_.findChild<StudioTutorialDialog*>(); }
    // Starts the guide and returns once it stands. It can be called again after a guide has
    // closed; the counters then carry on from their old values.
    StudioTutorialDialog* open()
    {
        // The lambda captures nothing and takes everything as parameters, because parameters are
        // copied into the coroutine's frame. Captures would live in the lambda object, which is
        // gone at the end of this statement while the coroutine still waits for the guide to
        // close.
        runDetached([](QWidget* window, std::shared_ptr<int> skips, std::shared_ptr<int> completions,
                       std::shared_ptr<bool> closed) -> QCoro::Task<> {
            std::function<void()> onSkip = [skips] { ++*skips; };
            std::function<void()> onComplete = [completions] { ++*completions; };
            co_await showStudioTutorial(window, onSkip, onComplete);
            *closed = true;
        }(&window_, skips_, completions_, closed_));
        // ASSERT_TRUE needs a function that returns void, so a guide that fails to appear is
        // reported here and the caller gets null.
        EXPECT_TRUE(pumpUntil([this] { return guide() != nullptr; }));
        clock_->advance(400);
        processPendingEvents();
        return guide();
    }
    // Clicks the main button and lets the page move end, with 20 ms to spare. The guide must be
    // open, and on the closing page the same click finishes the guide and does not turn a page.
    void next()
    {
        QTest::mouseClick(guide()->primaryButton(), Qt::LeftButton);
        clock_->advance(StudioTutorialDialog::kPageMoveMs + 20);
    }

    ThemedFrame window_;
    // Shared pointers, because the detached coroutine and its callbacks hold copies and may still
    // write to them after the test body has ended.
    std::shared_ptr<int> skips_ = std::make_shared<int>(0);
    std::shared_ptr<int> completions_ = std::make_shared<int>(0);
    std::shared_ptr<bool> closed_ = std::make_shared<bool>(false);
};

TEST_F(StudioTutorialDialogTest, TheFirstPageHasNoWayBack)
{
    StudioTutorialDialog* shown = open();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->counterText(), "1 / 15");
    EXPECT_EQ(shown->titleText(), "AI 工作室主页长这样");
    EXPECT_EQ(shown->descriptionText(), "所有工作室和任务都在一个面板里，点哪里都能马上进去操作");
    EXPECT_FALSE(shown->previousStepButton()->isVisible());
    EXPECT_FALSE(shown->navigation()->showsPrevious());
    EXPECT_TRUE(shown->navigation()->skipButton()->isVisible());
    EXPECT_EQ(shown->navigation()->skipButton()->toolTip(), "跳过引导");
    EXPECT_EQ(shown->navigation()->skipButton()->icon(), 0xF647);
    EXPECT_EQ(shown->primaryButton()->params().text, "下一步");

    next();
    EXPECT_EQ(shown->currentPage(), 1);
    EXPECT_EQ(shown->counterText(), "2 / 15");
    EXPECT_EQ(shown->titleText(), "工作室大总览");
    EXPECT_TRUE(shown->previousStepButton()->isVisible());
    // Asserted, as the button behind it is used on the next lines.
    ASSERT_TRUE(shown->navigation()->showsPrevious());
    GuideRoundButton* previous = shown->navigation()->previousButton();
    EXPECT_EQ(previous->toolTip(), "上一页");
    EXPECT_EQ(previous->icon(), material::kArrowBackRounded);
    // right() of a rectangle is x + width - 1, so one more is taken off to get the free pixels
    // between the buttons. A button at 0 that is 40 wide has right() 39, and a neighbour at 50 is
    // 10 away.
    EXPECT_EQ(shown->navigation()->skipButton()->x() - previous->geometry().right() - 1, GuideNavigationButtons::kGap);

    QTest::mouseClick(previous, Qt::LeftButton);
    clock_->advance(StudioTutorialDialog::kPageMoveMs + 20);
    EXPECT_EQ(shown->currentPage(), 0);
    // The button is hidden on the first page, so the method is called directly to show that the
    // lower bound holds there too.
    shown->goToPreviousPage();
    clock_->advance(StudioTutorialDialog::kPageMoveMs + 20);
    EXPECT_EQ(shown->currentPage(), 0) << "nothing before the first page";
}

TEST_F(StudioTutorialDialogTest, TheClosingPageStartsOnceAndReplaysItsEntrance)
{
    StudioTutorialDialog* shown = open();
    // Thirteen steps end on index 13, the last picture page. The run count is still 0 there, so
    // the closing page's entrance does not start before the page is reached.
    for (int i = 0; i < 13; ++i)
        next();
    EXPECT_EQ(shown->counterText(), "14 / 15");
    EXPECT_EQ(shown->titleText(), "版本对比更直观");
    EXPECT_EQ(shown->closingPageRuns(), 0);
    next();
    EXPECT_EQ(shown->currentPage(), StudioTutorialDialog::kClosingPage);
    EXPECT_EQ(shown->counterText(), "15 / 15");
    // The closing page leaves the title and description empty, and the main button's text changes
    // from the next step to the start.
    EXPECT_EQ(shown->titleText(), "");
    EXPECT_EQ(shown->descriptionText(), "");
    EXPECT_EQ(shown->primaryButton()->params().text, "开始使用");
    EXPECT_EQ(shown->closingPageRuns(), 1);
    GuideClosingPage* closing = shown->closingPage();
    // The page move is over, yet the entrance is still running, so a look at the parts right after
    // arrival finds them on their way.
    EXPECT_TRUE(closing->entrance().isAnimating());
    clock_->advance(GuideClosingPage::kEntranceMs);
    EXPECT_DOUBLE_EQ(closing->entrance().value(), 1);
    EXPECT_DOUBLE_EQ(closing->partOpacity(2), 1);

    // Away and back: the entrance runs again from 0.
    shown->goToPreviousPage();
    clock_->advance(StudioTutorialDialog::kPageMoveMs + 20);
    EXPECT_EQ(shown->currentPage(), 13);
    next();
    EXPECT_EQ(shown->closingPageRuns(), 2);
    // The first run ended at 1, so a value below 0.5 shows a restart and not the old end state;
    // part 2 is again partly clear and out of place.
    EXPECT_LT(closing->entrance().value(), 0.5);
    EXPECT_LT(closing->partOpacity(2), 1);
    EXPECT_GT(closing->partShift(2), 0);

    // The page's own start button is a second way to finish, and it has to count as completing
    // once and not as skipping.
    QTest::mouseClick(closing->startButton(), Qt::LeftButton);
    // The flag is set after the awaited call returns, which takes some turns of the event loop.
    ASSERT_TRUE(pumpUntil([this] { return *closed_; }));
    EXPECT_EQ(*completions_, 1);
    EXPECT_EQ(*skips_, 0);
}

TEST_F(StudioTutorialDialogTest, FinishingFromTheBarAndSkippingEachRunOnceAndClose)
{
    StudioTutorialDialog* shown = open();
    for (int i = 0; i < 14; ++i)
        next();
    ASSERT_EQ(shown->currentPage(), 14);
    QTest::mouseClick(shown->primaryButton(), Qt::LeftButton);
    ASSERT_TRUE(pumpUntil([this] { return *closed_; }));
    EXPECT_EQ(*completions_, 1);
    EXPECT_EQ(*skips_, 0);

    *closed_ = false;
    // A second guide in the same window, again taken to the closing page, where skipping must
    // still count as a skip. The completion count stays at 1 from the first guide.
    shown = open();
    for (int i = 0; i < 14; ++i)
        next();
    QTest::mouseClick(shown->navigation()->skipButton(), Qt::LeftButton);
    ASSERT_TRUE(pumpUntil([this] { return *closed_; }));
    EXPECT_EQ(*skips_, 1);
    EXPECT_EQ(*completions_, 1);
}

TEST_F(StudioTutorialDialogTest, ATapOutsideDoesNotCloseIt)
{
    StudioTutorialDialog* shown = open();
    // The dialog is as large as the window and the card is smaller, so a point 3 pixels from the
    // corner hits the area around the card.
    QTest::mouseClick(shown, Qt::LeftButton, {}, QPoint(3, 3));
    processPendingEvents();
    EXPECT_EQ(guide(), shown);
    EXPECT_FALSE(*closed_);
}

TEST_F(StudioTutorialDialogTest, MissingPicturesShowTheImageIconAndDarkModeAsksForTheDarkOnes)
{
    StudioTutorialDialog* shown = open();
    // Indexes 0 to 13 are the picture pages; index 14 is the closing page and is left out.
    for (int i = 0; i < 14; ++i) {
        GuidePicturePage* page = shown->picturePage(i);
        ASSERT_NE(page, nullptr);
        EXPECT_TRUE(page->showsFallback()) << "the pictures are not shipped";
    }
    // shownImage() gives the path the page asks for, even while the icon stands in for it. Index
    // and file number do not run in step: index 4 asks for 5-1.png and index 13 for d12.png.
    EXPECT_EQ(shown->picturePage(0)->shownImage(), "assets/images/ai/1.png");
    EXPECT_EQ(shown->picturePage(4)->shownImage(), "assets/images/ai/5-1.png");
    // The theme changes while the guide is open, so pages that already exist must ask again, now
    // for the names with a "d" in front.
    window_.setAppTheme(AppTheme::build(BuiltInTheme::defaultTheme(), Brightness::dark));
    processPendingEvents();
    EXPECT_EQ(shown->picturePage(0)->shownImage(), "assets/images/ai/d1.png");
    EXPECT_EQ(shown->picturePage(13)->shownImage(), "assets/images/ai/d12.png");
    next();
    EXPECT_EQ(shown->currentPage(), 1) << "the guide goes on";
}

TEST_F(StudioTutorialDialogTest, TheCardFitsTheWindow)
{
    // The card takes 90% of each side, but at least 720 by 600 and at most 4096 wide. A window of
    // 960 by 640 gives 864 by 576, raised to 600. At 700 wide, 630 is raised to 720, more than the
    // window itself. At 6000, 5400 is cut to 4096.
    const struct {
        QSize window;
        QSize card;
    } cases[] = {
        {{960, 640}, {864, 600}},
        {{700, 600}, {720, 600}},
        {{1600, 1000}, {1440, 900}},
        {{6000, 3000}, {4096, 2700}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(StudioTutorialDialog::cardSizeFor(c.window), c.card) << c.window.width();
    StudioTutorialDialog* shown = open();
    // The dialog covers the whole window, while the card inside takes 90% of 1280 by 800.
    EXPECT_EQ(shown->size(), window_.size());
    EXPECT_EQ(shown->card()->size(), QSize(1152, 720));
}

} // namespace
