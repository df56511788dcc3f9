// The planned-creation calendar's arithmetic: the six weeks of a month from
// Sunday, the header's texts, the proportions of cells and markers, the
// place of a day's pop-up, and the grouping of a month's tasks by day.
#include "planned_creation/models/planned_calendar_month.h"
#include "planned_creation/models/planned_day_tasks.h"

#include "support/scoped_time_zone.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QStringList>
#include <QTimeZone>

using namespace mofan;

namespace {

// The leading count is how many empty cells stand before day 1, with Sunday counted as 0. March
// 2025 starts on a Saturday, so its count is 6.
struct CalendarMonthCase {
    const char* name;
    int year;
    int month;
    int days;
    int leading;
};

class CalendarMonths : public testing::TestWithParam<CalendarMonthCase> {};

TEST_P(CalendarMonths, SixWeeksFromSundayWithOnlyTheMonthsDays)
{
    const CalendarMonthCase& c = GetParam();
    EXPECT_EQ(calendarDaysInMonth(c.year, c.month), c.days);
    EXPECT_EQ(calendarLeadingCells(c.year, c.month), c.leading);
    int shown = 0;
    // Cell i shows day i - leading + 1, and cells outside 1 to the month's length must give an
    // invalid date. In March 2025, with 6 leading cells, cell 6 is day 1, cell 36 is day 31, and
    // cell 37 onwards is blank again.
    for (int i = 0; i < kCalendarCellCount; ++i) {
        const QDate day = calendarCellDate(c.year, c.month, i);
        if (i < c.leading || i >= c.leading + c.days) {
            EXPECT_FALSE(day.isValid()) << "cell " << i << " lies outside the month";
            continue;
        }
        ++shown;
        EXPECT_EQ(day, QDate(c.year, c.month, i - c.leading + 1));
        // QDate numbers weekdays from Monday as 1 to Sunday as 7. The remainder by 7 turns Sunday
        // into 0 and leaves the others, which matches the column number i % 7.
        EXPECT_EQ(day.dayOfWeek() % 7, i % 7) << "each column is one weekday, Sunday first";
    }
    // The loop alone would still pass if the grid were too short for the month. With 35 cells,
    // August 2026 would show only 35 - 6 = 29 of its 31 days, and this count would catch it.
    EXPECT_EQ(shown, c.days);
    // An index just before or just after the grid gives an invalid date, so a caller need not
    // check the range first.
    EXPECT_FALSE(calendarCellDate(c.year, c.month, -1).isValid());
    EXPECT_FALSE(calendarCellDate(c.year, c.month, kCalendarCellCount).isValid());
}

// The rows cover every month length from 28 to 31 and both extremes of leading cells, 0 and 6.
// August 2026 needs 6 + 31 = 37 cells, more than five rows hold, while February 2026 fills four
// rows exactly. The names become test names, so they must be unique and hold no spaces.
INSTANTIATE_TEST_SUITE_P(
    Months, CalendarMonths,
    testing::Values(CalendarMonthCase{"June2025StartsOnSunday", 2025, 6, 30, 0},
                    CalendarMonthCase{"March2025StartsOnSaturday", 2025, 3, 31, 6},
                    CalendarMonthCase{"February2024LeapYear", 2024, 2, 29, 4},
                    CalendarMonthCase{"February2025", 2025, 2, 28, 6},
                    CalendarMonthCase{"February2026FourWeeksExactly", 2026, 2, 28, 0},
                    CalendarMonthCase{"August2026FillsSixRows", 2026, 8, 31, 6}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CalendarMonth, MonthStepsCrossTheYearAndTextsFollowTheirForms)
{
    // A step lands on day 1 whatever day it starts from, so the result is a month's first day and
    // not the same day one month away.
    EXPECT_EQ(previousCalendarMonth(QDate(2025, 1, 20)), QDate(2024, 12, 1));
    EXPECT_EQ(nextCalendarMonth(QDate(2024, 12, 31)), QDate(2025, 1, 1));
    EXPECT_EQ(previousCalendarMonth(QDate(2025, 3, 31)), QDate(2025, 2, 1)) << "day 1, not a day February lacks";
    EXPECT_EQ(nextCalendarMonth(QDate(2025, 1, 31)), QDate(2025, 2, 1));

    EXPECT_EQ(formatDateWithWeekday(QDate(2025, 3, 5)), QStringLiteral("2025年03月05日 (周三)"));
    EXPECT_EQ(formatDateWithWeekday(QDate(2025, 6, 1)), QStringLiteral("2025年06月01日 (周日)"));
    EXPECT_EQ(formatDateWithWeekday(QDate(2025, 12, 29)), QStringLiteral("2025年12月29日 (周一)"));
    EXPECT_EQ(calendarMonthTitle(QDate(2025, 3, 5)), QStringLiteral("2025年03月"));
    // The key has no leading zeros, unlike the texts above. Code that looks a cell up by its key
    // must build it the same way, since 2025-03-05 would not match.
    EXPECT_EQ(dayCellKey(QDate(2025, 3, 5)), QStringLiteral("2025-3-5"));
}

TEST(CalendarMonth, CellsStandTallerThanWideBelowAWindowOf1106AndMarkersFitTheirRow)
{
    // The ratio is width over height, so 0.7 makes a cell taller than wide. The switch is sharp:
    // 1105 still gives 0.7 and 1106 already gives 1.0.
    EXPECT_DOUBLE_EQ(calendarCellAspectRatio(1105), 0.7);
    EXPECT_DOUBLE_EQ(calendarCellAspectRatio(1106), 1.0);
    EXPECT_DOUBLE_EQ(calendarCellAspectRatio(1920), 1.0);
    EXPECT_DOUBLE_EQ(calendarCellAspectRatio(600), 0.7);

    // The values agree with one marker for each 8 of width once 4 is taken off: (20 - 4) / 8 is 2,
    // 15.9 / 8 rounds down to 1, and (100 - 4) / 8 is 12. A width of 0 is raised to 1.
    EXPECT_EQ(dayMarkerCapacity(0), 1) << "at least one dot";
    EXPECT_EQ(dayMarkerCapacity(12), 1);
    EXPECT_EQ(dayMarkerCapacity(19.9), 1);
    EXPECT_EQ(dayMarkerCapacity(20), 2);
    EXPECT_EQ(dayMarkerCapacity(100), 12);
}

// The anchor and the expected place are given as left, top, width and height, both in the window's
// coordinates.
struct DayPopupCase {
    const char* name;
    QRectF anchor;
    QSizeF window;
    int tasks;
    QRectF place;
};

class DayPopupPlaces : public testing::TestWithParam<DayPopupCase> {};

TEST_P(DayPopupPlaces, BesideTheMarkersAndInsideTheWindow)
{
    const DayPopupCase& c = GetParam();
    const QRectF place = dayTasksPopupGeometry(c.anchor, c.window, c.tasks);
    // QRectF compares with a small tolerance, so products such as 0.7 * 500 need not come out
    // exact.
    EXPECT_EQ(place, c.place);
    EXPECT_GE(place.left(), 0);
    EXPECT_LE(place.right(), c.window.width());
}

// The right side is tried first, 8 away from the anchor: 100 + 60 + 8 = 168. In the second row
// 1160 + 8 + 280 = 1448 passes the window's 1280, so the pop-up goes left to 1100 - 8 - 280 = 812.
// In the last row the centred top would be 5 - 100 = -95, which is raised to 8.
INSTANTIATE_TEST_SUITE_P(
    Places, DayPopupPlaces,
    testing::Values(
        // 280 wide, 40 * 3 + 80 = 200 high, level with the anchor's middle.
        DayPopupCase{"rightOfTheMarkers", {100, 400, 60, 10}, {1280, 960}, 3, {168, 305, 280, 200}},
        DayPopupCase{"leftNearTheRightEdge", {1100, 400, 60, 10}, {1280, 960}, 3, {812, 305, 280, 200}},
        // 0.8 * 300 = 240 wide: neither side has 248, so centred (30) and 8 inside.
        DayPopupCase{"centredWithNoRoomEitherSide", {100, 400, 100, 10}, {300, 960}, 1, {30, 345, 240, 120}},
        DayPopupCase{"atLeastOneHundredTwentyHigh", {100, 400, 60, 10}, {1280, 960}, 0, {168, 345, 280, 120}},
        // 0.7 * 500 = 350 caps 40 * 20 + 80; the top is lowered to stay 8 above the bottom.
        DayPopupCase{"cappedAndKeptAboveTheBottom", {100, 480, 60, 10}, {1280, 500}, 20, {168, 142, 280, 350}},
        DayPopupCase{"keptBelowTheTop", {100, 0, 60, 10}, {1280, 960}, 3, {168, 8, 280, 200}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PlannedCalendarViews, TheViewTypesPrintTheirNames)
{
    QStringList printed;
    for (const CalendarViewType type : enumValues<CalendarViewType>())
        printed << toString(type);
    // Comparing the whole list fixes the order and the number of the values as well as their
    // texts.
    EXPECT_EQ(printed, (QStringList{"CalendarViewType.month", "CalendarViewType.week"}));
}

Ref<ScheduledTask> dayTask(const QString& id, const QDateTime& time)
{
    ScheduledTask task;
    task.id = id;
    task.title = QStringLiteral("任务") + id;
    task.scheduledTime = time;
    return makeRef<ScheduledTask>(task);
}

TEST(PlannedDayTasks, EachTaskOnceUnderItsLocalDayInListOrder)
{
    // The zone must be set before the first local time is built or turned into a day, because the
    // expected days below hold only at UTC+8.
    test::ScopedTimeZone zone("Asia/Shanghai");
    const QDate day(2025, 3, 5);
    const auto a = dayTask("a", QDateTime(day, QTime(9, 0)));
    const auto b = dayTask("b", QDateTime(day, QTime(8, 0)));
    // This repeats an id on another day. The first task with an id wins, so the 6th must not list
    // it.
    const auto again = dayTask("a", QDateTime(day.addDays(1), QTime(9, 0)));
    const auto c = dayTask("c", QDateTime(day.addDays(1), QTime(0, 0)));
    // 17:30 UTC on the 5th is 01:30 on the 6th here.
    const auto late = dayTask("d", QDateTime(day, QTime(17, 30), QTimeZone::utc()));
    const PlannedDayGrouping grouping = groupTasksByDay({a, b, again, c, late});
    EXPECT_EQ(grouping.seenTaskIds, (QSet<QString>{"a", "b", "c", "d"}));
    EXPECT_EQ(grouping.tasksByDay.value(day), (PlannedTaskList{a, b})) << "the list's order, not the time's";
    EXPECT_EQ(grouping.tasksByDay.value(day.addDays(1)), (PlannedTaskList{c, late}))
        << "the repeated id is left out; the UTC time lands on its local day";
    // Only days that have a task get an entry.
    EXPECT_EQ(grouping.tasksByDay.size(), 2);
    EXPECT_TRUE(groupTasksByDay({}).tasksByDay.isEmpty());
}

} // namespace
