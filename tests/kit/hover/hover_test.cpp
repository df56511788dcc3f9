// Hover and focus views as the pointer and keyboard reach them.
#include "support/kit_test_util.h"

#include "kit/feedback/typing_dots.h"
#include "kit/hover/focus_card.h"
#include "kit/hover/hover_box.h"
#include "kit/hover/hover_highlight_box.h"
#include "kit/text/general_text.h"
#include "kit/theme/app_theme.h"
#include "kit/theme/built_in_theme.h"
#include "kit/theme/theme_colors_of.h"
#include "kit/theme/themed_frame.h"

#include <QLabel>
#include <QTest>
#include <QVBoxLayout>

namespace mofan {
namespace {

using test::pointerEnters;
using test::pointerLeaves;

TEST(ControlsHover, HoverBoxHighlightsWhileHoveredOrSelected)
{
    bool selected = false;
    auto* label = new QLabel("行");
    HoverBox box({.style = HoverStyle{.hoverColor = QColor(Qt::yellow), .foregroundColor = QColor(Qt::blue)},
                  .child = label,
                  .isSelected = [&] { return selected; }});
    box.resize(80, 24);
    test::showActive(&box);
    // Renders anew on each call, so a check sees the present state; the pixel is halfway across
    // the 80 wide box and near its top, clear of the short left-aligned text.
    const auto fill = [&] { return test::renderWidget(&box).pixelColor(40, 2); };

    EXPECT_FALSE(box.isHighlighted());
    EXPECT_NE(fill(), QColor(Qt::yellow));
    pointerEnters(&box);
    EXPECT_TRUE(box.isHighlighted());
    EXPECT_EQ(fill(), QColor(Qt::yellow));
    EXPECT_EQ(label->palette().color(QPalette::WindowText), QColor(Qt::blue)) << "text takes the foreground";
    pointerLeaves(&box);
    EXPECT_FALSE(box.isHighlighted());
    EXPECT_NE(label->palette().color(QPalette::WindowText), QColor(Qt::blue));

    // A plain captured variable tells the box nothing when it changes, so rebuild() is what makes
    // it ask isSelected again.
    selected = true;
    box.rebuild();
    EXPECT_TRUE(box.isHighlighted()) << "selected stays highlighted without the pointer";
    // Losing the hover must clear only the hover: with the selection still on, the highlight has
    // to survive a full enter and leave.
    pointerEnters(&box);
    pointerLeaves(&box);
    EXPECT_TRUE(box.isHighlighted());
}

// The builder runs once for the first view and again when the pointer enters, giving {false,
// true}. content() is read afresh after each build, since a build replaces the earlier label.
TEST(ControlsHover, HoverBoxBuilderSeesTheHoverAndResetForgetsIt)
{
    QList<bool> built;
    HoverBox box({.builder = [&](bool hovered) -> QWidget* {
                      built << hovered;
                      return new QLabel(hovered ? "悬停" : "静止");
                  },
                  .resetHoverOnUpdate = true});
    box.resize(80, 24);
    test::showActive(&box);
    pointerEnters(&box);
    EXPECT_EQ(built, (QList<bool>{false, true}));
    EXPECT_EQ(qobject_cast<QLabel*>(box.content())->text(), "悬停");
    // No leave event is sent here, so it is resetHoverOnUpdate that drops the hover, and the
    // builder then gets false.
    box.rebuild();
    EXPECT_FALSE(box.isHovered()) << "the owner's rebuild resets the hover";
    EXPECT_EQ(qobject_cast<QLabel*>(box.content())->text(), "静止");
}

TEST(ControlsHover, HighlightBoxUsesALightTintWhileHovered)
{
    HoverHighlightBox box(new QLabel("x"), 24, 24, QMargins(6, 2, 6, 2));
    test::showActive(&box);
    EXPECT_EQ(box.size(), QSize(24, 24));
    // The top margin is 2, so row 1 lies above the label and shows the box's own background,
    // transparent at rest.
    EXPECT_EQ(test::renderWidget(&box).pixelColor(12, 1).alpha(), 0);
    pointerEnters(&box);
    const QColor tint = test::renderWidget(&box).pixelColor(12, 1);
    // 10 % of 255 is 25.5, so about 26; the slack of 2 takes up rounding.
    EXPECT_NEAR(tint.alpha(), 26, 2) << "10 %";
    EXPECT_TRUE(test::sameColor(tint, themeOf(&box).fixedColors.hoverHighlight, 4)) << "the light theme's grey";
}

TEST(ControlsHover, HighlightBoxTintFollowsTheModeOfItsHost)
{
    ThemedFrame host;
    auto* box = new HoverHighlightBox(new QLabel("x"), 24, 24, QMargins(6, 2, 6, 2), &host);
    host.resize(24, 24);
    test::showActive(&host);
    pointerEnters(box);
    const QColor lightTint = test::renderWidget(box).pixelColor(12, 1);
    // The theme is switched while the box stays hovered and without another pointer event, so the
    // tint has to come from the host's current theme, not from the moment of entry.
    host.setAppTheme(AppTheme::build(BuiltInTheme::defaultTheme(), Brightness::dark));
    const QColor darkTint = test::renderWidget(box).pixelColor(12, 1);
    EXPECT_NEAR(darkTint.alpha(), 26, 2) << "still 10 %";
    EXPECT_TRUE(test::sameColor(darkTint, Qt::white, 4)) << "white in the dark theme";
    EXPECT_FALSE(test::sameColor(darkTint, lightTint, 4));
}

class ControlsTypingDots : public test::WithFakeClock {};

TEST_F(ControlsTypingDots, DotsStartAtFullTwoThirdsAndOneThird)
{
    struct Case {
        double t;
        double first, second, third;
    };
    // The expected values follow 1 - |t - i/3| for dot i: at t = 0.9 that is 1 - 0.9 = 0.1, 1 -
    // 0.5667 = 0.4333 and 1 - 0.2333 = 0.7667. The distance does not wrap round the lap, or the
    // first dot would be at 0.9.
    for (Case c : {Case{0, 1, 2.0 / 3, 1.0 / 3}, Case{1.0 / 3, 2.0 / 3, 1, 2.0 / 3}, Case{0.9, 0.1, 0.4333, 0.7667}}) {
        EXPECT_NEAR(TypingDots::dotOpacity(0, c.t), c.first, 1e-3);
        EXPECT_NEAR(TypingDots::dotOpacity(1, c.t), c.second, 1e-3);
        EXPECT_NEAR(TypingDots::dotOpacity(2, c.t), c.third, 1e-3);
    }

    TypingDots dots;
    dots.resize(dots.sizeHint());
    test::showActive(&dots);
    // Each dot's strongest pixel, scanning its third of the view.
    const auto peaks = [&] {
        const QImage image = test::renderWidget(&dots);
        std::array<int, 3> peak{0, 0, 0};
        // A width that three does not divide leaves spare columns: at 32, third is 10 and x = 30
        // gives 3, which min() puts back into the last dot's slot.
        const int third = image.width() / 3;
        for (int x = 0; x < image.width(); ++x)
            for (int y = 0; y < image.height(); ++y)
                peak[std::min(2, x / third)] = std::max(peak[std::min(2, x / third)], image.pixelColor(x, y).alpha());
        return peak;
    };
    auto at0 = peaks();
    // This one stops the test on failure, as at0[0] is the divisor below and would be 0 if nothing
    // were drawn.
    ASSERT_GT(at0[0], 200);
    EXPECT_NEAR(double(at0[1]) / at0[0], 2.0 / 3, 0.03);
    EXPECT_NEAR(double(at0[2]) / at0[0], 1.0 / 3, 0.03);

    advance(1000 / 3 + 1); // a third of the lap: the middle dot leads
    auto later = peaks();
    EXPECT_GT(later[1], later[0]);
    EXPECT_GT(later[1], later[2]);
    advance(1000 - 1000 / 3 - 1); // one full lap: back to the start
    // Progress may sit just past 0 or just short of 1, so the distance to the nearer end is
    // measured: 0.99 counts as 0.01.
    EXPECT_LT(std::min(dots.progress(), 1.0 - dots.progress()), 0.02);
}

TEST(ControlsHover, FocusCardShowsItsRingWhileFocusedAndActivates)
{
    int taps = 0;
    QWidget window;
    auto* column = new QVBoxLayout(&window);
    auto* other = new QLabel("other");
    other->setFocusPolicy(Qt::StrongFocus);
    column->addWidget(other);
    auto* card = new FocusCard({.child = new GeneralText("确定"),
                                .onTap = [&] { ++taps; },
                                .backgroundColor = QColor(Qt::white),
                                .minWidth = 100,
                                .minHeight = 40,
                                .borderRadius = 12});
    column->addWidget(card);
    test::showActive(&window);
    other->setFocus();
    EXPECT_GE(card->width(), 100);
    EXPECT_GE(card->height(), 40);
    EXPECT_FALSE(card->hasCardFocus());
    // Samples the middle of the card's top edge in window coordinates; card and backdrop are both
    // white, so another colour there comes from the ring.
    const auto edge = [&] {
        return test::renderWidget(&window, Qt::white)
            .pixelColor(card->geometry().center().x(), card->geometry().top());
    };
    EXPECT_TRUE(test::sameColor(edge(), Qt::white, 3));

    card->setFocus();
    EXPECT_TRUE(card->hasCardFocus());
    EXPECT_FALSE(test::sameColor(edge(), Qt::white, 3)) << "the focus ring is drawn " << edge().name().toStdString();
    QTest::keyClick(card, Qt::Key_Space);
    QTest::keyClick(card, Qt::Key_Return);
    EXPECT_EQ(taps, 2);
    QTest::mouseClick(card, Qt::LeftButton);
    EXPECT_EQ(taps, 3);
    other->setFocus();
    EXPECT_FALSE(card->hasCardFocus());
}

} // namespace
} // namespace mofan
