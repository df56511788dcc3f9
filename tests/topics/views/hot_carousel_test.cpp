// The carousel: its height, turning by itself and by its controls, its dots,
// the slide it opens, and an empty strip.
#include "topics/views/hot_carousel.h"

#include "topics/views/hot_topic_pages.h"

#include "kit/menu/tooltip_icon_button.h"
#include "shell/router/route_history.h"
#include "support/async.h"
#include "support/images.h"
#include "support/kit_test_util.h"

#include <QAbstractButton>
#include <QTest>

using namespace mofan;
using namespace mofan::test;

namespace {

// Ids and titles count from 0, so "轮播 0" is the slide at index 0. No cover is set, which the
// grey-box check in the last test relies on.
QList<HotCarouselSlide> slides(int count)
{
    QList<HotCarouselSlide> list;
    for (int i = 0; i < count; ++i) {
        HotItem item;
        item.id = QStringLiteral("t-%1").arg(i);
        item.title = QStringLiteral("轮播 %1").arg(i);
        item.url = QStringLiteral("https://news.example.com/t-%1").arg(i);
        item.source = QStringLiteral("toutiao");
        list.append({QStringLiteral("toutiao"), item});
    }
    return list;
}

// Owns the carousel of the running test. Calling make again replaces the earlier one, so a test
// can go from one slide to none, and the 800 by 300 size fixes the pixel positions that the tests
// click and sample.
class HotCarouselTest : public WithFakeClock {
protected:
    void make(int count)
    {
        carousel_ = std::make_unique<HotCarousel>(slides(count));
        carousel_->resize(800, 300);
        showActive(carousel_.get());
    }
    // The dots that are drawn opaque.
    QList<int> opaqueDots() const
    {
        QList<int> opaque;
        for (int i = 0; i < carousel_->dots().size(); ++i) {
            QWidget* dot = carousel_->dots()[i];
            // Rendering over black turns opacity into brightness: a white dot at half opacity
            // would come out near 128 and be left out by the limit of 230.
            const QColor centre = renderWidget(dot, Qt::black).pixelColor(dot->rect().center());
            if (centre.red() > 230)
                opaque << i;
        }
        return opaque;
    }

    std::unique_ptr<HotCarousel> carousel_;
};

} // namespace

TEST_F(HotCarouselTest, IsAThirdOfTheWindowHighButAtLeast300)
{
    EXPECT_EQ(HotCarousel::heightFor(800), 300);
    // 360 is three tenths of 1200. The same share of 800 would be 240, which is below the minimum,
    // so 300 is expected there.
    EXPECT_EQ(HotCarousel::heightFor(1200), 360);
}

TEST_F(HotCarouselTest, TurnsEveryFourSecondsEndlesslyAndTheDotsFollow)
{
    make(3);
    EXPECT_EQ(carousel_->currentIndex(), 0);
    EXPECT_EQ(opaqueDots(), QList<int>({0}));
    // Four turns over three slides pass the end once, so the step from 2 to 0 is covered, and so
    // is the one after it.
    const int expected[] = {1, 2, 0, 1};
    for (int index : expected) {
        advance(HotCarousel::kAutoTurnMs + HotCarousel::kAutoTurnDurationMs);
        EXPECT_EQ(carousel_->currentIndex(), index);
        EXPECT_EQ(opaqueDots(), QList<int>({index}));
    }
}

TEST_F(HotCarouselTest, TheArrowsAndThePointerOnADotMoveTheStripAndPutOffTheNextTurn)
{
    make(5);
    auto press = [](TooltipIconButton* b) { static_cast<QAbstractButton*>(b->button())->click(); };
    press(carousel_->previousButton());
    advance(HotCarousel::kMoveMs);
    EXPECT_EQ(carousel_->currentIndex(), 4); // endless: before the first is the last
    for (int i = 0; i < 2; ++i) {
        press(carousel_->nextButton());
        advance(HotCarousel::kMoveMs);
    }
    EXPECT_EQ(carousel_->currentIndex(), 1);

    pointerEnters(carousel_->dots()[2]);
    advance(HotCarousel::kMoveMs);
    EXPECT_EQ(carousel_->currentIndex(), 2);
    EXPECT_EQ(opaqueDots(), QList<int>({2}));
    // The shortest way round: from the third slide to the first goes back.
    pointerEnters(carousel_->dots()[0]);
    advance(HotCarousel::kMoveMs / 2);
    // With five slides, going from 2 to 0 takes two steps back or three ahead. The final index is
    // the same either way, so only a position below 2.0 halfway through shows that the strip went
    // back.
    EXPECT_LT(carousel_->position(), 2.0);
    advance(HotCarousel::kMoveMs / 2);
    EXPECT_EQ(carousel_->currentIndex(), 0);

    // The manual move started the four seconds over.
    advance(HotCarousel::kAutoTurnMs - HotCarousel::kMoveMs - 1);
    // Since the pointer entered the dot, two halves of kMoveMs and then kAutoTurnMs - kMoveMs - 1
    // have passed, which leaves the strip one millisecond short of its next turn.
    EXPECT_EQ(carousel_->currentIndex(), 0);
    advance(1 + HotCarousel::kAutoTurnDurationMs);
    EXPECT_EQ(carousel_->currentIndex(), 1);
}

