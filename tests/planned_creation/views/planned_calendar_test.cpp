// The calendar of the planned-creation page as a user meets it: the month's
// six weeks in the grid, the proportions of the cells at the window's width,
// the header's month steps and today's line, the cells' chips, dots and
// pill, what a tap, a double tap, a chip and a long press ask of the page,
// and the day's pop-up list beside its dots.
#include "planned_creation/views/day_task_chip.h"
#include "planned_creation/views/day_tasks_popup.h"
#include "planned_creation/views/planned_calendar.h"

#include "core/clock/fake_clock.h"
#include "kit/animation/clock_animation.h"
#include "kit/animation/scale_fade_in.h"
#include "kit/menu/tooltip_icon_button.h"
#include "kit/overlay/anchored_panel_entry.h"
#include "kit/theme/app_theme.h"
#include "kit/theme/themed_frame.h"
#include "planned_creation/models/planned_calendar_month.h"
#include "planned_creation/views/task_detail_styles.h"
#include "support/async.h"
#include "support/kit_test_util.h"

#include <QApplication>
#include <QGuiApplication>
#include <QScrollArea>
#include <QStyleHints>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <memory>

using namespace mofan;
using mofan::test::processPendingEvents;

namespace {

// Friday 2026-03-13 14:37:20, as the page's other tests.
const QDateTime kCalendarNow(QDate(2026, 3, 13), QTime(14, 37, 20));

// Builds a task at 10:00 on the given day; an empty title becomes "任务" plus the id, so id "1" is
// titled "任务1". Tasks of one day therefore share their time, and the order of their chips cannot
// come from it.
Ref<ScheduledTask> calendarTask(const QString& id, const QDate& day, TaskStatus status = TaskStatus::scheduled,
                                const QString& title = {})
{
    ScheduledTask task;
    task.id = id;
    task.title = title.isEmpty() ? QStringLiteral("任务") + id : title;
    task.scheduledTime = QDateTime(day, QTime(10, 0));
    task.status = status;
    return makeRef<ScheduledTask>(task);
}

// Fixture whose widgets run on a fake clock: animations, the double-click wait and the long press
// move on when a test advances clock_, not with real time.
class PlannedCalendarTest : public testing::Test {
protected:
    // The member initialisers below run before this body, so clock_ already exists here. It is
    // installed before a test builds its first widget.
    PlannedCalendarTest() { Clock::setInstance(clock_); }
    ~PlannedCalendarTest() override
    {
        // The order matters: the widgets go while the fake clock is still installed, then the
        // events they left behind run, and the global clock pointer is cleared last. Clearing it
        // earlier would leave dying widgets without the clock they were started on.
        window_.reset();
        processPendingEvents();
        Clock::setInstance(nullptr);
    }

    // Callbacks that write a verb and its argument into heard_, so a test can compare the whole
    // list and thereby check the order of the calls and the absence of others. They capture the
    // fixture, which outlives the widgets because the destructor resets the window first.
    CalendarActions recordingActions()
    {
        CalendarActions actions;
        actions.changeMonth = [this](QDate month) { heard_ << "month " + month.toString(Qt::ISODate); };
        actions.goToToday = [this] { heard_ << "today"; };
        actions.selectDay = [this](QDate day) { heard_ << "select " + day.toString(Qt::ISODate); };
        actions.handleDayTap = [this](QDate day) { heard_ << "tap " + day.toString(Qt::ISODate); };
        actions.openTaskEditorForDay = [this](QDate day) { heard_ << "editor " + day.toString(Qt::ISODate); };
        actions.showTaskPopup = [this](const Ref<ScheduledTask>& task, QWidget* anchor) {
            heard_ << "popup " + task->id;
            // Kept beside the text so that a test can tell which widget the pop-up would stand
            // next to. The pointers are borrowed from the window and are not valid once it is
            // replaced.
            anchors_.push_back(anchor);
        };
        actions.showTaskActions = [this](const Ref<ScheduledTask>& task) { heard_ << "actions " + task->id; };
        return actions;
    }

