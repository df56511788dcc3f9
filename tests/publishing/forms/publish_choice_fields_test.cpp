// The radio group and the publish-time field of the publish forms: what each
// tap reports, that they keep their own choice, and the date and time
// pickers behind "later".
#include "kit/dialogs/date_picker_dialog.h"
#include "kit/dialogs/time_picker_dialog.h"
#include "kit/forms/choice_indicator.h"
#include "kit/i18n/localization.h"
#include "kit/inputs/app_text_field.h"
#include "kit/menu/tooltip_icon_button.h"
#include "kit/buttons/general_button.h"
#include "kit/text/general_text.h"
#include "publishing/forms/publish_radio_field.h"
#include "publishing/forms/publish_time_field.h"
#include "support/async.h"
#include "support/kit_test_util.h"

#include <QLineEdit>
#include <QTest>
#include <QTimeEdit>
#include <gtest/gtest.h>

namespace mofan {
namespace {

// A tap on the row beside its mark.
void tapChoiceRow(PublishChoiceRow* row)
{
    // The label's geometry is in the coordinates of its parent, so its centre is a point of the
    // row as long as the label sits directly in the row.
    QTest::mouseClick(row, Qt::LeftButton, {}, row->label()->geometry().center());
}

// Without a position QTest clicks the centre of the widget, here the mark itself, which answers
// differently from its row once it is on.
void tapChoiceMark(PublishChoiceRow* row)
{
    QTest::mouseClick(row->mark(), Qt::LeftButton);
}

// Follows one field through taps on the row and on the mark, for the chosen and the other option,
// and compares what it reports with what it holds.
TEST(PublishRadioFieldTest, EveryRowTapReportsItsValueAndTheMarkOfTheChosenOneDoesNothing)
{
    // The locale belongs to the one shared Localization instance, so it is set before the field is
    // built and its texts are compared.
    Localization::instance().setLocale(AppLocale::zhCN());
    QList<int> reported;
    // Plays the part of the form's state: it gives the field its first value and is written by the
    // callback.
    int formValue = 1;
    PublishRadioField<int> field({.width = 360,
                                  .height = 40,
                                  .options = {{0, "公开"}, {1, "私密", QString("（仅自己可见）")}},
                                  .selected = formValue,
                                  .onChanged =
                                      [&](const int& value) {
                                          reported << value;
                                          formValue = value;
                                      },
                                  .label = "可见范围",
                                  .labelWidth = 72});
    test::showActive(&field);
    EXPECT_EQ(field.size(), QSize(360, 40));
    EXPECT_EQ(field.label()->text(), "可见范围");
    // The label width is an upper bound here, unlike in the publish-time field, whose label is
    // exactly 72 wide.
    EXPECT_LE(field.label()->width(), 72);
    const auto rows = field.rows();
    ASSERT_EQ(rows.size(), 2);
    // The optional third part of an option is appended to its text without a space.
    EXPECT_EQ(rows[1]->label()->text(), "私密（仅自己可见）");
    EXPECT_FALSE(rows[0]->isChosen());
    EXPECT_TRUE(rows[1]->isChosen());
    EXPECT_TRUE(rows[1]->mark()->isChecked());

    // Row taps are reported even if nothing changes, so two taps on the chosen row add the value 1
    // twice.
    tapChoiceRow(rows[1]);
    tapChoiceRow(rows[1]);
    EXPECT_EQ(reported, (QList<int>{1, 1})) << "the chosen row reports again";
    tapChoiceMark(rows[1]);
    EXPECT_EQ(reported.size(), 2) << "a radio mark that is on stays quiet";
    EXPECT_TRUE(rows[1]->mark()->isChecked());

    // A mark that is off does report, once, and moves the choice: the list grows from two entries
    // to three.
    tapChoiceMark(rows[0]);
    EXPECT_EQ(reported, (QList<int>{1, 1, 0}));
    EXPECT_TRUE(rows[0]->isChosen());
    EXPECT_FALSE(rows[1]->isChosen());
    EXPECT_EQ(field.selected(), 0);

    // The form's value moving on by itself does not reach the field.
    formValue = 1;
    // The field copied the value when it was built and changes it by its own taps, so it still
    // holds 0 while the form's variable is back at 1.
    EXPECT_EQ(field.selected(), 0);
    EXPECT_TRUE(rows[0]->isChosen());
}

// The option values can be of other types than int, and the first value need not be among them.
TEST(PublishRadioFieldTest, OptionalAndBooleanValuesAndAValueOutsideTheOptions)
{
    // The value 7 matches neither "no value" nor 3, so the field starts with no row chosen, and a
    // tap then works as usual.
    QList<std::optional<int>> reported;
    PublishRadioField<std::optional<int>> optional({.options = {{std::nullopt, "不限"}, {3, "三天"}},
                                                    .selected = std::optional<int>(7),
                                                    .onChanged = [&](const std::optional<int>& v) { reported << v; },
                                                    .label = "期限"});
    test::showActive(&optional);
    for (PublishChoiceRow* row : optional.rows())
        EXPECT_FALSE(row->isChosen()) << "no option holds the form's value";
    tapChoiceRow(optional.rows()[0]);
    // An empty optional is a real option value here: the report is a list with one empty entry,
    // not an empty list.
    EXPECT_EQ(reported, (QList<std::optional<int>>{std::nullopt}));
    EXPECT_TRUE(optional.rows()[0]->isChosen());

    // Starts as true so that the false expected after the tap can only have come from the
    // callback.
    bool last = true;
    PublishRadioField<bool> flag({.width = 800,
                                  .options = {{true, "是"}, {false, "否"}},
                                  .selected = true,
                                  .onChanged = [&](const bool& v) { last = v; },
                                  .label = "同步",
                                  .labelWidth = 140});
    test::showActive(&flag);
    EXPECT_EQ(flag.width(), 800);
    tapChoiceRow(flag.rows()[1]);
    EXPECT_FALSE(last);
}

using TimeReport = std::pair<bool, std::optional<QString>>;

// Holds a window with the field in it, a clock that the test sets, and the reports in the order
// they came. The dialogs are looked up below the same window, so tests reach them without the
// field handing them out.
class PublishTimeFieldTest : public test::WithFakeClock {
protected:
    PublishTimeFieldTest()
    {
        Localization::instance().setLocale(AppLocale::zhCN());
        // The 45 seconds are there on purpose: they show whether the time picker starts at a whole
        // minute.
        clock->setNow(QDateTime(QDate(2025, 3, 8), QTime(14, 30, 45)));
        window.resize(900, 700);
    }
    // Events still waiting are handled in the destructor body, while the window, the reports and
    // the fake clock of the base class still exist.
    ~PublishTimeFieldTest() override { QApplication::processEvents(); }

