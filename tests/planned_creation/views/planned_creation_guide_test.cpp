// The five-page guide of planned creation as a user pages through it: the
// controls of each page, the carousels and their captions, swiping, the
// wide and the narrow layout, and the three ways it closes.
#include "planned_creation/views/planned_creation_guide.h"

#include "core/clock/fake_clock.h"
#include "core/config/asset_path.h"
#include "core/state/run_detached.h"
#include "kit/animation/clock_animation.h"
#include "kit/dialogs/show_modal_dialog.h"
#include "kit/hover/tap_area.h"
#include "kit/theme/themed_frame.h"
#include "support/async.h"
#include "support/kit_test_util.h"

#include <QApplication>
#include <QFileInfo>
#include <QImage>
#include <QMouseEvent>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

using namespace mofan;
using mofan::test::processPendingEvents;

namespace {

// Waits until the dialog has closed and then sets the flag. The coroutine owns its own share of
// the flag, so the flag stays valid when a test swaps closed_ for a new one.
QCoro::Task<> showGuideAndNote(QWidget* window, std::shared_ptr<bool> closed)
{
    std::function<void()> noCloseAction;
    co_await showModalDialog(new PlannedCreationGuide, window, noCloseAction, ModalDismissal::byEscape);
    *closed = true;
}

// Fixture that opens the guide as a modal dialog over a themed window and drives it on a fake
// clock; a test sees the closing through guide() turning null and through closed_.
class PlannedCreationGuideTest : public testing::Test {
protected:
    PlannedCreationGuideTest() { Clock::setInstance(clock_); }
    ~PlannedCreationGuideTest() override
    {
        // A guide that a test left open is closed first, and the events let the waiting coroutine
        // finish while its window still exists. Then the window goes, and the clock last.
        if (PlannedCreationGuide* shown = guide())
            closeModalDialog(shown);
        processPendingEvents();
        window_.reset();
        processPendingEvents();
        Clock::setInstance(nullptr);
    }

    // The guide as the page shows it, over a window of that size.
    PlannedCreationGuide* openGuide(QSize size = QSize(1280, 900))
    {
        // Replaces an earlier window together with its guide, so pointers from a previous
        // openGuide are not valid afterwards.
        window_ = std::make_unique<ThemedFrame>();
        window_->resize(size);
        test::showActive(window_.get());
        // The coroutine runs until it waits on the dialog, then control returns here; waiting for
        // its end would block, since the guide closes later in the test.
        runDetached(showGuideAndNote(window_.get(), closed_));
        settle();
        return guide();
    }
    // Searched anew on each call rather than stored, so it gives null once the guide is gone.
    PlannedCreationGuide* guide() const { return window_ ? window_->findChild<PlannedCreationGuide*>() : nullptr; }

