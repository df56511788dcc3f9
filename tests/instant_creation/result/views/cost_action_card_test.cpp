// The action card of the side panel: its size and cost label, a tap while
// its action runs, and an action that throws.
#include "instant_creation/result/views/cost_action_card.h"

#include "core/logging/uncaught_error_hook.h"
#include "kit/feedback/loading_spinner.h"
#include "records/one_shot.h"
#include "support/async.h"
#include "support/kit_test_util.h"

#include <QLabel>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <stdexcept>

namespace mofan {
namespace {

// Drives the card with real mouse events and with actions that stay suspended until the test
// completes a OneShot, so the busy state can be looked at for as long as needed. Errors leaving an
// action are caught by a handler that the fixture installs and collected as texts. After each tap
// or completion the pending events must be processed before the card's state is read. Hover
// shading follows the fake clock and is judged by the card's painted pixels.
class CostActionCardTest : public test::WithFakeClock {
protected:
    CostActionCardTest()
    {
        window_.resize(400, 200);
        column_ = new QVBoxLayout(&window_);
        setUncaughtErrorHandler([this](std::exception_ptr error, const QString&) {
            // An exception_ptr gives no access to its message; rethrowing it is the way to reach
            // what().
            try {
                std::rethrow_exception(error);
            } catch (const std::exception& e) {
                uncaught_ << QString::fromUtf8(e.what());
            }
            return true;
        });
    }
    // The handler captures this fixture, so it has to be removed before the fixture is gone.
    ~CostActionCardTest() override { setUncaughtErrorHandler({}); }

    // The layout makes the card a child of the window, which then deletes it; a test may also
    // delete the card earlier itself.
    CostActionCard* makeCard(CostActionCard::Params params)
    {
        auto* card = new CostActionCard(std::move(params));
        column_->addWidget(card);
        test::showActive(&window_);
        return card;
    }
    static bool spinnerShown(const CostActionCard* card) { return card->spinner()->isVisible(); }