    // The window is the parent and deletes the field, so the tests keep a plain pointer and do not
    // free it.
    PublishTimeField* add(GeneralPublishTimeIIOptions option, std::optional<QString> delayAt = std::nullopt)
    {
        auto* field = new PublishTimeField({.option = option,
                                            .delayAt = std::move(delayAt),
                                            .onChanged =
                                                [this](bool immediately, std::optional<QString> at) {
                                                    // Both arguments are kept as a pair, so a check
                                                    // covers the flag and the time text together: "now"
                                                    // comes as true without a text, a picked time as
                                                    // false with one.
                                                    reports << TimeReport{immediately, at};
                                                }},
                                           &window);
        field->move(20, 20);
        test::showActive(&window);
        return field;
    }
    // Runs the event loop until a dialog of this type is found below the window. If none comes,
    // the check fails and null is returned, so callers assert on the result before using it.
    template <class Dialog>
    Dialog* waitFor()
    {
        Dialog* dialog = nullptr;
        EXPECT_TRUE(test::pumpUntil([&] { return (dialog = window.findChild<Dialog*>()) != nullptr; }));
        return dialog;
    }
    // Moves the fake clock on before it pumps events, so that a closing step that waits for the
    // clock can finish. The search is by type: a time picker that has already opened does not keep
    // the wait for the date picker going.
    template <class Dialog>
    void waitGone()
    {
        advance(1000);
        EXPECT_TRUE(test::pumpUntil([&] { return window.findChild<Dialog*>() == nullptr; }));
    }
    static void press(GeneralButton* button) { QTest::mouseClick(button, Qt::LeftButton); }
    // Needs a field that is set to "later", since the input with the pick button does not exist
    // otherwise.
    DatePickerDialog* openDatePicker(PublishTimeField* field)
    {
        // An ASSERT cannot be used in a function that returns a value, so this check records the
        // failure without leaving the function.
        EXPECT_NE(field->delayInput(), nullptr);
        QTest::mouseClick(field->delayInput()->pickButton()->button(), Qt::LeftButton);
        return waitFor<DatePickerDialog>();
    }