    // Passes 600 ms in steps and runs the events between them, so a page slide and whatever it
    // starts have ended before the next check.
    void settle()
    {
        for (int i = 0; i < 6; ++i) {
            clock_->advance(100);
            processPendingEvents();
        }
    }
    // Clicks and waits for the result. The visibility check comes first because QTest can send a
    // click to a hidden widget, which a user could not do. A failed ASSERT leaves just this
    // helper; the test goes on.
    void tap(TapArea* area)
    {
        ASSERT_NE(area, nullptr);
        ASSERT_TRUE(area->isVisible());
        QTest::mouseClick(area, Qt::LeftButton);
        settle();
    }
    // Drags across the pager by `dx`, as a swipe does.
    void swipe(QWidget* pager, int dx)
    {
        // Starts in the middle, so half a width either way still ends within the pager or at its
        // edge. A negative dx drags to the left and moves to the next page.
        const QPoint from(pager->width() / 2, pager->height() / 2);
        const QPoint to = from + QPoint(dx, 0);
        QMouseEvent press(QEvent::MouseButtonPress, from, pager->mapToGlobal(from), Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        QApplication::sendEvent(pager, &press);
        // In Qt a move event carries no button of its own and lists the held ones separately; the
        // release, in turn, lists none as still held.
        QMouseEvent move(QEvent::MouseMove, to, pager->mapToGlobal(to), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(pager, &move);
        QMouseEvent release(QEvent::MouseButtonRelease, to, pager->mapToGlobal(to), Qt::LeftButton, Qt::NoButton,
                            Qt::NoModifier);
        QApplication::sendEvent(pager, &release);
        settle();
    }
    // The widget's top in the coordinates of `within`, which must be one of its ancestors for
    // mapTo to work.
    static int top(const QWidget* widget, const QWidget* within) { return widget->mapTo(within, QPoint(0, 0)).y(); }

    std::shared_ptr<FakeClock> clock_ = std::make_shared<FakeClock>();
    std::unique_ptr<ThemedFrame> window_;
    std::shared_ptr<bool> closed_ = std::make_shared<bool>(false);
};

TEST_F(PlannedCreationGuideTest, EachPageShowsItsControlsAndTheLastOnlyStart)
{
    PlannedCreationGuide* shown = openGuide();
    ASSERT_NE(shown, nullptr);
    struct Controls {
        bool skip;
        bool previous;
        const char* main;
    };
    // Skip is missing on the last page and the back button on the first; the main button changes
    // its text on the last.
    const Controls expected[] = {{true, false, "下一页"}, {true, true, "下一页"}, {true, true, "下一页"},
                                 {true, true, "下一页"}, {false, true, "开始使用"}};
    for (int page = 0; page < 5; ++page) {
        EXPECT_EQ(shown->currentPage(), page);
        EXPECT_EQ(shown->highlightedDot(), page);
        EXPECT_EQ(shown->skipButton()->isVisible(), expected[page].skip) << page;
        EXPECT_EQ(shown->previousButton()->isVisible(), expected[page].previous) << page;
        EXPECT_EQ(shown->mainButtonText(), QString::fromUtf8(expected[page].main)) << page;
        // Four taps lead through five pages. On the last page the main button would close the
        // guide, and the checks after the loop need it open.
        if (page < 4)
            tap(shown->mainButton());
    }
    tap(shown->previousButton());
    EXPECT_EQ(shown->currentPage(), 3);
    EXPECT_EQ(plannedGuidePages().size(), 5);
}

TEST_F(PlannedCreationGuideTest, ASwipeMovesPagesAsTheButtonsDo)
{
    PlannedCreationGuide* shown = openGuide();
    for (int i = 0; i < 3; ++i)
        tap(shown->mainButton());
    ASSERT_EQ(shown->currentPage(), 3);
    swipe(shown->pager(), -shown->pager()->width() / 2);
    EXPECT_EQ(shown->currentPage(), 4);
    EXPECT_FALSE(shown->skipButton()->isVisible());
    EXPECT_EQ(shown->mainButtonText(), PlannedCreationGuide::kStartText);
    EXPECT_EQ(shown->highlightedDot(), 4);
    // A tenth of the width is too short to turn the page, while half of it is enough: on a pager
    // 1000 px wide, 100 px springs back and 500 px turns.
    swipe(shown->pager(), shown->pager()->width() / 10);
    EXPECT_EQ(shown->currentPage(), 4) << "a short drag springs back";
    // The same drag that led from page 3 to 4 has no page to go to here.
    swipe(shown->pager(), -shown->pager()->width() / 2);
    EXPECT_EQ(shown->currentPage(), 4) << "nothing after the last page";
    swipe(shown->pager(), shown->pager()->width() / 2);
    EXPECT_EQ(shown->currentPage(), 3);
}

TEST_F(PlannedCreationGuideTest, CarouselsCaptionEachPictureAndTheSinglePictureHasItsBox)
{
    PlannedCreationGuide* shown = openGuide();
    GuidePageView* first = shown->pageView(0);
    EXPECT_EQ(first->carousel(), nullptr) << "one picture, no carousel";
    EXPECT_EQ(first->shownImage(), QStringLiteral("assets/images/planned/1-1.png"));
    EXPECT_EQ(first->singleCaption(),
              QStringLiteral("功能说明 一键设置自动创作任务，让AI为您高效创作内容并智能发布到多平台"));

    tap(shown->mainButton());
    GuideCarousel* calendar = shown->pageView(1)->carousel();
    ASSERT_NE(calendar, nullptr);
    EXPECT_EQ(calendar->captionHeading(), QStringLiteral("功能说明 1/3"));
    // The heading counts from 1 and the features from 0, so "1/3" goes with features[0] and, after
    // two steps, "3/3" with features[2]. At either end the arrow that would lead further is
    // hidden.
    EXPECT_EQ(calendar->captionText(), plannedGuidePages()[1].features[0]);
    EXPECT_FALSE(calendar->previousArrow()->isVisible());
    tap(calendar->nextArrow());
    tap(calendar->nextArrow());
    EXPECT_EQ(calendar->captionHeading(), QStringLiteral("功能说明 3/3"));
    EXPECT_EQ(calendar->captionText(), plannedGuidePages()[1].features[2]);
    EXPECT_FALSE(calendar->nextArrow()->isVisible());
    EXPECT_TRUE(calendar->previousArrow()->isVisible());

    tap(shown->mainButton());
    tap(shown->mainButton());
    GuideCarousel* runner = shown->pageView(3)->carousel();
    ASSERT_NE(runner, nullptr);
    // The pictures follow the page's list and not the numbers in their names: the second one is
    // 3-3.
    EXPECT_EQ(runner->imageAt(1), QStringLiteral("assets/images/planned/3-3.png"));
    tap(runner->nextArrow());
    EXPECT_EQ(runner->currentImage(), QStringLiteral("assets/images/planned/3-3.png"));
    // The arrow led to picture 2 and this swipe to picture 3 of 4. The carousel's pager lies
    // inside the guide's, so the page number is checked too: one drag must not move both.
    swipe(runner->pager(), -runner->pager()->width() / 2);
    EXPECT_EQ(runner->captionHeading(), QStringLiteral("功能说明 3/4")) << "swiping the pictures moves them too";
    EXPECT_EQ(shown->currentPage(), 3) << "and not the page";

    // Page 2 has two pictures for two features and its three steps.
    const GuidePage& creation = plannedGuidePages()[2];
    EXPECT_EQ(creation.steps, (QStringList{"选择日期创建任务", "设置标题和平台", "调整参数完成创建"}));
}

TEST_F(PlannedCreationGuideTest, BelowSixHundredPixelsThePicturesStandAboveTheCard)
{
    PlannedCreationGuide* wide = openGuide(QSize(1280, 900));
    GuidePageView* page = wide->pageView(0);
    EXPECT_TRUE(page->isWide());
    // Both positions are taken in the page's coordinates, as the card and the picture area need
    // not share a parent.
    EXPECT_LT(page->infoCard()->mapTo(page, QPoint(0, 0)).x(), page->imageArea()->mapTo(page, QPoint(0, 0)).x())
        << "side by side, the card first";

    // The first guide goes with its window here, so `wide` and `page` are not to be used below.
    PlannedCreationGuide* narrow = openGuide(QSize(560, 900));
    GuidePageView* one = narrow->pageView(0);
    EXPECT_FALSE(one->isWide());
    EXPECT_LT(top(one->imageArea(), one), top(one->infoCard(), one));
    // Remembered as a number before paging on, for comparison with page 3 in the same window.
    const int onePicture = one->imageArea()->height();
    for (int i = 0; i < 3; ++i)
        tap(narrow->mainButton());
    GuidePageView* four = narrow->pageView(3);
    EXPECT_LT(top(four->imageArea(), four), top(four->infoCard(), four));
    EXPECT_GT(four->imageArea()->height(), onePicture) << "taller with four pictures";
}

TEST_F(PlannedCreationGuideTest, SkipStartAndTheClosingButtonEachCloseTheGuide)
{
    openGuide();
    tap(guide()->skipButton());
    EXPECT_EQ(guide(), nullptr);
    EXPECT_TRUE(*closed_);

    // A fresh flag for each way of closing; the old one is already true and would let the next
    // check pass without a closing.
    closed_ = std::make_shared<bool>(false);
    openGuide();
    // Four taps reach the last page, and the fifth, below, is the one that closes. The guide is
    // looked up again for every tap.
    for (int i = 0; i < 4; ++i)
        tap(guide()->mainButton());
    tap(guide()->mainButton());
    EXPECT_EQ(guide(), nullptr) << "开始使用";
    EXPECT_TRUE(*closed_);

    closed_ = std::make_shared<bool>(false);
    openGuide();
    for (int i = 0; i < 4; ++i)
        tap(guide()->mainButton());
    // The button within the last page's content, a different one from the main button under the
    // pager.
    TapArea* action = guide()->pageView(4)->actionButton();
    ASSERT_NE(action, nullptr);
    tap(action);
    EXPECT_EQ(guide(), nullptr) << "立即开始计划创作";
    EXPECT_TRUE(*closed_);
}

TEST(PlannedCreationGuidePictures, TheNinePicturesAreShippedAndEveryPageNamesOnlyThem)
{
    const QStringList names{"1-1", "1-2", "1-3", "2-1", "2-2", "3-1", "3-2", "3-3", "3-4"};
    QStringList named;
    // Collects the paths without repeats, since pages may share a picture. Equal counts, together
    // with each expected path being found, mean that the two sets are the same.
    for (const GuidePage& page : plannedGuidePages())
        for (const QString& image : page.images)
            if (!named.contains(image))
                named << image;
    EXPECT_EQ(named.size(), names.size());
    for (const QString& name : names) {
        const QString path = QStringLiteral("assets/images/planned/") + name + QStringLiteral(".png");
        EXPECT_TRUE(named.contains(path)) << path.toStdString();
        // A QImage is null when the file is missing or cannot be decoded, so this checks the
        // picture itself and not just its path.
        const QImage picture(assetFilePath(path));
        EXPECT_FALSE(picture.isNull()) << path.toStdString();
        EXPECT_GE(picture.width(), 400) << path.toStdString();
    }
}

} // namespace
