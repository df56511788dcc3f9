// Pull to reload: by the wheel at the top of the content, by a drag, and not
// while the content under the pointer still scrolls itself.
#include "kit/scroll/pull_to_refresh.h"

#include "support/kit_test_util.h"

#include <QApplication>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QVBoxLayout>
#include <QWheelEvent>

using namespace mofan;
using namespace mofan::test;

namespace {

class PullToRefreshTest : public WithFakeClock {
protected:
    PullToRefreshTest()
    {
        auto* tall = new QWidget;
        tall->setFixedHeight(2000);
        area_ = new QScrollArea;
        area_->setWidget(tall);
        pull_ = std::make_unique<PullToRefresh>(area_, [this] { ++refreshes_; });
        pull_->resize(400, 300);
        showActive(pull_.get());
    }

    // Wheel notches over the content (negative: downwards). Qt hands a wheel
    // event the widgets under the pointer took no interest in on to their
    // parents only when it came from the system; this does the same for one
    // sent here.
    void wheel(int notches)
    {
        const QPointF at(200, 150);
        for (QWidget* w = area_->viewport(); w; w = w->parentWidget()) {
            const QPointF local = area_->viewport()->mapTo(w, at);
            QWheelEvent event(local, w->mapToGlobal(local), QPoint(), QPoint(0, notches * 120), Qt::NoButton,
                              Qt::NoModifier, Qt::NoScrollPhase, false);
            event.setAccepted(false);
            QApplication::sendEvent(w, &event);
            if (event.isAccepted())
                return;
        }
    }

    QScrollArea* area_ = nullptr;
    std::unique_ptr<PullToRefresh> pull_;
    int refreshes_ = 0;
};

} // namespace

TEST_F(PullToRefreshTest, WheelingUpAtTheTopPullsAndReloadsOnceTheTriggerIsReached)
{
    wheel(1);
    EXPECT_GT(pull_->pullDistance(), 0);
    EXPECT_LT(pull_->pullDistance(), PullToRefresh::kTriggerDistance);
    EXPECT_TRUE(pull_->isIndicatorShown());
    EXPECT_EQ(refreshes_, 0);

    wheel(1);
    EXPECT_EQ(refreshes_, 1);
    // The indicator goes at once, without waiting for the reload.
    EXPECT_FALSE(pull_->isIndicatorShown());
    EXPECT_EQ(pull_->pullDistance(), 0);
}

TEST_F(PullToRefreshTest, APullThatStopsShortSpringsBack)
{
    wheel(1);
    advance(PullToRefresh::kWheelRestMs);
    EXPECT_FALSE(pull_->isIndicatorShown());
    wheel(1);
    advance(PullToRefresh::kWheelRestMs);
    EXPECT_EQ(refreshes_, 0);
}

TEST_F(PullToRefreshTest, ContentThatCanStillScrollUpTakesTheWheel)
{
    area_->verticalScrollBar()->setValue(500);
    wheel(3);
    EXPECT_LT(area_->verticalScrollBar()->value(), 500);
    EXPECT_EQ(pull_->pullDistance(), 0);
    EXPECT_EQ(refreshes_, 0);
}

TEST_F(PullToRefreshTest, DraggingDownPullsAndReloadsOncePerDrag)
{
    QTest::mousePress(pull_.get(), Qt::LeftButton, {}, QPoint(200, 10));
    QTest::mouseMove(pull_.get(), QPoint(200, 50));
    EXPECT_TRUE(pull_->isIndicatorShown());
    EXPECT_EQ(refreshes_, 0);
    QTest::mouseMove(pull_.get(), QPoint(200, 10 + PullToRefresh::kTriggerDistance));
    EXPECT_EQ(refreshes_, 1);
    QTest::mouseMove(pull_.get(), QPoint(200, 250));
    QTest::mouseRelease(pull_.get(), Qt::LeftButton, {}, QPoint(200, 250));
    EXPECT_EQ(refreshes_, 1);
    EXPECT_FALSE(pull_->isIndicatorShown());

    // Released short of the trigger: nothing.
    QTest::mousePress(pull_.get(), Qt::LeftButton, {}, QPoint(200, 10));
    QTest::mouseMove(pull_.get(), QPoint(200, 60));
    QTest::mouseRelease(pull_.get(), Qt::LeftButton, {}, QPoint(200, 60));
    EXPECT_EQ(refreshes_, 1);
    EXPECT_FALSE(pull_->isIndicatorShown());
}
