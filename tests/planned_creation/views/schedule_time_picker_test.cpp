// The time section of the task editor: the quick picks, the day labels, the
// warning for a past time and the date and time pickers.
#include "planned_creation/views/task_editor_view_env.h"

#include "kit/dialogs/date_picker_dialog.h"
#include "kit/dialogs/time_picker_dialog.h"

#include <QTimeEdit>
#include <gtest/gtest.h>

using namespace mofan;
using mofan::test::plannedHuman;

namespace {

// Seconds default to 0, so an expected value written to the minute also checks that the tested
// code left no seconds behind; the comparisons are on whole QDateTime values.
QDateTime scheduleAt(int year, int month, int day, int hour, int minute, int second = 0)
{
    return QDateTime(QDate(year, month, day), QTime(hour, minute, second));
}

class ScheduleTimePickerTest : public test::TaskEditorViewEnv {
protected:
    // The clock at 10:30 on Friday 13 March 2026; the draft at 11:00.
    ScheduleTimePicker* openAtHalfPastTen()
    {
        // The clock is set before the draft is opened, so the form is measured against 10:30 from
        // the start. The draft's 11:00 lies half an hour ahead, which is why the tests begin
        // without a warning row.
        clock_->setNow(scheduleAt(2026, 3, 13, 10, 30));
        TaskDraft draft = newDraft();
        draft.scheduledTime = scheduleAt(2026, 3, 13, 11, 0);
        open(draft, {plannedHuman("vh1")});
        return form()->timePicker();
    }
    // Builds the picks again from the draft's present time and the clock, and returns the position
    // of the label, or -1 when no pick carries it. This relies on the picker's chips standing in
    // the same order as quickTimePicks returns them.
    int chipIndex(const QString& label)
    {
        const QList<QuickTimePick> picks = quickTimePicks(draft().scheduledTime, clock_->now());
        for (int i = 0; i < picks.size(); ++i)
            if (picks[i].label == label)
                return i;
        return -1;
    }
    // Looks the chip up anew on each tap, because the picks depend on the chosen time. A failed
    // ASSERT leaves only this helper, not the calling test, and keeps the -1 from reaching at().
    void tapChip(const QString& label)
    {
        const int index = chipIndex(label);
        ASSERT_GE(index, 0) << label.toStdString();
        click(form()->timePicker()->chips().at(index));
    }
};

} // namespace