TEST_F(HotCarouselTest, ClickingTheCentreSlideOpensItsItemOnce)
{
    make(3);
    // The history is a shared instance that may already hold entries, so the test counts from
    // here. Exactly one more entry shows that the click did not open the item twice.
    const std::size_t before = RouteHistory::instance().backEntries().size();
    QTest::mouseClick(carousel_.get(), Qt::LeftButton, {}, QPoint(400, 80));
    ASSERT_EQ(RouteHistory::instance().backEntries().size(), before + 1);
    const RouteHistoryEntry& opened = RouteHistory::instance().backEntries().back();
    EXPECT_EQ(opened.path, routes::myHotDetail);
    const auto item = hotDetailItemFromExtra(opened.extra);
    ASSERT_TRUE(item.has_value());
    EXPECT_EQ(hotDetailTitle(*item), QStringLiteral("轮播 0"));
}

TEST_F(HotCarouselTest, TheDotsStayOnTheCentreSlide)
{
    // Fifty dots at the full 8 pixels would need 400 pixels before any gaps, more than the
    // 300-pixel strip has, so 2 pixels are expected there.
    const struct {
        const char* name;
        int slides;
        int width;
        int dotSize; // as drawn: full size while they fit
    } cases[] = {
        {"a few on a wide strip", 8, 800, 8},
        {"thirty in the smallest window", 30, 390, 4},
        {"fifty on a narrow strip", 50, 300, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        carousel_ = std::make_unique<HotCarousel>(slides(c.slides));
        carousel_->resize(c.width, 300);
        showActive(carousel_.get());
        const QRectF slide = carousel_->slideRect(carousel_->currentIndex());
        const QList<QWidget*> dots = carousel_->dots();
        ASSERT_EQ(dots.size(), c.slides);
        for (int i = 0; i < dots.size(); ++i) {
            const QRect dot(dots[i]->mapTo(carousel_.get(), QPoint()), dots[i]->size());
            EXPECT_TRUE(slide.contains(QRectF(dot))) << i;
            EXPECT_EQ(dot.width(), c.dotSize);
            if (i > 0) {
                const QRect before(dots[i - 1]->mapTo(carousel_.get(), QPoint()), dots[i - 1]->size());
                // QRect::right() is the last pixel inside the rectangle, so right() + 1 is the
                // first one past it. A 4-pixel dot at left 10 has right() 13, and the next dot
                // must start at 15 or later to leave a free pixel at 14.
                EXPECT_GT(dot.left(), before.right() + 1) << "a gap between dots " << i - 1 << " and " << i;
            }
        }
    }
}

TEST_F(HotCarouselTest, OneSlideHasOneOpaqueDotAndNoSlidesDrawNothing)
{
    make(1);
    EXPECT_EQ(carousel_->dots().size(), 1);
    EXPECT_EQ(opaqueDots(), QList<int>({0}));
    // A slide without a cover shows the grey box.
    const QImage shot = renderWidget(carousel_.get(), Qt::black);
    EXPECT_NE(shot.pixelColor(400, 40), QColor(Qt::black));

    make(0);
    EXPECT_TRUE(carousel_->dots().isEmpty());
    // Without slides there is no arrow button, so callers have to expect null here.
    EXPECT_EQ(carousel_->previousButton(), nullptr);
    const QImage empty = renderWidget(carousel_.get(), Qt::black);
    EXPECT_EQ(empty.pixelColor(400, 150), QColor(Qt::black));
    advance(3 * HotCarousel::kAutoTurnMs);
    EXPECT_EQ(carousel_->currentIndex(), 0);
}
