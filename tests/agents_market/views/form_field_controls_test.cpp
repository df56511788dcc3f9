// The controls of a card form's further fields and the number formatter:
// the limits they apply while the user edits and what they report.
#include "agents_market/views/form_field_controls.h"

#include "agents_market/views/card_form_test_util.h"
#include "agents_market/views/number_range_formatter.h"
#include "kit/buttons/general_button.h"
#include "kit/hover/tap_area.h"
#include "kit/inputs/app_text_field.h"
#include "kit/inputs/text_controller.h"
#include "support/kit_test_util.h"

#include <QLabel>
#include <QLineEdit>
#include <QSlider>
#include <QTest>

#include <gtest/gtest.h>

using namespace mofan;
using namespace mofan::test;

namespace {

// Tests the further fields' controls and the number formatter on their own, without a form around
// them. A control is built from a field draft, with its value in a TextController or a plain
// string, and gets a callback that records what it reports. The tests then edit through the
// widgets and compare the displayed text, the controller and the reports. Values set up by the
// program are kept apart from the user's edits: building a number field or a slider reports
// nothing.
class FormFieldControlsTest : public WithFakeClock {
protected:
    // The callback holds a pointer to the fixture. Controls of one test share the list, so later
    // checks look at the last entry or at the count.
    FormFieldChanged recorder()
    {
        return [this](const QString& text) { reports.append(text); };
    }
    QStringList reports;
};

// An empty text stays empty, so the user can delete everything, but "5" under a minimum of 10
// becomes "10" at once. The long row of nines doesn't fit 64 bits and the old "7" is kept, whereas
// "120" is readable and is cut to the maximum of 99.
TEST(NumberRangeFormatterTest, KeepsTheTextWithinItsBounds)
{
    const struct {
        std::int64_t min, max;
        QString oldText, newText, expected;
    } cases[] = {
        {10, 99, "", "5", "10"},
        {0, 99, "12", "120", "99"},
        {0, 99, "12", "", ""},
        {0, 99, "1", "15", "15"},
        {0, 99, "7", "99999999999999999999999", "7"},
        {0, 100, "", NumberRangeFormatter::digitsOnly("-3"), "3"},
        {0, 100, "", NumberRangeFormatter::digitsOnly("3.5"), "35"},
        {0, 20, "", NumberRangeFormatter::digitsOnly("3.5"), "20"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE((c.oldText + " -> " + c.newText).toStdString());
        const NumberRangeFormatter formatter(c.min, c.max);
        const auto result = formatter.format({c.oldText, int(c.oldText.size())}, {c.newText, int(c.newText.size())});
        EXPECT_EQ(result.text, c.expected);
        // The cursor must end up behind the corrected text, even when its length differs from what
        // was typed.
        EXPECT_EQ(result.cursor, int(c.expected.size()));
    }
}

TEST_F(FormFieldControlsTest, TheNumberFieldStaysWithinItsBoundsAndRefillsWhenEmptied)
{
    // The control works on this controller through a pointer, so the controller is declared first
    // and destroyed last.
    TextController controller;
    NumberFieldControl control(cardField({.kind = "number", .key = "n", .min = 1, .max = 5}), &controller, recorder());
    showActive(&control);
    EXPECT_EQ(control.edit()->text(), "1"); // an empty field starts at min, unreported
    EXPECT_TRUE(reports.isEmpty());

    // At the minimum, and later at the maximum, a press changes nothing and must not report.
    QTest::mouseClick(control.minusButton(), Qt::LeftButton);
    EXPECT_TRUE(reports.isEmpty());
    for (int i = 0; i < 4; ++i)
        QTest::mouseClick(control.plusButton(), Qt::LeftButton);
    EXPECT_EQ(reports, (QStringList{"2", "3", "4", "5"}));
    QTest::mouseClick(control.plusButton(), Qt::LeftButton);
    EXPECT_EQ(reports.size(), 4);
    EXPECT_EQ(controller.text(), "5");

    control.edit()->setFocus();
    control.edit()->selectAll();
    QTest::keyClick(control.edit(), Qt::Key_Delete);
    EXPECT_EQ(control.edit()->text(), "");
    EXPECT_EQ(reports.last(), "");
    const qsizetype before = reports.size();
    // Deleting the text leaves the field empty and reports "". It is the redraw with an empty
    // value that puts the minimum back, without a further report.
    control.redraw(QString());
    EXPECT_EQ(control.edit()->text(), "1");
    EXPECT_EQ(reports.size(), before);
}

// The characters arrive one by one. For "3.5" with a maximum of 20, "3" stays, the point is
// dropped, and the 5 makes "35", which is cut to "20". The field is emptied first so that the
// starting "0" doesn't mix in.
TEST_F(FormFieldControlsTest, TheNumberFieldKeepsOnlyDigits)
{
    const struct {
        std::int64_t max;
        QString typed;
        QString shown;
    } cases[] = {{100, "-3", "3"}, {100, "3.5", "35"}, {20, "3.5", "20"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        TextController controller(QStringLiteral("0"));
        NumberFieldControl control(cardField({.kind = "number", .key = "n", .min = 0, .max = c.max}), &controller,
                                   recorder());
        showActive(&control);
        control.edit()->setFocus();
        control.edit()->selectAll();
        QTest::keyClick(control.edit(), Qt::Key_Delete);
        QTest::keyClicks(control.edit(), c.typed);
        EXPECT_EQ(control.edit()->text(), c.shown);
        EXPECT_EQ(controller.text(), c.shown);
        EXPECT_EQ(reports.last(), c.shown);
    }
}

// The label and the thumb can differ: 150 is shown as it is while the thumb stops at 100. A
// fraction is rounded, so "7.6" gives 8, and unreadable text gives 0.
TEST_F(FormFieldControlsTest, TheSliderShowsItsValueAndHoldsTheThumbWithinItsRange)
{
    const struct {
        QString value;
        QString shown;
        int thumb;
    } cases[] = {{"abc", "0", 0}, {"150", "150", 100}, {"42", "42", 42}, {"7.6", "8", 8}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value.toStdString());
        SliderFieldControl control(cardField({.kind = "slider", .key = "s", .min = 0, .max = 100}), c.value,
                                   recorder());
        EXPECT_EQ(control.valueText(), c.shown);
        EXPECT_EQ(control.slider()->value(), c.thumb);
        EXPECT_EQ(control.slider()->minimum(), 0);
        EXPECT_EQ(control.slider()->maximum(), 100);
    }
    // Holding the thumb at 100 for the value 150 must not count as an edit, or building the
    // control would overwrite the field's value.
    EXPECT_TRUE(reports.isEmpty());
    SliderFieldControl control(cardField({.kind = "slider", .key = "s", .min = 0, .max = 100}), "10", recorder());
    control.slider()->setValue(33);
    EXPECT_EQ(reports, QStringList{"33"});
    EXPECT_EQ(control.valueText(), "33");
}

TEST_F(FormFieldControlsTest, FiveOptionsAreCellsAndSixADropdownWithAShortMenu)
{
    std::vector<std::pair<QString, QString>> options;
    for (int i = 1; i <= 12; ++i)
        options.emplace_back(QStringLiteral("选项%1").arg(i), QStringLiteral("v%1").arg(i));
    // The parentheses matter: they copy the range of options, while braces would make a vector of
    // two iterators.
    const auto firstOptions = [&](std::size_t n) { return std::vector(options.begin(), options.begin() + long(n)); };

    SingleSelectFieldControl five(cardField({.kind = "single_select", .key = "s", .options = firstOptions(5)}), "v2",
                                  recorder());
    EXPECT_FALSE(five.isDropdown());
    ASSERT_EQ(five.cells().size(), 5);
    // Index 3 is the fourth cell, and its value "v4" is reported, not the text on it.
    QTest::mouseClick(five.cells()[3], Qt::LeftButton);
    EXPECT_EQ(reports, QStringList{"v4"});

    SingleSelectFieldControl six(cardField({.kind = "single_select", .key = "s", .options = firstOptions(6)}), "",
                                 recorder());
    EXPECT_TRUE(six.isDropdown());
    EXPECT_TRUE(six.cells().isEmpty());
    // An empty value shows the first option.
    EXPECT_EQ(six.dropdownText(), "选项1");
    six.redraw("v6");
    EXPECT_EQ(six.dropdownText(), "选项6");

    SingleSelectFieldControl twelve(cardField({.kind = "single_select", .key = "s", .options = options}), "v3",
                                    recorder());
    twelve.resize(320, 60);
    showActive(&twelve);
    QTest::mouseClick(twelve.dropdown(), Qt::LeftButton);
    ASSERT_NE(twelve.menu(), nullptr);
    EXPECT_LE(twelve.menu()->height(), SingleSelectFieldControl::kMenuMaxHeight);
    ASSERT_EQ(twelve.menuRows().size(), 12);
    twelve.menuRows()[8]->show();
    QTest::mouseClick(twelve.menuRows()[8], Qt::LeftButton);
    EXPECT_EQ(reports.last(), "v9");
    // The dropdown shows the chosen option straight away, without a redraw from outside.
    EXPECT_EQ(twelve.dropdownText(), "选项9");
}

// maxLens decides the shape: 1 gives a single line, 4 does not. The minimum of 3 doesn't hold back
// the two typed letters; they are reported and counted as they are.
TEST_F(FormFieldControlsTest, ARichTextOfOneLineIsALineWithACounter)
{
    TextController controller;
    RichTextFieldControl one(cardField({.kind = "rich_text", .key = "r", .required = true, .min = 3, .max = 20,
                                        .maxLens = 1}),
                             &controller, recorder());
    showActive(&one);
    EXPECT_TRUE(one.isSingleLine());
    EXPECT_EQ(one.counterText(), "0/20");
    QTest::keyClicks(one.field()->editorWidget(), "ab");
    EXPECT_EQ(one.counterText(), "2/20");
    EXPECT_EQ(reports.last(), "ab");

    TextController many;
    RichTextFieldControl several(cardField({.kind = "rich_text", .key = "r", .max = 20, .maxLens = 4}), &many,
                                 recorder());
    EXPECT_FALSE(several.isSingleLine());
}

// The eleventh letter is dropped before it reaches the controller. Clearing counts as an edit, so
// it reports an empty text and hides the button again.
TEST_F(FormFieldControlsTest, ATextFieldTakesNoCharacterBeyondItsMaxAndClears)
{
    TextController controller;
    TextFieldControl control(cardField({.kind = "input", .key = "t", .max = 10}), &controller, recorder());
    showActive(&control);
    EXPECT_FALSE(control.clearButton()->isVisible());
    QTest::keyClicks(control.field()->editorWidget(), "abcdefghijk");
    EXPECT_EQ(controller.text(), "abcdefghij");
    EXPECT_TRUE(control.clearButton()->isVisible());
    QTest::mouseClick(control.clearButton(), Qt::LeftButton);
    EXPECT_EQ(controller.text(), "");
    EXPECT_EQ(reports.last(), "");
    EXPECT_FALSE(control.clearButton()->isVisible());
}

// The error label exists from the start and is hidden until a message is set. A bare widget takes
// the control's place, as the frame's label, icon and message don't depend on it.
TEST_F(FormFieldControlsTest, TheFrameShowsTheRequiredMarkAndTheMessage)
{
    auto* child = new QWidget;
    FormFieldFrame frame(cardField({.kind = "input", .key = "t", .name = "主题", .required = true, .description = "写点什么"}),
                         child);
    showActive(&frame);
    EXPECT_EQ(frame.labelText(), "主题 *");
    EXPECT_NE(frame.findChild<QWidget*>("descriptionIcon"), nullptr);
    EXPECT_FALSE(frame.findChild<QLabel*>("fieldError")->isVisible());
    frame.setError("主题 是必填项");
    EXPECT_TRUE(frame.findChild<QLabel*>("fieldError")->isVisible());
    EXPECT_EQ(frame.error(), "主题 是必填项");
}

} // namespace
