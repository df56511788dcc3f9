// The single-choice select field, driven with the pointer and the keyboard.
#include "support/console_capture.h"
#include "support/kit_test_util.h"

#include "kit/buttons/general_button.h"
#include "kit/dropdown/general_input_dropdown.h"
#include "kit/inputs/general_input.h"
#include "kit/inputs/input_decorator.h"
#include "kit/text/general_text.h"
#include "kit/theme/app_theme.h"
#include "kit/theme/color_scheme.h"
#include "kit/theme/theme_colors_of.h"
#include "kit/theme/with_opacity.h"

#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>

namespace mofan {
namespace {

using Dropdown = GeneralInputDropdown<QString>;
using Option = DropdownOption<QString>;

// The fields are the value told to the caller, the key compared with the selection, and the label
// shown. Value and key are equal here, so tests with these options cannot tell the two apart; the
// test with two options under one key uses different ones.
const std::vector<Option> kStatus = {{"1", "1", "已失效"}, {"2", "2", "登录成功"}, {"3", "3", "未知"}};

// Tests add a dropdown to one shared window, drive it with clicks and keys, and read back its
// state and the values that record collected. The fake clock lets the arrow animation be stopped
// halfway.
class ControlsDropdown : public test::WithFakeClock {
protected:
    ControlsDropdown() { window.resize(500, 400); }
    // The body of a destructor runs before the members go, so events still queued are handled
    // while the window exists.
    ~ControlsDropdown() override { QApplication::processEvents(); }

    // A dropdown 300 wide at the top of the window.
    Dropdown* add(Dropdown::Params params)
    {
        // The window owns the dropdown, so a test need not delete it. Those that add several in a
        // loop do, since all are placed at the same spot.
        auto* dropdown = new Dropdown(std::move(params), &window);
        dropdown->setGeometry(20, 20, 300, dropdown->sizeHint().height());
        test::showActive(&window);
        return dropdown;
    }
    static void tapField(Dropdown* dropdown) { QTest::mouseClick(dropdown->input()->field(), Qt::LeftButton); }