    QWidget window_;
    QVBoxLayout* column_ = nullptr;
    QStringList uncaught_;
};

// A free function and not a coroutine lambda: its parameters are copied into the coroutine's frame
// and last across the suspension, whereas a lambda's captures go with the lambda object. The
// counter is only pointed to, so it must outlive the run.
QCoro::Task<> costCardWait(OneShot<> release, int* runs)
{
    // Counted before the wait, so the number tells how often the action was started, not how often
    // it finished.
    ++*runs;
    co_await release;
}

// Throws only after the release, so the error arises when the tap has long returned and the card
// is already busy.
QCoro::Task<> costCardFail(OneShot<> release)
{
    co_await release;
    throw std::runtime_error("评分失败");
}

TEST_F(CostActionCardTest, ShowsItsTitleTagAndCostAtItsFixedSize)
{
    CostActionCard* card = makeCard({.tag = QStringLiteral("新"), .title = QStringLiteral("AI 文章评分"), .showCost = true});
    EXPECT_EQ(card->size(), QSize(292, 44));
    ASSERT_TRUE(card->costLabel());
    EXPECT_EQ(card->costLabel()->text(), QStringLiteral("5 积分"));
    EXPECT_TRUE(card->costLabel()->isVisible());
    ASSERT_TRUE(card->tagLabel());
    EXPECT_EQ(card->tagLabel()->text(), QStringLiteral("新"));
    EXPECT_EQ(card->title(), QStringLiteral("AI 文章评分"));
    EXPECT_FALSE(card->isHovered() || card->isPressed() || card->isBusy());
    EXPECT_TRUE(card->isTapEnabled());
    EXPECT_EQ(card->cursor().shape(), Qt::PointingHandCursor);

    // Without a tag or showCost the labels are not merely hidden; they do not exist and the
    // accessors return null.
    CostActionCard* plain = makeCard({.title = QStringLiteral("GPTZero 检测")});
    EXPECT_FALSE(plain->costLabel());
    EXPECT_FALSE(plain->tagLabel());
}

TEST_F(CostActionCardTest, ASecondTapWhileTheActionRunsDoesNothing)
{
    OneShot<> release;
    int runs = 0;
    CostActionCard* card =
        makeCard({.title = QStringLiteral("AI 图表"), .onTap = [release, &runs] { return costCardWait(release, &runs); }});
    QTest::mouseClick(card, Qt::LeftButton);
    test::processPendingEvents();
    EXPECT_EQ(runs, 1);
    EXPECT_TRUE(card->isBusy());
    EXPECT_FALSE(card->isTapEnabled());
    EXPECT_TRUE(spinnerShown(card));
    EXPECT_EQ(card->cursor().shape(), Qt::ArrowCursor);

    QTest::mouseClick(card, Qt::LeftButton);
    test::processPendingEvents();
    EXPECT_EQ(runs, 1) << "no second run while the first goes on";

    release.complete();
    test::processPendingEvents();
    EXPECT_FALSE(card->isBusy());
    EXPECT_TRUE(card->isTapEnabled());
    EXPECT_FALSE(spinnerShown(card));
    EXPECT_EQ(card->cursor().shape(), Qt::PointingHandCursor);
    // The OneShot is already complete, so this run does not stay suspended; it shows that the card
    // takes taps again.
    QTest::mouseClick(card, Qt::LeftButton);
    test::processPendingEvents();
    EXPECT_EQ(runs, 2);
}

TEST_F(CostActionCardTest, AnActionThatThrowsRestoresTheCardAndPassesTheErrorOn)
{
    OneShot<> release;
    CostActionCard* card = makeCard({.title = QStringLiteral("AI 文章评分"), .onTap = [release] { return costCardFail(release); }});
    QTest::mouseClick(card, Qt::LeftButton);
    test::processPendingEvents();
    ASSERT_TRUE(card->isBusy());
    release.complete();
    test::processPendingEvents();
    EXPECT_FALSE(card->isBusy());
    EXPECT_TRUE(card->isTapEnabled());
    EXPECT_EQ(uncaught_, QStringList{"评分失败"});

    // A card gone while its action runs is left alone; the error still goes on.
    OneShot<> later;
    CostActionCard* gone = makeCard({.title = QStringLiteral("AI 图表"), .onTap = [later] { return costCardFail(later); }});
    QTest::mouseClick(gone, Qt::LeftButton);
    // The action is suspended at this point and outlives the card that started it. When it ends,
    // its completion must not touch the deleted card.
    delete gone;
    later.complete();
    test::processPendingEvents();
    // The first entry comes from the card above, the second from the deleted one.
    EXPECT_EQ(uncaught_, (QStringList{"评分失败", "评分失败"}));
}

TEST_F(CostActionCardTest, ThePointerShadesTheCardOverItsAnimation)
{
    CostActionCard* card = makeCard({.title = QStringLiteral("AI 图表")});
    // The centre of the 292 by 44 card, pixel (146, 22), is taken before the pointer enters and
    // serves as the reference for both later samples.
    const QColor before = card->grab().toImage().pixelColor(card->width() / 2, card->height() / 2);
    test::pointerEnters(card);
    EXPECT_TRUE(card->isHovered());
    // Moves the fake clock over the whole animation, so the final shade is sampled and not one in
    // between.
    advance(CostActionCard::kAnimationMs);
    const QColor shaded = card->grab().toImage().pixelColor(card->width() / 2, card->height() / 2);
    EXPECT_LT(shaded.lightness(), before.lightness());
    test::pointerLeaves(card);
    advance(CostActionCard::kAnimationMs);
    // A tolerance of 2 allows for rounding when the shade has faded out again.
    EXPECT_TRUE(test::sameColor(card->grab().toImage().pixelColor(card->width() / 2, card->height() / 2), before, 2));
}

} // namespace
} // namespace mofan
