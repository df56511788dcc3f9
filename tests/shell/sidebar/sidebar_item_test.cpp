// One sidebar entry in both themes: its shading when selected or under the
// pointer, the tinted icon and label of the selected entry in the dark theme,
// and a tap that does nothing on the page already shown.
#include "kit/text/general_text.h"
#include "kit/theme/app_theme.h"
#include "kit/theme/theme_colors_of.h"
#include "kit/theme/themed_frame.h"
#include "shell/sidebar/sidebar_item.h"
#include "support/kit_test_util.h"

#include <QTest>
#include <gtest/gtest.h>

using namespace mofan;

namespace {

// One row of the table: the first three fields are the input, the last two say whether the tinted
// icon and the primary label colour are expected.
struct Look {
    Brightness brightness;
    bool selected;
    bool hovered;
    bool tintedIcon;
    bool primaryLabel;
};

class SidebarItemLook : public ::testing::TestWithParam<Look> {};

} // namespace

TEST_P(SidebarItemLook, FollowsSelectionHoverAndTheme)
{
    const Look& look = GetParam();
    ThemedFrame host;
    host.setAppTheme(AppTheme::build(BuiltInTheme::defaultTheme(), look.brightness));
    host.resize(210, 48);
    int taps = 0;
    auto* icon = new QWidget;
    auto* tinted = new QWidget;
    // Both icons are handed over at once and the item picks which to show, so the test can compare
    // pointers. The tap callback counts into a local, which shows whether a click got through.
    auto* item = new SidebarItem({.icon = icon, .darkSelectedIcon = tinted, .label = QStringLiteral("创作"),
                                  .onTap = [&] { ++taps; }, .selected = look.selected},
                                 &host);
    item->resize(210, 48);
    host.show();
    if (look.hovered)
        test::pointerEnters(item);

    const FixedColors& fixed = themeOf(item).fixedColors;
    // Selection wins over hover: a selected entry under the pointer keeps the selected shade and
    // does not take the hover one.
    const QColor expected = look.selected ? fixed.navSelected : look.hovered ? fixed.navHovered : fixed.clear;
    EXPECT_EQ(item->background(), expected);
    // What the user sees over a white page: the shade blended in.
    const QColor seen = test::renderWidget(item, Qt::white).pixelColor(2, 2);
    const double a = expected.alphaF();
    // Ordinary alpha blending of one channel over white. With a = 0.2 and c = 100 it gives 255 *
    // 0.8 + 100 * 0.2 = 224.
    auto blend = [a](int c) { return qRound(255 * (1 - a) + c * a); };
    // The tolerance of 2 absorbs rounding in the painting, which need not round as qRound does.
    EXPECT_NEAR(seen.red(), blend(expected.red()), 2);
    EXPECT_NEAR(seen.green(), blend(expected.green()), 2);
    EXPECT_NEAR(seen.blue(), blend(expected.blue()), 2);
    EXPECT_EQ(item->shownIcon(), look.tintedIcon ? tinted : icon);
    // Exactly one of the two icons may show, so both are checked; a pointer check alone would miss
    // both being visible.
    EXPECT_EQ(tinted->isVisibleTo(item), look.tintedIcon);
    EXPECT_EQ(icon->isVisibleTo(item), !look.tintedIcon);
    const AppThemeColors& colors = themeColorsOf(item);
    EXPECT_EQ(item->labelView()->textColor(), look.primaryLabel ? colors.primary : colors.text);
    EXPECT_EQ(item->height(), 48);

    // A selected entry is the page already shown, so its click must not reach the callback.
    QTest::mouseClick(item, Qt::LeftButton, {}, QPoint(100, 24));
    EXPECT_EQ(taps, look.selected ? 0 : 1);
}

// The light rows expect no tint even when selected; in the dark theme only the selected rows do.
// The dark entry that is neither selected nor hovered is the one combination not listed.
INSTANTIATE_TEST_SUITE_P(Table, SidebarItemLook,
                         ::testing::Values(Look{Brightness::light, false, false, false, false},
                                           Look{Brightness::light, false, true, false, false},
                                           Look{Brightness::light, true, false, false, false},
                                           Look{Brightness::light, true, true, false, false},
                                           Look{Brightness::dark, false, true, false, false},
                                           Look{Brightness::dark, true, false, true, true},
                                           Look{Brightness::dark, true, true, true, true}));