    // The grid in a themed window of that width, laid out and faded in.
    CalendarGrid* showGrid(QDate month, int windowWidth = 1280, PlannedTasksByDay tasks = {}, QDate selected = {})
    {
        // Replaces the window of an earlier call and destroys it with its grid, so cells fetched
        // before a second showGrid must not be used after it. heard_ and anchors_ are not cleared.
        window_ = std::make_unique<ThemedFrame>();
        window_->resize(windowWidth, 960);
        auto* column = new QVBoxLayout(window_.get());
        auto* grid = new CalendarGrid(month, recordingActions(), window_.get());
        column->addWidget(grid);
        // Without a selected day the month's own date is selected: showGrid(QDate(2026, 3, 1))
        // selects 1 March.
        grid->setInputs(month, selected.isValid() ? selected : month, tasks);
        test::showActive(window_.get());
        settle();
        return grid;
    }

    // Lets 400 ms pass in four steps and runs the events after each, so that work started by one
    // step gets time in the next. That is longer than the header's 300 ms title run.
    void settle()
    {
        for (int i = 0; i < 4; ++i) {
            clock_->advance(100);
            processPendingEvents();
        }
    }

    // Asked of Qt because the interval is a setting of the platform; a fixed number could fall
    // short of the wait on another one.
    static int doubleClickMs() { return QGuiApplication::styleHints()->mouseDoubleClickInterval(); }

