// The like toggle: its handler's answer decides the state, turning on
// bursts for a second, a tap waits for its answer before another counts, a
// failing handler changes nothing, and the colours follow the state.
#include "kit/buttons/animated_like_button.h"

#include "kit/theme/app_theme.h"
#include "kit/theme/theme_colors_of.h"
#include "records/one_shot.h"
#include "support/async.h"
#include "support/kit_test_util.h"

#include <QTest>

#include <stdexcept>

using namespace mofan;
using namespace mofan::test;

namespace {

class AnimatedLikeButtonTest : public WithFakeClock {
protected:
    // The host owns the button, so tests keep a plain pointer and never delete it. The host is
    // shown after the button is made because Qt does not show a child added to an already visible
    // parent; a test should therefore call this once.
    AnimatedLikeButton* button(AnimatedLikeButton::TapHandler onTap, bool liked = false)
    {
        auto* made = new AnimatedLikeButton(
            {.size = 20, .isLiked = liked, .iconPath = QStringLiteral("assets/icons/24x/good_ouline_24px.svg"),
             .onTap = std::move(onTap)},
            &host);
        host.show();
        return made;
    }
    // (10, 10) is the middle of the 20 px button.
    static void click(AnimatedLikeButton* b) { QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(10, 10)); }

    QWidget host;
    // The state handed to the handler at each call, which also counts the calls.
    QList<bool> asked;
};

} // namespace

TEST_F(AnimatedLikeButtonTest, TheAnswerDecidesTheStateAndTurningOnBursts)
{
    // Captured by reference, so each later click gets the value set just before it.
    bool answer = true;
    AnimatedLikeButton* b = button([&](bool liked) -> QCoro::Task<bool> {
        asked << liked;
        co_return answer;
    });
    EXPECT_EQ(b->size(), QSize(20, 20));
    EXPECT_EQ(b->currentColor(), themeOf(b).colors.text);
    click(b);
    // The handler is a coroutine, so its answer is only read once the event loop has run and the
    // button has stopped waiting.
    ASSERT_TRUE(pumpUntil([&] { return !b->isWaiting(); }));
    EXPECT_TRUE(b->isLiked());
    EXPECT_EQ(b->currentColor(), themeOf(b).colors.primary);
    EXPECT_TRUE(b->isBursting());
    // Checks both sides of the limit: 16 ms before the end it still bursts, at exactly kBurstMs it
    // has stopped.
    advance(AnimatedLikeButton::kBurstMs - 16);
    EXPECT_TRUE(b->isBursting());
    advance(16);
    EXPECT_FALSE(b->isBursting());

    answer = true; // refused: the handler gives the old state back
    click(b);
    ASSERT_TRUE(pumpUntil([&] { return !b->isWaiting(); }));
    EXPECT_TRUE(b->isLiked());
    EXPECT_FALSE(b->isBursting()) << "only a tap that turns it on bursts";

    answer = false;
    click(b);
    ASSERT_TRUE(pumpUntil([&] { return !b->isWaiting(); }));
    EXPECT_FALSE(b->isLiked());
    // The handler receives the state before the tap: not liked at first, then liked twice, because
    // the second answer left it on.
    EXPECT_EQ(asked, (QList<bool>{false, true, true}));
}

TEST_F(AnimatedLikeButtonTest, TapsWhileAnAnswerIsAwaitedAreIgnored)
{
    // Holds the handler at its await, so that all three clicks fall into one wait.
    auto gate = std::make_shared<OneShot<>>();
    AnimatedLikeButton* b = button([&, gate](bool liked) -> QCoro::Task<bool> {
        asked << liked;
        co_await *gate;
        co_return !liked;
    });
    click(b);
    click(b);
    click(b);
    EXPECT_TRUE(b->isWaiting());
    gate->complete();
    ASSERT_TRUE(pumpUntil([&] { return !b->isWaiting(); }));
    EXPECT_EQ(asked, QList<bool>{false});
    EXPECT_TRUE(b->isLiked());
}

TEST_F(AnimatedLikeButtonTest, AFailingHandlerOrAReleaseBesideItChangesNothing)
{
    AnimatedLikeButton* b = button([&](bool liked) -> QCoro::Task<bool> {
        asked << liked;
        throw std::runtime_error("断网");
        // Never reached, but it makes the lambda a coroutine: the exception then travels through
        // the task instead of leaving the call itself.
        co_return true;
    }, true);
    click(b);
    ASSERT_TRUE(pumpUntil([&] { return !b->isWaiting(); }));
    EXPECT_TRUE(b->isLiked());

    // Pressed inside the 20 px button and released outside it; the one call counted below is the
    // failed click above.
    QTest::mousePress(b, Qt::LeftButton, {}, QPoint(10, 10));
    QTest::mouseRelease(b, Qt::LeftButton, {}, QPoint(40, 40));
    EXPECT_EQ(asked.size(), 1) << "a release beside the button is no tap";

    // Off first, so that the next call is a real change to liked and could have started a burst.
    b->setLiked(false);
    EXPECT_FALSE(b->isLiked());
    b->setLiked(true);
    EXPECT_FALSE(b->isBursting()) << "the owner's change shows at once";
}
