// Menu controls: colour choices, icon rows, tooltips, the find field, the
// animated surface, and the dropdown item record.
#include "support/kit_test_util.h"

#include "kit/dropdown/dropdown_item_model.h"
#include "kit/focus/focus_node.h"
#include "kit/hover/hover_box.h"
#include "kit/hover/hover_tooltip.h"
#include "kit/icons/svg_icon.h"
#include "kit/inputs/find_text_field.h"
#include "kit/inputs/text_controller.h"
#include "kit/menu/animated_surface.h"
#include "kit/menu/color_option_grid.h"
#include "kit/menu/icon_text_button.h"
#include "kit/menu/text_action_button.h"
#include "kit/menu/tooltip_icon_button.h"
#include "kit/menu/wide_action_button.h"
#include "kit/popover/popover_direction.h"
#include "kit/text/general_text.h"
#include "kit/theme/app_theme.h"
#include "kit/theme/color_scheme.h"
#include "kit/theme/theme_colors_of.h"

#include <QLabel>
#include <QLineEdit>
#include <QShortcut>
#include <QTest>
#include <QVBoxLayout>

namespace mofan {
namespace {

using test::pointerEnters;

// The check mark is found by comparing colours, so the grid is tried with a current colour that is
// among the options and with one that is not.
TEST(ControlsMenu, ColorGridChecksOnlyTheMatchingColourAndReportsTheChoice)
{
    const QList<ColorOption> options{{QColor("#ff0000"), "红", "red"},
                                     {QColor("#00ff00"), "绿", "green"},
                                     {QColor("#0000ff"), "蓝", "blue"}};
    QList<int> chosen;
    // The callback gets both the option and its index, and the two must agree.
    ColorOptionGrid grid(options, QColor("#00ff00"), [&](const ColorOption& o, int i) {
        EXPECT_EQ(o, options[i]);
        chosen << i;
    });
    test::showActive(&grid);
    ASSERT_EQ(grid.rows().size(), 3);
    EXPECT_EQ(grid.checkedRow(), 1);
    // Counting the icons in the whole grid proves that the other rows have no check mark, not even
    // a hidden one.
    EXPECT_EQ(grid.findChildren<SvgIcon*>().size(), 1);
    EXPECT_EQ(grid.findChildren<SvgIcon*>().first()->path(), "assets/images/grid/checkmark.svg");
    EXPECT_TRUE(grid.findChildren<SvgIcon*>().first()->isLoaded()) << "the check mark ships with the app";
    for (auto* row : grid.rows())
        EXPECT_EQ(row->height(), 32);
    // QRect::bottom() is the last row of pixels, top + height - 1, hence the extra 1. With the
    // first row on 0 to 31 and the next starting at 36, 36 - 31 - 1 gives the gap of 4.
    EXPECT_EQ(grid.rows()[1]->geometry().top() - grid.rows()[0]->geometry().bottom() - 1, 4);

    QTest::mouseClick(grid.rows()[2], Qt::LeftButton);
    EXPECT_EQ(chosen, QList<int>{2});

    // No option has this colour, so no row is checked and the index is -1. The empty callback is
    // accepted at construction.
    ColorOptionGrid none(options, QColor("#123456"), {});
    EXPECT_EQ(none.checkedRow(), -1);
    EXPECT_TRUE(none.findChildren<SvgIcon*>().isEmpty());
}

TEST(ControlsMenu, IconTextButtonShowsOnlyWhatItIsGiven)
{
    int taps = 0;
    IconTextButton plain({.text = new GeneralText("仅文字"), .onTap = [&] { ++taps; }});
    // Gaps belong to the icons: none with text alone, one for each side that has an icon, so two
    // below.
    EXPECT_EQ(plain.gapCount(), 0);
    IconTextButton both({.text = new GeneralText("两侧"), .leftIcon = new QLabel("L"), .rightIcon = new QLabel("R")});
    EXPECT_EQ(both.gapCount(), 2);
    test::showActive(&plain);
    QTest::mouseClick(&plain, Qt::LeftButton);
    EXPECT_EQ(taps, 1);
    pointerEnters(plain.hoverBox());
    EXPECT_TRUE(plain.hoverBox()->isHighlighted());
    // 127 out of 255 is about half opaque.
    EXPECT_EQ(plain.hoverBox()->resolvedStyle().hoverColor.alpha(), 127);
}

// Runs its tests on the fake clock, which makes steps as fine as 299 ms plus 1 ms exact. The test
// of the fading surface uses it for the same reason.
class ControlsTooltip : public test::WithFakeClock {};

TEST_F(ControlsTooltip, AppearsAfterThreeHundredMsBelowAndGoesOnAClick)
{
    QWidget window;
    window.resize(300, 200);
    int pressed = 0;
    auto* button = new TooltipIconButton({.width = 24, .icon = new QLabel("i"), .onPressed = [&] { ++pressed; },
                                          .tooltip = "设置"},
                                         &window);
    button->move(100, 50);
    test::showActive(&window);
    // Only the width was given, so the height equals it. The second button below sets both and
    // becomes 24 by 20.
    EXPECT_EQ(button->size(), QSize(24, 24));

    // The pointer enters the tooltip's widget, while the click further down goes to the button
    // inside it.
    pointerEnters(button->tooltip());
    // Stopping at 299 ms and then adding 1 fixes the delay at exactly 300; a shorter or longer one
    // fails on one side of the step.
    advance(299);
    EXPECT_FALSE(button->tooltip()->isTooltipShown());
    advance(1);
    // An ASSERT, because the bubble is read right after it.
    ASSERT_TRUE(button->tooltip()->isTooltipShown());
    QLabel* bubble = button->tooltip()->bubble();
    EXPECT_EQ(bubble->text(), "设置");
    // The button covers y 50 to 74, so 62 is its middle and the bubble has to start lower than
    // that.
    EXPECT_GT(bubble->mapTo(&window, QPoint(0, 0)).y(), 50 + 12) << "shown below the button";

    // One click has to do both things: reach onPressed and take the bubble away.
    QTest::mouseClick(button->button(), Qt::LeftButton);
    EXPECT_EQ(pressed, 1);
    EXPECT_FALSE(button->tooltip()->isTooltipShown()) << "a click dismisses it";

    auto* silent = new TooltipIconButton({.width = 24, .height = 20, .icon = new QLabel("i")}, &window);
    // A child added to a window that is already visible stays hidden until it is shown.
    silent->show();
    EXPECT_EQ(silent->size(), QSize(24, 20));
    pointerEnters(silent->tooltip());
    advance(1000);
    EXPECT_FALSE(silent->tooltip()->isTooltipShown()) << "no tooltip text, no tooltip";
}

TEST_F(ControlsTooltip, SelectedIconButtonStaysHighlighted)
{
    bool selected = true;
    // The selection is asked for through a callback and not stored as a value. The lambda captures
    // the variable by reference, so a change to it is seen at the next refresh().
    TooltipIconButton button({.width = 24, .icon = new QLabel("i"), .hoverColor = QColor(Qt::yellow),
                              .isSelected = [&] { return selected; }});
    test::showActive(&button);
    // Highlighted although no pointer has entered: being selected is enough.
    EXPECT_TRUE(button.hoverBox()->isHighlighted());
    selected = false;
    button.refresh();
    EXPECT_FALSE(button.hoverBox()->isHighlighted());
}

TEST_F(ControlsTooltip, TheIconMayTakeAnotherColourWhileHighlighted)
{
    bool selected = false;
    // The pointer is kept because the colour is read back from the label's palette, where the
    // button puts it.
    auto* icon = new QLabel("i");
    TooltipIconButton button({.width = 24,
                              .icon = icon,
                              .iconColor = QColor(Qt::gray),
                              .hoverIconColor = QColor(Qt::blue),
                              .isSelected = [&] { return selected; }});
    test::showActive(&button);
    EXPECT_EQ(icon->palette().color(QPalette::WindowText), QColor(Qt::gray));
    selected = true;
    button.refresh();
    EXPECT_EQ(icon->palette().color(QPalette::WindowText), QColor(Qt::blue));

    // The normal colour comes first, the highlighted one second. The button is still selected, so
    // red shows now and dark grey only after the selection ends.
    button.setIconColors(QColor(Qt::darkGray), QColor(Qt::red));
    button.refresh();
    EXPECT_EQ(icon->palette().color(QPalette::WindowText), QColor(Qt::red));
    selected = false;
    button.refresh();
    EXPECT_EQ(icon->palette().color(QPalette::WindowText), QColor(Qt::darkGray));
}

TEST(ControlsMenu, FindFieldKeepsItsTextOnEscapeAndHandsOverItsFocusNode)
{
    QWidget bar;
    auto* column = new QVBoxLayout(&bar);
    int closes = 0;
    // Plays the part of a bar that closes on Escape. Keys sent by QTest can trigger shortcuts, so
    // the counter would rise if the field let Escape through.
    auto* close = new QShortcut(QKeySequence(Qt::Key_Escape), &bar);
    QObject::connect(close, &QShortcut::activated, [&] { ++closes; });
    // Created without a parent; the field becomes its parent and deletes it.
    auto* controller = new TextController;
    FocusNode* node = nullptr;
    QStringList changes, submits;
    auto* find = new FindTextField({.hint = "查找",
                                    .controller = controller,
                                    .onChanged = [&](const QString& t) { changes << t; },
                                    .onSubmitted = [&](const QString& t) { submits << t; },
                                    .onFocusNode = [&](FocusNode* n) { node = n; }});
    column->addWidget(find);
    column->addWidget(new QLineEdit);
    test::showActive(&bar);
    // The callback has run by the time the field is built and shown, with the same node that the
    // field reports. Checked with ASSERT because the node is used below.
    ASSERT_EQ(node, find->focusNode());
    EXPECT_EQ(controller->parent(), find) << "the field owns the controller it was given";
    EXPECT_EQ(find->field()->placeholderText(), "查找");

    node->requestFocus();
    QTest::keyClicks(find->field(), "abc");
    QTest::keyClick(find->field(), Qt::Key_Escape);
    EXPECT_EQ(closes, 0);
    EXPECT_EQ(find->field()->text(), "abc");
    EXPECT_EQ(controller->text(), "abc");
    QTest::keyClick(find->field(), Qt::Key_Return);
    // One entry for each typed letter. Escape and Return change no text and so add none.
    EXPECT_EQ(changes, (QStringList{"a", "ab", "abc"}));
    EXPECT_EQ(submits, QStringList{"abc"});
    // The other direction: a text set on the controller has to appear in the field.
    controller->setText("set by the bar");
    EXPECT_EQ(find->field()->text(), "set by the bar");
}

TEST_F(ControlsTooltip, AnimatedSurfaceFadesToANewColourIn350Ms)
{
    AnimatedSurface surface {QColor(Qt::white)};
    surface.resize(20, 20);
    EXPECT_EQ(surface.currentColor(), QColor(Qt::white));
    // This only starts the fade; with the clock standing still the colour is white until time
    // moves.
    surface.setColor(QColor(Qt::black));
    EXPECT_EQ(surface.currentColor(), QColor(Qt::white));
    advance(175);
    // Half of the 350 ms has passed. The wide range of 60 to 200 asks only for a grey between the
    // two colours and leaves the exact curve open.
    const QColor half = test::renderWidget(&surface).pixelColor(10, 10);
    EXPECT_GT(half.red(), 60);
    EXPECT_LT(half.red(), 200);
    // 175 + 175 = 350, so the fade is over and the colour must now be black exactly.
    advance(175);
    EXPECT_EQ(test::renderWidget(&surface).pixelColor(10, 10), QColor(Qt::black));
}

TEST(ControlsMenu, ActionButtonsCallBackAndWideOneFillsTheWidth)
{
    int pressed = 0;
    TextActionButton action({.text = "重置", .onPressed = [&] { ++pressed; }, .padding = QMargins(8, 6, 8, 6)});
    test::showActive(&action);
    QTest::mouseClick(&action, Qt::LeftButton);
    EXPECT_EQ(pressed, 1);
    EXPECT_EQ(action.label()->text(), "重置");

    QWidget form;
    auto* column = new QVBoxLayout(&form);
    // Without margins the button's width must equal the form's 320.
    column->setContentsMargins(0, 0, 0, 0);
    auto* wide = new WideActionButton("登录", [&] { ++pressed; });
    column->addWidget(wide);
    form.resize(320, 100);
    test::showActive(&form);
    EXPECT_EQ(wide->width(), 320);
    EXPECT_LE(wide->height(), 48);
    EXPECT_EQ(wide->label()->textColor(), themeOf(wide).colorScheme().onPrimary);
    QTest::mouseClick(wide, Qt::LeftButton);
    // Both buttons share the counter, so 2 means that each reported one click.
    EXPECT_EQ(pressed, 2);
}

TEST(ControlsRecords, DropdownItemsCompareDataOneLevelDeepAndPrintTheirFields)
{
    // Each call makes a new object, so two calls with equal content give different pointers. The
    // cases below depend on that.
    const auto map = [](Json j) { return std::make_shared<const Json>(std::move(j)); };
    // One object used on both sides of a case, to be compared with equal lists held in separate
    // maps.
    const auto shared = map(Json{{"list", Json::array({1, 2})}});
    struct Case {
        const char* name;
        DropdownItemModel a, b;
        bool equal;
    };
    // Entry order does not matter, and plain values such as "v" or 2 compare by content. A list
    // inside the map does not: two maps that each hold [1, 2] are unequal, while the same map
    // object on both sides is equal.
    const Case cases[] = {
        {"equal texts in the maps", {1, "甲", map({{"k", "v"}, {"n", 2}})}, {1, "甲", map({{"n", 2}, {"k", "v"}})}, true},
        {"both without data", {"a", "甲", nullptr}, {"a", "甲", nullptr}, true},
        {"data on one side only", {"a", "甲", map({{"k", "v"}})}, {"a", "甲", nullptr}, false},
        {"equal lists in distinct maps", {1, "甲", map({{"list", Json::array({1, 2})}})},
         {1, "甲", map({{"list", Json::array({1, 2})}})}, false},
        {"the same map object", {1, "甲", shared}, {1, "甲", shared}, true},
        {"another entry count", {1, "甲", map({{"k", "v"}})}, {1, "甲", map({{"k", "v"}, {"x", 1}})}, false},
        {"another id", {1, "甲", nullptr}, {2, "甲", nullptr}, false},
        {"another label", {1, "甲", nullptr}, {1, "乙", nullptr}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.a == c.b, c.equal);
        // Compared in both directions, since a difference such as data on one side only could be
        // missed from the other.
        EXPECT_EQ(c.b == c.a, c.equal);
        // Equal items must have equal hashes; unequal ones may share a hash, so nothing is asked
        // of them.
        if (c.equal) {
            EXPECT_EQ(c.a.hashCode(), c.b.hashCode());
        }
    }
    // Texts inside the data are printed without quotes, and a null pointer prints as "null".
    EXPECT_EQ(toString(DropdownItemModel{7, "登录成功", map({{"status", "ok"}})}),
              "DropdownItemModel(id: 7, label: 登录成功, data: {status: ok})");
    EXPECT_EQ(toString(DropdownItemModel{"x", "", nullptr}), "DropdownItemModel(id: x, label: , data: null)");
    EXPECT_EQ(toString(PopoverDirection::bottomWithCenterAligned), "PopoverDirection.bottomWithCenterAligned");
    // Pins the numeric values of the directions, so adding or moving an entry ahead of these fails
    // here.
    EXPECT_EQ(static_cast<int>(PopoverDirection::rightWithTopAligned), 8);
    EXPECT_EQ(static_cast<int>(PopoverDirection::rightWithCenterAligned), 9);
    EXPECT_EQ(static_cast<int>(PopoverDirection::bottomWithCenterAligned), 12);
    EXPECT_EQ(static_cast<int>(PopoverDirection::leftWithCenterAligned), 15);
}

} // namespace
} // namespace mofan