    std::shared_ptr<FakeClock> clock_ = std::make_shared<FakeClock>(kCalendarNow);
    std::unique_ptr<ThemedFrame> window_;
    QStringList heard_;
    std::vector<QWidget*> anchors_;
};

TEST_F(PlannedCalendarTest, TheGridAlwaysHas42CellsWithOnlyTheMonthsDays)
{
    struct Month {
        QDate month;
        // Empty cells before the 1st, with weeks that start on Sunday: 1 June 2025 is a Sunday and
        // has 0, 1 March 2025 is a Saturday and has 6.
        int leading;
        int days;
    };
    CalendarGrid* grid = showGrid(QDate(2025, 6, 10));
    EXPECT_EQ(grid->viewType(), CalendarViewType::month);
    // The cases cover both ends of the leading gap, a leap February and days other than the 1st as
    // the month's date. June 2025 would fit in five rows (0 + 30 days), yet the sixth must stay;
    // March 2025 needs it (6 + 31 = 37 cells).
    for (const Month& m : {Month{QDate(2025, 6, 10), 0, 30}, Month{QDate(2025, 3, 1), 6, 31},
                           Month{QDate(2024, 2, 29), 4, 29}, Month{QDate(2025, 2, 1), 6, 28}}) {
        // The same grid takes one month after another, so cells left over from the previous month
        // would show up in the counts.
        grid->setInputs(m.month, m.month, {});
        ASSERT_EQ(grid->cells().size(), std::size_t(kCalendarCellCount));
        int days = 0;
        int leadingEmpty = 0;
        for (std::size_t i = 0; i < grid->cells().size(); ++i) {
            CalendarDayCell* cell = grid->cells()[i];
            if (cell->isEmptyDay()) {
                // Counts the gap before the 1st alone; once a day has been seen, empty cells
                // belong to the end of the grid and are passed over.
                if (days == 0)
                    ++leadingEmpty;
                continue;
            }
            ++days;
            EXPECT_EQ(cell->date().month(), m.month.month()) << "no days of the neighbouring months";
        }
        EXPECT_EQ(leadingEmpty, m.leading) << m.month.toString(Qt::ISODate).toStdString();
        EXPECT_EQ(days, m.days);
        // Day d sits at index leading + d - 1, so 31 March 2025 is cell 6 + 31 - 1 = 36. The
        // lookups by date and by key must return the very cells of the list, not equal ones.
        EXPECT_EQ(grid->cellFor(QDate(m.month.year(), m.month.month(), 1)), grid->cells()[std::size_t(m.leading)]);
        EXPECT_EQ(grid->cellByKey(dayCellKey(QDate(m.month.year(), m.month.month(), m.days))),
                  grid->cells()[std::size_t(m.leading + m.days - 1)]);
    }

    // An empty cell does nothing.
    heard_.clear();
    // March 2025 begins on a Saturday, which makes cell 0 an empty one.
    grid->setInputs(QDate(2025, 3, 1), QDate(2025, 3, 1), {});
    QTest::mouseClick(grid->cells()[0], Qt::LeftButton);
    QTest::mouseDClick(grid->cells()[0], Qt::LeftButton);
    // A tap is reported after the double-click interval, so the check waits two of them; without
    // the wait an unwanted tap would still be pending and go unnoticed.
    clock_->advance(doubleClickMs() * 2);
    EXPECT_TRUE(heard_.isEmpty());
}

TEST_F(PlannedCalendarTest, CellsAreTallerThanWideInWindowsNarrowerThan1106)
{
    // The two widths lie on either side of the switch. The ratio is width by height, so at 0.7 a
    // cell 70 px wide is 100 px high.
    for (const auto& [width, ratio] : {std::pair{1105, 0.7}, std::pair{1106, 1.0}}) {
        CalendarGrid* grid = showGrid(QDate(2026, 3, 1), width);
        EXPECT_DOUBLE_EQ(grid->cellAspectRatio(), ratio) << width;
        CalendarDayCell* cell = grid->cellFor(QDate(2026, 3, 10));
        ASSERT_NE(cell, nullptr);
        // Measured on the laid-out cell as well as asked of the grid; the tolerance leaves room
        // for whole-pixel sizes.
        EXPECT_NEAR(double(cell->width()) / cell->height(), ratio, 0.02) << width;
        // Six rows 4 px apart, scrolling when taller than the room.
        const CalendarDayCell* first = grid->cells().front();
        // With seven columns, cell 7 lies directly under cell 0; taking the first cell's height
        // off the distance of their tops leaves the gap.
        const CalendarDayCell* below = grid->cells()[7];
        EXPECT_EQ(below->y() - first->y() - first->height(), CalendarGrid::kGap);
        EXPECT_EQ(grid->cells()[1]->x() - first->x() - first->width(), CalendarGrid::kGap);
    }
}

TEST_F(PlannedCalendarTest, TheHeaderStepsMonthsAcrossTheYearAndTheTitleSlidesIn)
{
    window_ = std::make_unique<ThemedFrame>();
    window_->resize(1280, 300);
    auto* column = new QVBoxLayout(window_.get());
    auto* header = new CalendarHeader(QDate(2025, 1, 15), recordingActions(), window_.get());
    column->addWidget(header);
    test::showActive(window_.get());
    // Has to be checked before settle(): the clock has not moved yet, so the entrance cannot have
    // ended.
    EXPECT_LT(header->transition(), 1.0) << "the title rises in at creation";
    settle();
    EXPECT_DOUBLE_EQ(header->transition(), 1.0);
    EXPECT_EQ(header->titleText(), QStringLiteral("2025年01月"));
    EXPECT_EQ(header->todayLineText(), QStringLiteral("今天是 2026年03月13日 (周五)"));

    // The click goes to the inner button, which is what takes it. The cast is unchecked and relies
    // on the header building its arrows as TooltipIconButton.
    QTest::mouseClick(static_cast<TooltipIconButton*>(header->previousButton())->button(), Qt::LeftButton);
    QTest::mouseClick(static_cast<TooltipIconButton*>(header->nextButton())->button(), Qt::LeftButton);
    QTest::mouseClick(header->todayButton(), Qt::LeftButton);
    // Both steps start from January 2025, because the recording actions never hand a new month
    // back to the header: the second click gives February, not January again. From the 15th, the
    // steps still name the 1st of the month.
    EXPECT_EQ(heard_, (QStringList{"month 2024-12-01", "month 2025-02-01", "today"}));

    // A new month: the title shows it when the 300 ms run ends; a change
    // during the run starts none of its own and the latest month shows.
    header->setFocusedMonth(QDate(2024, 12, 1));
    EXPECT_TRUE(header->isAnimating());
    EXPECT_EQ(header->titleText(), QStringLiteral("2025年01月"));
    // Half the run (150 ms) passes before the second change, and the other half plus one frame
    // after it. Had that change restarted the run, it would still be going at the check; the title
    // skips December because the month is read when the run ends.
    clock_->advance(CalendarHeader::kTransitionMs / 2);
    header->setFocusedMonth(QDate(2024, 11, 1));
    clock_->advance(CalendarHeader::kTransitionMs / 2 + ClockAnimation::kFrameMs);
    EXPECT_FALSE(header->isAnimating());
    EXPECT_EQ(header->titleText(), QStringLiteral("2024年11月"));
    EXPECT_EQ(header->displayedMonth(), QDate(2024, 11, 1));
    // 1 and 20 November differ as dates but not as months, and the header compares months.
    header->setFocusedMonth(QDate(2024, 11, 20));
    EXPECT_FALSE(header->isAnimating()) << "the same month is no change";
}

TEST_F(PlannedCalendarTest, ATapSelectsAndAsksThePageADoubleTapAlwaysOpensTheEditor)
{
    const QDate busy(2026, 3, 10);
    PlannedTasksByDay tasks;
    tasks.insert(busy, {calendarTask("1", busy)});
    // The 13th is selected at first, so selecting the 10th or the 11th is a real change in both
    // halves of the test.
    CalendarGrid* grid = showGrid(QDate(2026, 3, 1), 1280, tasks, QDate(2026, 3, 13));
    CalendarDayCell* empty = grid->cellFor(QDate(2026, 3, 11));
    CalendarDayCell* withTask = grid->cellFor(busy);

    // The tap waits for a second click; then it selects and hands the day on
    // (the page opens the editor only for a day without tasks).
    QTest::mouseClick(empty, Qt::LeftButton, {}, QPoint(4, empty->height() - 4));
    EXPECT_TRUE(heard_.isEmpty());
    // One interval is exactly enough to release the tap; the empty list just before shows that it
    // had been held back.
    clock_->advance(doubleClickMs());
    EXPECT_EQ(heard_, (QStringList{"select 2026-03-11", "tap 2026-03-11"}));

    heard_.clear();
    // The second click cancels the waiting tap, so the list has "editor" but no "tap", and the day
    // is selected once. Two intervals then pass to catch a tap that comes late.
    QTest::mouseClick(withTask, Qt::LeftButton, {}, QPoint(withTask->width() - 4, 4));
    QTest::mouseDClick(withTask, Qt::LeftButton, {}, QPoint(withTask->width() - 4, 4));
    clock_->advance(doubleClickMs() * 2);
    EXPECT_EQ(heard_, (QStringList{"select 2026-03-10", "editor 2026-03-10"}));
}

TEST_F(PlannedCalendarTest, CellsShowSelectionTodayChipsInOrderAndAPillWhileHovered)
{
    const QDate day(2026, 3, 10);
    PlannedTasksByDay tasks;
    // The ids run against the list, b before a, and the times are equal, so sorting by id would
    // put 第二篇 first and fail the checks on the order.
    tasks.insert(day, {calendarTask("b", day, TaskStatus::completed, "第一篇"),
                       calendarTask("a", day, TaskStatus::failed, "第二篇")});
    CalendarGrid* grid = showGrid(QDate(2026, 3, 1), 1280, tasks, day);
    CalendarDayCell* cell = grid->cellFor(day);
    EXPECT_TRUE(cell->look().selected);
    EXPECT_FALSE(cell->look().today);
    // Today comes from the fake clock (13 March) and the selection from the inputs (the 10th), so
    // the two marks must fall on different cells.
    EXPECT_TRUE(grid->cellFor(QDate(2026, 3, 13))->look().today);
    ASSERT_FALSE(cell->chips()->isHidden());
    ASSERT_EQ(cell->chips()->tasks().size(), 2);
    EXPECT_EQ(cell->chips()->tasks().at(0)->title, QStringLiteral("第一篇")) << "the day's order";
    EXPECT_LT(cell->chips()->chipRect(0).top(), cell->chips()->chipRect(1).top());
    const AppTheme& theme = AppTheme::defaultLight();
    // One dot for each of the two tasks, coloured by status and in the order of the chips.
    EXPECT_EQ(cell->markers()->dotColors(), (QList<QColor>{taskStatusColor(TaskStatus::completed, theme),
                                                           taskStatusColor(TaskStatus::failed, theme)}));
    EXPECT_TRUE(grid->cellFor(QDate(2026, 3, 11))->markers()->isHidden()) << "no dots without tasks";

    // Hovering: the pill grows in over 150 ms with the text that fits the day.
    test::pointerEnters(cell);
    // The grid holds the hovered day, and the cell's look and pill agree with it; once the pointer
    // leaves, the date is invalid.
    EXPECT_EQ(grid->hoveredDate(), day);
    EXPECT_TRUE(cell->look().hovered);
    ASSERT_TRUE(cell->showsPill());
    EXPECT_EQ(cell->pillText(), CalendarDayCell::kDoubleTapText);
    // The extra frame lets the last animation tick land, so the progress is exactly 1.0 and not
    // just short of it.
    clock_->advance(CalendarDayCell::kPillMs + ClockAnimation::kFrameMs);
    EXPECT_DOUBLE_EQ(cell->pillProgress(), 1.0);
    test::pointerLeaves(cell);
    EXPECT_FALSE(grid->hoveredDate().isValid());
    EXPECT_FALSE(cell->showsPill());
    CalendarDayCell* empty = grid->cellFor(QDate(2026, 3, 11));
    test::pointerEnters(empty);
    EXPECT_EQ(empty->pillText(), CalendarDayCell::kAddText);
    test::pointerLeaves(empty);

    // A cell narrower than 100 px shows the pill without text, below 80 none.
    CalendarGrid* narrow = showGrid(QDate(2026, 3, 1), 700, tasks, day);
    CalendarDayCell* small = narrow->cellFor(QDate(2026, 3, 11));
    // The cell's width follows from the layout, so the test first makes sure that it is below the
    // limit for text and then checks whichever case applies: at 90 px a pill without text, at 79
    // px no pill.
    ASSERT_LT(small->width(), CalendarDayCell::kPillMinWidth + 20);
    test::pointerEnters(small);
    if (small->width() >= CalendarDayCell::kPillMinWidth) {
        EXPECT_TRUE(small->showsPill());
        EXPECT_EQ(small->pillText(), QString());
    } else {
        EXPECT_FALSE(small->showsPill());
    }
}

TEST_F(PlannedCalendarTest, AChipOpensItsTaskBesideTheWholeCellAndALongPressAsksForItsActions)
{
    const QDate day(2026, 3, 10);
    PlannedTasksByDay tasks;
    tasks.insert(day, {calendarTask("1", day), calendarTask("2", day)});
    CalendarGrid* grid = showGrid(QDate(2026, 3, 1), 1280, tasks);
    CalendarDayCell* cell = grid->cellFor(day);
    DayTaskChipList* chips = cell->chips();
    // chipRect is in the chip list's own coordinates, which is why the click is sent to the list
    // and not to the cell. Index 1 is the task with id "2".
    const QPoint second = chips->chipRect(1).center().toPoint();
    QTest::mouseClick(chips, Qt::LeftButton, {}, second);
    EXPECT_EQ(heard_, QStringList{"popup 2"}) << "at once, not after a double-click wait, and no day tap";
    ASSERT_EQ(anchors_.size(), 1u);
    EXPECT_EQ(anchors_.front(), cell) << "beside the whole cell";

    heard_.clear();
    QTest::mousePress(chips, Qt::LeftButton, {}, chips->chipRect(0).center().toPoint());
    // The long press fires while the button is still down. The release after it must not count as
    // a tap, and the two intervals that follow would bring out a delayed day tap; the single entry
    // "actions 1" rules out both.
    clock_->advance(TapArea::kLongPressMs);
    QTest::mouseRelease(chips, Qt::LeftButton, {}, chips->chipRect(0).center().toPoint());
    clock_->advance(doubleClickMs() * 2);
    EXPECT_EQ(heard_, QStringList{"actions 1"});
}

TEST_F(PlannedCalendarTest, DotsFitTheRowAndTheRestShowsAsABadge)
{
    window_ = std::make_unique<ThemedFrame>();
    window_->resize(400, 200);
    const QDate day(2026, 3, 10);
    // Placed in no layout, so the resize calls below decide its width.
    auto* markers = new DayTaskMarkers({}, window_.get());
    markers->setTasks({calendarTask("1", day, TaskStatus::completed), calendarTask("2", day),
                       calendarTask("3", day, TaskStatus::failed)});
    test::showActive(window_.get());
    // Room for one dot: one dot and "+2".
    markers->resize(16, markers->heightForWidth(16));
    EXPECT_EQ(markers->capacity(), 1);
    EXPECT_EQ(markers->dotColors(), QList<QColor>{taskStatusColor(TaskStatus::completed, AppTheme::defaultLight())});
    EXPECT_EQ(markers->badgeText(), QStringLiteral("+2"));
    markers->resize(60, markers->heightForWidth(60));
    EXPECT_EQ(markers->dotColors().size(), 3);
    EXPECT_EQ(markers->badgeText(), QString());
    markers->setTasks({});
    // A height of zero keeps the row from taking room in a cell without tasks.
    EXPECT_EQ(markers->heightForWidth(60), 0) << "nothing for a day without tasks";
}

TEST_F(PlannedCalendarTest, TheDotsOpenTheDaysListBesideThemWhoseChipsCloseItFirst)
{
    const QDate day(2026, 3, 10);
    PlannedTasksByDay tasks;
    tasks.insert(day, {calendarTask("1", day), calendarTask("2", day), calendarTask("3", day)});
    CalendarGrid* grid = showGrid(QDate(2026, 3, 1), 1280, tasks);
    DayTaskMarkers* markers = grid->cellFor(day)->markers();
    QTest::mouseClick(markers, Qt::LeftButton);
    processPendingEvents();
    auto* popup = window_->findChild<DayTasksPopup*>();
    ASSERT_NE(popup, nullptr);
    // Checked before settle(), while the clock still stands where it was when the list opened.
    EXPECT_TRUE(popup->entrance()->isRunning()) << "it fades and grows in";
    settle();
    EXPECT_EQ(popup->dateText(), QStringLiteral("2026年03月10日 (周二)"));
    EXPECT_EQ(popup->countText(), QStringLiteral("3个任务"));
    // The dots' rectangle is mapped to window coordinates, as is the list's own position below, so
    // that the two rectangles can be compared exactly. The 3 is the number of tasks, on which the
    // list's geometry depends.
    const QRect anchor(markers->mapTo(window_.get(), QPoint(0, 0)), markers->size());
    const QRectF expected = dayTasksPopupGeometry(anchor, window_->size(), 3);
    EXPECT_EQ(QRectF(popup->mapTo(window_.get(), QPoint(0, 0)), popup->size()), expected);
    EXPECT_GT(popup->x(), anchor.right()) << "right of the dots";

    // A chip closes the list, then opens its task beside the dots.
    DayTaskChipList* chips = popup->chips();
    QTest::mouseClick(chips, Qt::LeftButton, {}, chips->chipRect(2).center().toPoint());
    processPendingEvents();
    EXPECT_EQ(heard_, QStringList{"popup 3"});
    ASSERT_EQ(anchors_.size(), 1u);
    // The anchor is the dots here, whereas a chip clicked in the cell itself hands over the whole
    // cell.
    EXPECT_EQ(anchors_.front(), markers);
    EXPECT_EQ(window_->findChild<AnchoredPanelEntry*>(), nullptr);

    // A day near the right edge opens its list left of the dots; the close
    // button and a tap beside it close it.
    const QDate saturday(2026, 3, 14);
    tasks.insert(saturday, {calendarTask("4", saturday)});
    grid->setInputs(QDate(2026, 3, 1), day, tasks);
    settle();
    DayTaskMarkers* right = grid->cellFor(saturday)->markers();
    QTest::mouseClick(right, Qt::LeftButton);
    processPendingEvents();
    // Looked up again because the first list is gone and the old pointer with it.
    popup = window_->findChild<DayTasksPopup*>();
    ASSERT_NE(popup, nullptr);
    EXPECT_LT(popup->mapTo(window_.get(), QPoint(0, 0)).x() + popup->width(), right->mapTo(window_.get(), QPoint(0, 0)).x());
    QTest::mouseClick(popup->closeButton()->button(), Qt::LeftButton);
    processPendingEvents();
    EXPECT_EQ(window_->findChild<DayTasksPopup*>(), nullptr);
    QTest::mouseClick(right, Qt::LeftButton);
    processPendingEvents();
    auto* entry = window_->findChild<AnchoredPanelEntry*>();
    ASSERT_NE(entry, nullptr);
    // The entry also takes clicks outside the list; its top left corner is well away from the list
    // beside the Saturday cell.
    QTest::mouseClick(entry, Qt::LeftButton, {}, QPoint(5, 5));
    processPendingEvents();
    EXPECT_EQ(window_->findChild<DayTasksPopup*>(), nullptr);
    // heard_ was not cleared after the chip, so the one old entry shows that neither way of
    // closing asked the page for anything.
    EXPECT_EQ(heard_, QStringList{"popup 3"}) << "closing opens nothing";
}

} // namespace
