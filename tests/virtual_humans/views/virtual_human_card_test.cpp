// One card of the virtual-human grid: its badge, the border that follows the
// selection over 200 ms on the app clock, the avatar that moves only while
// selected, and the tap.
#include "virtual_humans/views/virtual_human_card.h"

#include "kit/theme/app_theme.h"
#include "kit/theme/theme_colors_of.h"
#include "platform/lottie/lottie_view.h"
#include "support/kit_test_util.h"

#include <QTest>

namespace mofan {
namespace {

// The cards are built without a parent and time is driven by hand: the fake clock moves only when
// advance() is called, so the border can be read halfway through its change. Most checks use the
// card's getters; one rendered image confirms that the border is really painted.
class VirtualHumanCardTest : public test::WithFakeClock {};

TEST_F(VirtualHumanCardTest, BadgesSayWhoseThePersonaIs)
{
    // An unset flag is a case of its own: it must give an empty badge, not the 专属 that false
    // gives.
    struct Case {
        std::optional<bool> builtIn;
        const char* badge;
    };
    for (const Case& c : std::vector<Case>{{std::nullopt, ""}, {true, "系统"}, {false, "专属"}}) {
        SCOPED_TRACE(c.badge);
        VirtualHumanCard card({QString(), {}, QStringLiteral("林小帆"), QStringLiteral("旅行博主"), c.builtIn}, nullptr);
        EXPECT_EQ(card.badgeText(), c.badge);
        EXPECT_EQ(card.title(), "林小帆");
        EXPECT_EQ(card.subtitle(), "旅行博主");
    }
}

TEST_F(VirtualHumanCardTest, TheBorderFollowsTheSelectionOver200Milliseconds)
{
    VirtualHumanCard card({QString(), {}, QStringLiteral("虚拟人"), QString(), {}}, nullptr);
    card.resize(160, 115);
    card.show();
    const QColor primary = themeOf(&card).colors.primary;
    EXPECT_EQ(card.borderColor().alpha(), 0);
    EXPECT_FALSE(card.animationView()->isPlaying());

    card.setSelected(true);
    EXPECT_TRUE(card.animationView()->isPlaying()) << "the avatar moves only while selected";
    advance(100);
    // Strict bounds at 100 of 200 ms: a border that jumps at the start or only at the end fails,
    // while the easing curve stays free.
    EXPECT_GT(card.borderColor().alpha(), 0);
    EXPECT_LT(card.borderColor().alpha(), primary.alpha());
    advance(100);
    EXPECT_EQ(card.borderColor(), primary);
    const QImage selected = test::renderWidget(&card);
    // The sampled pixel is one row above cardRect(), so the widget needs a margin around the card
    // for the border.
    EXPECT_TRUE(test::sameColor(selected.pixelColor(card.cardRect().center().x(), card.cardRect().top() - 1), primary))
        << "the border lies around the card";

    card.setSelected(false);
    // The avatar stops before the clock moves; only the border fades.
    EXPECT_FALSE(card.animationView()->isPlaying());
    advance(200);
    EXPECT_EQ(card.borderColor().alpha(), 0);
}

TEST_F(VirtualHumanCardTest, ATapAnywhereOnTheCardCallsOnTap)
{
    int taps = 0;
    VirtualHumanCard card({QString(), {}, QStringLiteral("AI生成"), QString(), {}}, [&taps] { ++taps; });
    card.resize(160, 115);
    card.show();
    EXPECT_EQ(card.cursor().shape(), Qt::PointingHandCursor);
    QTest::mouseClick(&card, Qt::LeftButton, {}, QPoint(20, 20));
    // The avatar is a child widget and gets the click first, so it must not swallow it.
    QTest::mouseClick(card.animationView(), Qt::LeftButton);
    EXPECT_EQ(taps, 2);
    QTest::mouseClick(&card, Qt::RightButton, {}, QPoint(20, 20));
    EXPECT_EQ(taps, 2);
}

} // namespace
} // namespace mofan