    QWidget window;
    // An empty entry records a cleared selection, as distinct from no entry at all.
    QList<std::optional<QString>> changes;
    std::function<void(std::optional<QString>)> record = [this](std::optional<QString> v) { changes << v; };
};

// A start value is looked up by key: "2" finds its label, while "9" and no value both leave the
// field empty with nothing selected.
TEST_F(ControlsDropdown, StartsWithTheLabelOfTheMatchingKeyWithoutTellingTheCaller)
{
    struct Case {
        const char* name;
        std::optional<QString> value;
        QString text;
        bool clearShown;
    };
    for (const Case& c : {Case{"matching key", "2", "登录成功", true}, Case{"no such key", "9", "", false},
                          Case{"no value", std::nullopt, "", false}}) {
        SCOPED_TRACE(c.name);
        Dropdown* dropdown = add({.options = kStatus, .value = c.value, .onChanged = record, .placeholder = "请选择类型"});
        EXPECT_EQ(dropdown->fieldText(), c.text);
        EXPECT_EQ(dropdown->input()->field()->text(), c.text);
        EXPECT_EQ(dropdown->showsClearButton(), c.clearShown);
        // The clear button and a found item go together, so one expectation serves both.
        EXPECT_EQ(dropdown->findSelectedItem().has_value(), c.clearShown);
        EXPECT_FALSE(dropdown->isListOpen());
        delete dropdown;
    }
    // Checked after all three cases: the start value is never reported as a change.
    EXPECT_TRUE(changes.isEmpty());
}

// An empty list still opens, as a strip 11 high, and three options make 3 * 40 + 11 = 131.
TEST_F(ControlsDropdown, ListIsExactlyAsTallAsItsOptionsPlusElevenAndOpensTenBelowTheField)
{
    for (const std::size_t count : {std::size_t(0), std::size_t(3)}) {
        SCOPED_TRACE(count);
        Dropdown* dropdown = add({.options = std::vector<Option>(kStatus.begin(), kStatus.begin() + count)});
        tapField(dropdown);
        ASSERT_TRUE(dropdown->isListOpen());
        QWidget* list = dropdown->listPanel();
        EXPECT_EQ(list->size(), QSize(300, int(count) * 40 + 11));
        // The list shares the left edge of the field. Its top is the field's own top at 20, plus
        // the height of the input, plus the gap of 10.
        EXPECT_EQ(list->mapTo(&window, QPoint(0, 0)), QPoint(20, 20 + dropdown->input()->height() + 10));
        EXPECT_EQ(dropdown->listItems().size(), int(count));
        for (GeneralButton* item : dropdown->listItems()) {
            EXPECT_EQ(item->height(), 40);
            EXPECT_EQ(item->width(), 300);
            // Every entry lies fully inside the list: nothing is cut off.
            EXPECT_TRUE(list->rect().contains(QRect(item->mapTo(list, QPoint(0, 0)), item->size())));
        }
        delete dropdown;
    }
}

// The first option is chosen at the start, then the second one is picked twice, so the highlight,
// the field text and the reported values can be followed through a change and through a repeat.
TEST_F(ControlsDropdown, ChoosingAnOptionShowsItsLabelClosesTheListAndTellsItsValue)
{
    Dropdown* dropdown = add({.options = kStatus, .value = "1", .onChanged = record});
    tapField(dropdown);
    ASSERT_TRUE(dropdown->isListOpen());
    const QColor highlight = withOpacity(themeOf(dropdown).colorScheme().primary, 0.1);
    ASSERT_EQ(dropdown->listItems().size(), 3);
    EXPECT_EQ(dropdown->listItems()[0]->resolvedBackground(), highlight);
    // An alpha of 0 is a fully transparent background: the option is not highlighted.
    EXPECT_EQ(dropdown->listItems()[1]->resolvedBackground().alpha(), 0);
    EXPECT_EQ(dropdown->listItems()[1]->labelText()->text(), "登录成功");

    QTest::mouseClick(dropdown->listItems()[1], Qt::LeftButton);
    EXPECT_FALSE(dropdown->isListOpen());
    EXPECT_EQ(dropdown->fieldText(), "登录成功");
    EXPECT_EQ(changes, (QList<std::optional<QString>>{"2"}));

    // The option already chosen still closes the list and is told again.
    tapField(dropdown);
    // The highlight has moved with the choice from the first option to the second.
    EXPECT_EQ(dropdown->listItems()[1]->resolvedBackground(), highlight);
    QTest::mouseClick(dropdown->listItems()[1], Qt::LeftButton);
    EXPECT_FALSE(dropdown->isListOpen());
    // The extra parentheses keep the preprocessor from splitting the list at its comma.
    EXPECT_EQ(changes, (QList<std::optional<QString>>{"2", "2"}));

    // Tapping the field again closes an open list without a choice.
    tapField(dropdown);
    tapField(dropdown);
    EXPECT_FALSE(dropdown->isListOpen());
    EXPECT_EQ(changes.size(), 2);
}

// The list is opened first, so that clearing is also seen to close it. The caller is told once,
// with an empty value.
TEST_F(ControlsDropdown, ClearingSelectsNoneTellsNoneAndShowsThePlaceholderAgain)
{
    Dropdown* dropdown = add({.options = kStatus, .value = "3", .onChanged = record, .placeholder = "请选择类型"});
    tapField(dropdown);
    ASSERT_TRUE(dropdown->showsClearButton());
    QTest::mouseClick(dropdown->clearButton(), Qt::LeftButton);
    EXPECT_FALSE(dropdown->isListOpen());
    EXPECT_EQ(dropdown->fieldText(), "");
    EXPECT_FALSE(dropdown->selectedKey().has_value());
    EXPECT_FALSE(dropdown->showsClearButton());
    EXPECT_EQ(dropdown->input()->field()->placeholderText(), "请选择类型");
    EXPECT_EQ(changes, (QList<std::optional<QString>>{std::nullopt}));

    // With nothing chosen a click on the arrow opens the list like the field.
    QWidget* arrow = dropdown->input()->findChild<QWidget*>("dropdownTrailing");
    ASSERT_NE(arrow, nullptr);
    // QTest delivers the click straight to the widget it is given, without looking for a child
    // under the pointer. The decorator is the target here, so the centre of the arrow is converted
    // into its coordinates.
    QTest::mouseClick(dropdown->input()->decorator(), Qt::LeftButton, {},
                      arrow->mapTo(static_cast<QWidget*>(dropdown->input()->decorator()), arrow->rect().center()));
    EXPECT_TRUE(dropdown->isListOpen());
    tapField(dropdown);
    // Opening by the arrow and closing by the field are no changes, so the one entry from clearing
    // remains.
    EXPECT_EQ(changes.size(), 1);
}

// Highlighting compares keys, so both options with "k" are marked although their values differ.
// The field can show one label and takes the first match.
TEST_F(ControlsDropdown, TwoOptionsWithTheChosenKeyAreBothHighlighted)
{
    Dropdown* dropdown = add({.options = {{"a", "k", "甲"}, {"b", "k", "乙"}, {"c", "x", "丙"}}, .value = "k"});
    EXPECT_EQ(dropdown->fieldText(), "甲");
    tapField(dropdown);
    const auto items = dropdown->listItems();
    ASSERT_EQ(items.size(), 3);
    EXPECT_GT(items[0]->resolvedBackground().alpha(), 0);
    EXPECT_GT(items[1]->resolvedBackground().alpha(), 0);
    EXPECT_EQ(items[2]->resolvedBackground().alpha(), 0);
}

// One dropdown is opened and closed three ways in turn, so every pass also depends on the one
// before having put the arrow back to 0.
TEST_F(ControlsDropdown, ArrowTurnsHalfWayWhileOpenAndBackOnEveryKindOfClose)
{
    Dropdown* dropdown = add({.options = kStatus});
    // The panel and the focused widget are looked up when the gesture runs, because they belong to
    // the list that is open at that moment. The point 480, 380 lies in the 500 x 400 window, clear
    // of a list that spans x from 20 to 320.
    const auto closeBy = std::vector<std::pair<const char*, std::function<void()>>> {
        {"tap on the field", [&] { tapField(dropdown); }},
        {"press beside the list",
         [&] { QTest::mouseClick(dropdown->listPanel()->parentWidget(), Qt::LeftButton, {}, QPoint(480, 380)); }},
        {"Escape", [&] { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape); }},
    };
    for (const auto& [how, close] : closeBy) {
        SCOPED_TRACE(how);
        tapField(dropdown);
        ASSERT_TRUE(dropdown->isListOpen());
        // After 50 ms the arrow is still on its way, and after 110 ms it has arrived, so the half
        // turn takes longer than the first and no longer than the second.
        advance(50);
        EXPECT_GT(dropdown->arrowTurns(), 0.0);
        EXPECT_LT(dropdown->arrowTurns(), 0.5);
        advance(60);
        EXPECT_DOUBLE_EQ(dropdown->arrowTurns(), 0.5);
        close();
        // The list counts as closed at once, while the arrow still needs its time to turn back.
        EXPECT_FALSE(dropdown->isListOpen());
        advance(110);
        EXPECT_DOUBLE_EQ(dropdown->arrowTurns(), 0.0);
    }
    EXPECT_EQ(dropdown->fieldText(), "");
}

// The caller changes its option list and its parameters after the dropdown was built. Neither the
// label in the list nor the selected key may follow.
TEST_F(ControlsDropdown, KeepsItsOwnCopyOfTheOptionsAndTheSelection)
{
    std::vector<Option> options = kStatus;
    Dropdown::Params params {.options = options, .value = "1", .onChanged = record};
    Dropdown* dropdown = add(params);
    options[0].label = "改过";
    params.value = "2";
    tapField(dropdown);
    EXPECT_EQ(dropdown->listItems()[0]->labelText()->text(), "已失效");
    EXPECT_EQ(dropdown->fieldText(), "已失效");
    EXPECT_EQ(dropdown->selectedKey(), "1");
}

// The callback throws in the middle of a choice. The exception must not leave the click handler,
// and its text ends up on the console.
TEST_F(ControlsDropdown, AFailingChangeCallbackIsWrittenToTheConsole)
{
    Dropdown* dropdown = add({.options = kStatus, .onChanged = [](std::optional<QString>) {
                                  throw std::runtime_error("caller broke");
                              }});
    // The capture has to stand before the click, since the message is written while the click is
    // handled.
    test::ConsoleCapture console;
    tapField(dropdown);
    QTest::mouseClick(dropdown->listItems()[0], Qt::LeftButton);
    EXPECT_EQ(console.texts(), QStringList {"GeneralInputDropdown handleSelectItem error : caller broke"});
    // The choice holds although the caller failed: the label is shown and the list is closed.
    EXPECT_EQ(dropdown->fieldText(), "已失效");
    EXPECT_FALSE(dropdown->isListOpen());
}

// The open list lives outside the dropdown, under another parent, so deleting the dropdown has to
// take the list along.
TEST_F(ControlsDropdown, RemovesItsListWhenItGoes)
{
    Dropdown* dropdown = add({.options = kStatus});
    tapField(dropdown);
    QPointer<QWidget> list = dropdown->listPanel();
    ASSERT_TRUE(list);
    delete dropdown;
    QApplication::processEvents();
    // processEvents() does not carry out deletions asked for with deleteLater(), so they are sent
    // by hand before the check.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(list);
}

} // namespace
} // namespace mofan