    QWidget window;
    QList<TimeReport> reports;
};

// "Now" is complete as soon as it is tapped and reports at once. "Later" needs a time first, so it
// only changes the field.
TEST_F(PublishTimeFieldTest, NowReportsAtOnceEveryTimeAndLaterAloneReportsNothing)
{
    PublishTimeField* field = add(GeneralPublishTimeIIOptions::immediately);
    EXPECT_EQ(field->size(), QSize(360, 72));
    EXPECT_EQ(field->label()->text(), "发布时间");
    EXPECT_EQ(field->label()->width(), 72);
    EXPECT_EQ(field->nowRow()->label()->text(), "立即");
    EXPECT_EQ(field->laterRow()->label()->text(), "定时");
    EXPECT_TRUE(field->nowRow()->isChosen());
    // The input is absent and not merely hidden while "now" is chosen, which is why a null pointer
    // is expected.
    EXPECT_EQ(field->delayInput(), nullptr);

    tapChoiceRow(field->nowRow());
    EXPECT_EQ(reports, (QList<TimeReport>{{true, std::nullopt}})) << "also when already chosen";

    tapChoiceRow(field->laterRow());
    // Still the one report of the tap on "now": the field has moved to "later" on its own, without
    // telling the form.
    EXPECT_EQ(reports.size(), 1);
    EXPECT_EQ(field->option(), GeneralPublishTimeIIOptions::delay);
    ASSERT_NE(field->delayInput(), nullptr);
    EXPECT_TRUE(field->laterRow()->isChosen());
    EXPECT_EQ(qobject_cast<QLineEdit*>(field->delayInput()->input()->editorWidget())->placeholderText(),
              "请选择发布时间");

    // Going back reports "now" a second time and takes the input away again.
    tapChoiceMark(field->nowRow());
    EXPECT_EQ(reports, (QList<TimeReport>{{true, std::nullopt}, {true, std::nullopt}}));
    EXPECT_EQ(field->delayInput(), nullptr);
}

// Walks through both pickers in order: the day first, then the time, and one report at the end
// that joins the two.
TEST_F(PublishTimeFieldTest, APickedDayAndTimeReportTheTimeTextAndTheDialogsHoldTheirBounds)
{
    PublishTimeField* field = add(GeneralPublishTimeIIOptions::delay);
    ASSERT_NE(field->delayInput(), nullptr);
    EXPECT_EQ(field->delayInput()->text(), "");

    DatePickerDialog* days = openDatePicker(field);
    ASSERT_NE(days, nullptr);
    EXPECT_EQ(days->calendar()->minimumDate(), QDate(2024, 1, 1));
    EXPECT_EQ(days->calendar()->maximumDate(), QDate(2030, 1, 1));
    // With no time set, the calendar starts at the day of the fake clock.
    EXPECT_EQ(days->calendar()->selectedDate(), QDate(2025, 3, 8)) << "today";
    // One day before the lower bound, so the calendar moves the selection up to 2024-01-01, and
    // that is the day confirmed.
    days->calendar()->setSelectedDate(QDate(2023, 12, 31));
    EXPECT_EQ(days->calendar()->selectedDate(), QDate(2024, 1, 1)) << "no day before the first";
    press(days->confirmButton());
    // The time picker is looked for after the date picker has gone, as it follows from the
    // confirmed day.
    waitGone<DatePickerDialog>();

    TimePickerDialog* times = waitFor<TimePickerDialog>();
    ASSERT_NE(times, nullptr);
    EXPECT_EQ(times->timeInput()->displayFormat(), "HH:mm");
    // The clock stands at 14:30:45 and the picker shows 14:30, so the seconds are cut off.
    EXPECT_EQ(times->timeInput()->time(), QTime(14, 30)) << "the time of day now, in whole minutes";
    // A day alone is not reported; the form hears nothing until the time is confirmed too.
    EXPECT_TRUE(reports.isEmpty());
    // Midnight is a valid choice and has to come out as 00:00:00, not as a missing time. The
    // seconds are added by the field, since the picker shows hours and minutes only.
    times->timeInput()->setTime(QTime(0, 0));
    press(times->confirmButton());
    waitGone<TimePickerDialog>();

    EXPECT_EQ(reports, (QList<TimeReport>{{false, QString("2024-01-01 00:00:00")}}));
    EXPECT_EQ(field->delayInput()->text(), "2024-01-01 00:00:00");
}

// Leaves the dialogs by cancel at the first step and then at the second. The time the field
// started with has to survive both.
TEST_F(PublishTimeFieldTest, CancellingEitherPickerChangesNothing)
{
    PublishTimeField* field = add(GeneralPublishTimeIIOptions::delay, QString("2025-06-01 09:15:00"));
    EXPECT_EQ(field->delayInput()->text(), "2025-06-01 09:15:00");

    DatePickerDialog* days = openDatePicker(field);
    ASSERT_NE(days, nullptr);
    press(days->cancelButton());
    waitGone<DatePickerDialog>();
    (void)test::pumpUntil([] { return false; }, 50);
    // An absence cannot be waited for, so the pumping just before gives a time picker the chance
    // to open before this check.
    EXPECT_EQ(window.findChild<TimePickerDialog*>(), nullptr) << "no time is asked for without a day";

    days = openDatePicker(field);
    ASSERT_NE(days, nullptr);
    // This round confirms the day and cancels the time, so the confirmed day has to be dropped and
    // not kept halfway.
    press(days->confirmButton());
    waitGone<DatePickerDialog>();
    TimePickerDialog* times = waitFor<TimePickerDialog>();
    ASSERT_NE(times, nullptr);
    press(times->cancelButton());
    waitGone<TimePickerDialog>();

    EXPECT_TRUE(reports.isEmpty());
    EXPECT_EQ(field->delayInput()->text(), "2025-06-01 09:15:00");
}

// The input is made anew on each change from "now" to "later" and takes the delay time the field
// has at that moment.
TEST_F(PublishTimeFieldTest, LaterIsRebuiltFromTheFormsCurrentDelayAt)
{
    PublishTimeField* field = add(GeneralPublishTimeIIOptions::immediately, QString("2025-06-01 09:15:00"));
    tapChoiceRow(field->laterRow());
    EXPECT_EQ(field->delayInput()->text(), "2025-06-01 09:15:00");
    tapChoiceRow(field->laterRow());
    EXPECT_EQ(field->delayInput()->text(), "2025-06-01 09:15:00") << "tapping later again keeps the input";

    tapChoiceRow(field->nowRow());
    // Set while "now" is chosen, when there is no input to update; the new time shows after the
    // next tap on "later".
    field->setDelayAt(QString("2026-02-03 04:05:06"));
    tapChoiceRow(field->laterRow());
    EXPECT_EQ(field->delayInput()->text(), "2026-02-03 04:05:06");

    tapChoiceRow(field->nowRow());
    // The text is not a date. The input then shows empty, just as it does below for no time at
    // all, and nothing is thrown.
    field->setDelayAt(QString("下周一"));
    tapChoiceRow(field->laterRow());
    EXPECT_EQ(field->delayInput()->text(), "") << "a time that does not read shows empty";

    tapChoiceRow(field->nowRow());
    field->setDelayAt(std::nullopt);
    tapChoiceRow(field->laterRow());
    EXPECT_EQ(field->delayInput()->text(), "");
    // The three reports are the three taps on "now". Neither the taps on "later" nor the calls of
    // setDelayAt add one.
    EXPECT_EQ(reports.size(), 3);
}

// Tests the time dialog by itself, without a field and with a callback that does nothing, since
// the typing is the point.
TEST_F(PublishTimeFieldTest, TheTimeIsTypedInTwentyFourHourForm)
{
    TimePickerDialog dialog(QTime(9, 5), [](QTime) {});
    test::showActive(&dialog);
    QTimeEdit* input = dialog.timeInput();
    EXPECT_EQ(input->text(), "09:05");
    EXPECT_EQ(input->buttonSymbols(), QAbstractSpinBox::NoButtons);
    input->setFocus();
    // Making the hour the selected section lets the typed digits replace the 09 instead of being
    // added to it.
    input->setCurrentSection(QDateTimeEdit::HourSection);
    input->setSelectedSection(QDateTimeEdit::HourSection);
    QTest::keyClicks(input, "17");
    // The minutes get the same treatment after the hour is typed, so 45 replaces 05. The hour 17
    // shows that no morning or afternoon part is involved.
    input->setCurrentSection(QDateTimeEdit::MinuteSection);
    input->setSelectedSection(QDateTimeEdit::MinuteSection);
    QTest::keyClicks(input, "45");
    EXPECT_EQ(input->time(), QTime(17, 45));
    EXPECT_EQ(input->text(), "17:45");
}

} // namespace
} // namespace mofan