TEST(ScheduleTimeLabels, DaysReadRelativeToNowWithoutTheYear)
{
    const QDateTime now = scheduleAt(2026, 3, 13, 10, 30);
    struct Case {
        QDateTime time;
        QString label;
    };
    // The label goes by calendar day, not by hours elapsed: 23:59 is still today, and one minute
    // later is tomorrow. Days before now get no word of their own, and 5 March reads the same in
    // 2026 and 2027.
    const std::vector<Case> cases{
        {scheduleAt(2026, 3, 13, 23, 59), "今天"},  {scheduleAt(2026, 3, 14, 0, 0), "明天"},
        {scheduleAt(2026, 3, 15, 8, 0), "后天"},    {scheduleAt(2026, 3, 16, 8, 0), "3月16日"},
        {scheduleAt(2026, 3, 5, 8, 0), "3月5日"},   {scheduleAt(2027, 3, 5, 8, 0), "3月5日"},
        {scheduleAt(2025, 12, 31, 8, 0), "12月31日"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(relativeDayLabel(c.time, now), c.label) << c.time.toString().toStdString();
    // The next days carry over the month's and the year's end.
    EXPECT_EQ(relativeDayLabel(scheduleAt(2027, 1, 1, 0, 5), scheduleAt(2026, 12, 31, 23, 50)), "明天");
    // February 2026 has 28 days, so two days after the 27th is 1 March.
    EXPECT_EQ(relativeDayLabel(scheduleAt(2026, 3, 1, 0, 5), scheduleAt(2026, 2, 27, 9, 0)), "后天");
}

TEST(ScheduleTimeLabels, QuickPicksSetTodaysHoursOrAddToTheChosenTime)
{
    // The chosen time and now lie on different days on purpose: the first four picks must take
    // their date from now, the five offsets must start from the chosen time.
    const QDateTime now = scheduleAt(2026, 3, 13, 10, 30);
    const QDateTime chosen = scheduleAt(2026, 1, 31, 23, 50, 12);
    const QList<QuickTimePick> picks = quickTimePicks(chosen, now);
    const QStringList labels{"今天上午 9 点", "今天中午 12 点", "今天下午 2 点", "今天晚上 8 点", "+15分钟",
                             "+30分钟",       "+1小时",         "+2小时",         "+6小时"};
    // Stops the test on a wrong count, since the loop and the fixed indexes below would otherwise
    // read out of range.
    ASSERT_EQ(picks.size(), labels.size());
    for (int i = 0; i < picks.size(); ++i)
        EXPECT_EQ(picks[i].label, labels[i]);
    EXPECT_EQ(picks[0].value, scheduleAt(2026, 3, 13, 9, 0));
    EXPECT_EQ(picks[1].value, scheduleAt(2026, 3, 13, 12, 0));
    EXPECT_EQ(picks[2].value, scheduleAt(2026, 3, 13, 14, 0));
    EXPECT_EQ(picks[3].value, scheduleAt(2026, 3, 13, 20, 0));
    // Offsets keep the seconds and cross the month.
    EXPECT_EQ(picks[4].value, scheduleAt(2026, 2, 1, 0, 5, 12));
    // 23:50:12 plus six hours is 05:50:12 on the next day, 1 February.
    EXPECT_EQ(picks[8].value, scheduleAt(2026, 2, 1, 5, 50, 12));
    // The same pick read from two moments: tomorrow as seen from 31 January, a plain date as seen
    // from 13 March.
    EXPECT_EQ(relativeDayLabel(picks[4].value, scheduleAt(2026, 1, 31, 22, 0)), "明天");
    EXPECT_EQ(relativeDayLabel(picks[4].value, now), "2月1日");

    // Seconds are not compared; offsets never highlight.
    const QDateTime nineAndSeconds = scheduleAt(2026, 3, 13, 9, 0, 45);
    // 09:00:45 must match the 09:00:00 pick, while 9:00 on the next day must not: the day, hour
    // and minute count.
    const QList<QuickTimePick> atNine = quickTimePicks(nineAndSeconds, now);
    EXPECT_TRUE(isQuickPickHighlighted(atNine[0], nineAndSeconds));
    EXPECT_FALSE(isQuickPickHighlighted(atNine[1], nineAndSeconds));
    EXPECT_FALSE(isQuickPickHighlighted(atNine[0], scheduleAt(2026, 3, 14, 9, 0)));
    // Each offset pick is compared with its own value, the closest match there can be, and still
    // stays unlit.
    for (int i = 4; i < atNine.size(); ++i)
        EXPECT_FALSE(isQuickPickHighlighted(atNine[i], atNine[i].value));
}

TEST(ScheduleTimeLabels, PickingADateOrATimeKeepsTheOtherAndDropsSeconds)
{
    const QDateTime chosen = scheduleAt(2026, 3, 13, 18, 45, 33);
    EXPECT_EQ(scheduleOnDate(chosen, QDate(2026, 4, 2)), scheduleAt(2026, 4, 2, 18, 45, 0));
    // The 59 seconds of the picked time are dropped as well as the 33 of the chosen one.
    EXPECT_EQ(scheduleAtTime(chosen, QTime(7, 5, 59)), scheduleAt(2026, 3, 13, 7, 5, 0));
}

// A past quick pick can still be chosen: it sets the draft, lights its chip and brings up the
// warning. Only the main button refuses it, with one error toast and no saved draft.
TEST_F(ScheduleTimePickerTest, NineOClockAtHalfPastTenIsHighlightedWarnedAndRefused)
{
    ScheduleTimePicker* picker = openAtHalfPastTen();
    EXPECT_EQ(picker->warningRow(), nullptr);
    tapChip("今天上午 9 点");
    EXPECT_EQ(draft().scheduledTime, scheduleAt(2026, 3, 13, 9, 0, 0));
    EXPECT_TRUE(picker->isChipHighlighted(0));
    ASSERT_NE(picker->warningRow(), nullptr);
    EXPECT_TRUE(picker->warningRow()->isVisible());
    EXPECT_TRUE(test::showsText(picker, ScheduleTimePicker::kTimePassed));

    click(dialog()->footer()->mainButton());
    EXPECT_EQ(toasts_->errors, QStringList{TaskEditor::kTimePassed});
    EXPECT_TRUE(savedDrafts_.empty());
}

TEST_F(ScheduleTimePickerTest, EightInTheEveningReadsToday)
{
    ScheduleTimePicker* picker = openAtHalfPastTen();
    tapChip("今天晚上 8 点");
    EXPECT_EQ(draft().scheduledTime, scheduleAt(2026, 3, 13, 20, 0, 0));
    EXPECT_EQ(picker->dateText(), "今天");
    EXPECT_EQ(picker->timeText(), "20:00");
    // Chip 3 is the 20:00 pick, counted in the order of quickTimePicks.
    EXPECT_TRUE(picker->isChipHighlighted(3));
    EXPECT_EQ(picker->warningRow(), nullptr);
}

TEST_F(ScheduleTimePickerTest, OffsetsAddUpOnTheChosenTime)
{
    ScheduleTimePicker* picker = openAtHalfPastTen();
    // 11:00 plus twice 30 minutes gives 12:00. Offsets taken from the clock's 10:30 would not add
    // up and would stay at 11:00.
    tapChip("+30分钟");
    tapChip("+30分钟");
    EXPECT_EQ(draft().scheduledTime, scheduleAt(2026, 3, 13, 12, 0));
    EXPECT_TRUE(picker->isChipHighlighted(1)); // now exactly noon

    // Sets the time through the editor instead of a chip, then lets pending events run before the
    // picker is used again.
    dialog()->editor()->setScheduledTime(scheduleAt(2026, 3, 31, 23, 50));
    test::processPendingEvents();
    tapChip("+15分钟");
    EXPECT_EQ(draft().scheduledTime, scheduleAt(2026, 4, 1, 0, 5));
    EXPECT_EQ(picker->dateText(), "4月1日");

    dialog()->editor()->setScheduledTime(scheduleAt(2026, 3, 13, 9, 0, 45));
    test::processPendingEvents();
    EXPECT_TRUE(picker->isChipHighlighted(0));
}

TEST_F(ScheduleTimePickerTest, TheDatePickerRunsFromTodayForAYearAndKeepsTheHour)
{
    ScheduleTimePicker* picker = openAtHalfPastTen();
    // The 30 seconds are there to show that confirming a date clears them.
    dialog()->editor()->setScheduledTime(scheduleAt(2026, 3, 13, 18, 45, 30));
    test::processPendingEvents();
    click(picker->dateBox());
    auto* dates = window_->findChild<DatePickerDialog*>();
    ASSERT_NE(dates, nullptr);
    // The range starts on the clock's day and ends on the same date a year later.
    EXPECT_EQ(dates->calendar()->minimumDate(), QDate(2026, 3, 13));
    EXPECT_EQ(dates->calendar()->maximumDate(), QDate(2027, 3, 13));
    EXPECT_EQ(dates->calendar()->selectedDate(), QDate(2026, 3, 13));
    dates->calendar()->setSelectedDate(QDate(2026, 3, 20));
    click(dates->confirmButton());
    settle();
    EXPECT_EQ(draft().scheduledTime, scheduleAt(2026, 3, 20, 18, 45, 0));
    EXPECT_EQ(picker->dateText(), "3月20日");

    // Cancelled: nothing changes.
    click(picker->dateBox());
    // The dialog is looked up again after the second tap instead of reusing the first one's
    // pointer.
    dates = window_->findChild<DatePickerDialog*>();
    ASSERT_NE(dates, nullptr);
    dates->calendar()->setSelectedDate(QDate(2026, 3, 25));
    click(dates->cancelButton());
    settle();
    // The draft still holds the confirmed 20 March, not the 25th selected before cancelling.
    EXPECT_EQ(draft().scheduledTime, scheduleAt(2026, 3, 20, 18, 45, 0));
}

TEST_F(ScheduleTimePickerTest, TheTimePickerKeepsTheDay)
{
    ScheduleTimePicker* picker = openAtHalfPastTen();
    // 16 March is three days after the clock's day, so a picker that fell back to today would be
    // noticed.
    dialog()->editor()->setScheduledTime(scheduleAt(2026, 3, 16, 18, 45, 30));
    test::processPendingEvents();
    click(picker->timeBox());
    auto* times = window_->findChild<TimePickerDialog*>();
    ASSERT_NE(times, nullptr);
    EXPECT_EQ(times->timeInput()->time().hour(), 18);
    EXPECT_EQ(times->timeInput()->time().minute(), 45);
    times->timeInput()->setTime(QTime(7, 5));
    click(times->confirmButton());
    settle();
    EXPECT_EQ(draft().scheduledTime, scheduleAt(2026, 3, 16, 7, 5, 0));
    EXPECT_EQ(picker->timeText(), "07:05");
}
