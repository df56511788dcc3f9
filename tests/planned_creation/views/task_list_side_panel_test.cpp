// The task list beside the calendar as a user works it: the overview counts,
// the filters and their week window, the tiles, the month other than today's,
// the groups by day with their row times, the filter list that opens and
// closes, and a tapped row that opens the detail panel beside itself.
#include "planned_creation/views/task_detail_view_env.h"
#include "planned_creation/views/task_list_side_panel.h"

#include "kit/dialogs/decision_dialog.h"
#include "kit/hover/tap_area.h"
#include "planned_creation/models/task_list_filter.h"

#include <gtest/gtest.h>

#include <memory>

using namespace mofan;

namespace {

// Places the side panel in a real window, feeds it task lists through its Inputs and works it with
// mouse clicks under a fake clock. User actions come back through the Actions callbacks, which
// place() wires to recording lists such as selected_ and deletedTasks_. Filter rules are checked
// twice, directly through listedIds() and through the panel's rows and labels. Animations move
// with clock_, so a test has to advance the clock before it relies on the filter list or the
// detail panel being fully open or closed.
class TaskListSidePanelTest : public test::TaskDetailViewEnv {
protected:
    void TearDown() override
    {
        // The panel is built on window_, and a Qt parent deletes its children. side_ has to let go
        // of the panel before the base class tears down, or it would be deleted twice.
        side_.reset();
        TaskDetailViewEnv::TearDown();
    }
    // Without a title the task gets one made from its id, so "m1" is titled "任务m1".
    ScheduledTask at(const QString& id, TaskStatus status, const QDateTime& time, const QString& title = {})
    {
        ScheduledTask task = plannedTask(status, time);
        task.id = id;
        task.title = title.isEmpty() ? QStringLiteral("任务") + id : title;
        return task;
    }
    // Builds a new panel on each call and drops the previous one, so a test may call it repeatedly
    // to return to the starting filter and a closed filter list. It does not fill tasks_; tests
    // that use listedIds() set that themselves.
    TaskListSidePanel* place(QList<ScheduledTask> tasks, bool currentMonth = true)
    {
        TaskListSidePanel::Actions actions;
        actions.onSelectTask = [this](ScheduledTask task) { selected_.push_back(task.id); };
        actions.onUpdateTask = [this](ScheduledTask task) { savedTasks_.push_back(task); };
        actions.onDeleteTask = [this](ScheduledTask task) { deletedTasks_.push_back(task); };
        // Records whether the detail panel was still open at the moment of the call, which lets a
        // test check the order of closing and calling back.
        actions.onShowRunnerPanel = [this] { runnerShownWithPanelOpen_.push_back(panel() != nullptr); };
        side_ = std::make_unique<TaskListSidePanel>(std::move(actions), inputs(std::move(tasks), currentMonth),
                                                    window_.get());
        side_->setGeometry(0, 0, TaskListSidePanel::kWidth, 960);
        side_->show();
        test::processPendingEvents();
        return side_.get();
    }
    TaskListSidePanel::Inputs inputs(QList<ScheduledTask> tasks, bool currentMonth = true)
    {
        TaskListSidePanel::Inputs in;
        in.tasks = std::move(tasks);
        in.isCurrentMonth = currentMonth;
        in.accounts = accounts_;
        return in;
    }
    // Pending events are processed first so that freshly built rows have their layout, and the
    // click hits their centre. The widget isn't touched after the click, because the tap may
    // rebuild the list and destroy it. Disabled widgets can be tapped too, to show that nothing
    // happens.
    void tap(QWidget* widget)
    {
        ASSERT_NE(widget, nullptr);
        test::processPendingEvents();
        QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center());
        test::processPendingEvents();
    }
    // The header toggles, so this opens the list only when it is closed. The clock goes 20 ms past
    // the animation time, so the options are at their final place when a test taps them.
    void openFilterList()
    {
        tap(side_->filterHeader());
        clock_->advance(TaskListSidePanel::kFilterListMs + 20);
        test::processPendingEvents();
    }
    // Calls the filter function on tasks_ with the fake clock's time, without any widget. The ids
    // come back in the order the function returns them.
    QStringList listedIds(TaskListFilter filter)
    {
        QStringList ids;
        for (const ScheduledTask& task : filterTaskList(tasks_, filter, clock_->now()))
            ids << task.id;
        return ids;
    }

    std::unique_ptr<TaskListSidePanel> side_;
    // The list a test works on, read by listedIds() and by the callback that rebuilds the panel
    // during a tap.
    QList<ScheduledTask> tasks_;
    QStringList selected_;
};

TEST_F(TaskListSidePanelTest, AnEmptyListShowsZerosAndTheEmptyText)
{
    place({});
    EXPECT_EQ(side_->overviewCountText(), "0个任务");
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(side_->tileCountText(i), "0");
    // In the current month a new panel starts on today's tasks, and the empty text follows the
    // chosen filter.
    EXPECT_EQ(side_->filter(), TaskListFilter::today);
    EXPECT_EQ(side_->filterPillText(), "今日任务");
    EXPECT_EQ(side_->listPillText(), "今日任务");
    EXPECT_EQ(side_->emptyText(), "暂无今日任务");
    EXPECT_TRUE(test::showsText(side_.get(), "暂无今日任务"));
    EXPECT_TRUE(side_->taskRows().isEmpty());
    EXPECT_TRUE(test::showsText(side_.get(), "计划概览"));
    EXPECT_TRUE(test::showsText(side_.get(), "筛选任务"));
    EXPECT_TRUE(test::showsText(side_.get(), "任务列表"));
}

TEST_F(TaskListSidePanelTest, AnotherMonthChoosesTheMonthAndDisablesTodayAndTheWeek)
{
    // With the second argument false the panel is told it shows another month, so it starts on the
    // month filter, not on today's.
    place({at("m1", TaskStatus::scheduled, QDateTime(QDate(2026, 4, 2), QTime(9, 0)))}, false);
    EXPECT_EQ(side_->filter(), TaskListFilter::thisMonth);
    EXPECT_EQ(side_->listPillText(), "本月任务");
    EXPECT_FALSE(side_->filterOption(TaskListFilter::today)->isEnabled());
    EXPECT_FALSE(side_->filterOption(TaskListFilter::thisWeek)->isEnabled());
    EXPECT_TRUE(side_->filterOption(TaskListFilter::thisMonth)->isEnabled());
    EXPECT_FALSE(side_->tile(0)->isEnabled());
    EXPECT_EQ(side_->tileCountText(0), "0");
    EXPECT_EQ(side_->groupLabels(), QStringList{"4月2日"});

    // A disabled option or tile does nothing.
    openFilterList();
    tap(side_->filterOption(TaskListFilter::today));
    EXPECT_EQ(side_->filter(), TaskListFilter::thisMonth);
    // An option that is accepted closes the list, so the list staying open also shows that the tap
    // was ignored.
    EXPECT_TRUE(side_->isFilterListOpen());
    tap(side_->tile(0));
    EXPECT_EQ(side_->filter(), TaskListFilter::thisMonth);

    // Back on the current month: enabled again, the month stays chosen.
    side_->setInputs(inputs({}, true));
    EXPECT_TRUE(side_->filterOption(TaskListFilter::today)->isEnabled());
    EXPECT_TRUE(side_->filterOption(TaskListFilter::thisWeek)->isEnabled());
    EXPECT_TRUE(side_->tile(0)->isEnabled());
    EXPECT_EQ(side_->filter(), TaskListFilter::thisMonth);
    EXPECT_EQ(side_->emptyText(), "暂无本月任务");
}

TEST_F(TaskListSidePanelTest, LeavingTheCurrentMonthTurnsTodayOrTheWeekIntoTheMonth)
{
    struct Case {
        TaskListFilter before;
        TaskListFilter after;
    };
    // Today and this week lie in the current month and make no sense in another one, so both turn
    // into the month. The filters by status don't depend on the date and survive the change.
    const Case cases[] = {
        {TaskListFilter::today, TaskListFilter::thisMonth},
        {TaskListFilter::thisWeek, TaskListFilter::thisMonth},
        {TaskListFilter::completed, TaskListFilter::completed},
        {TaskListFilter::notCompleted, TaskListFilter::notCompleted},
    };
    for (const Case& c : cases) {
        // A fresh panel starts each case with a closed list; openFilterList() would otherwise
        // toggle one left open by the case before.
        place({});
        openFilterList();
        tap(side_->filterOption(c.before));
        ASSERT_EQ(side_->filter(), c.before);
        side_->setInputs(inputs({}, false));
        EXPECT_EQ(side_->filter(), c.after) << taskListFilterName(c.before).toStdString();
        // Another month after that changes nothing more.
        side_->setInputs(inputs({}, false));
        EXPECT_EQ(side_->filter(), c.after);
    }
}

TEST_F(TaskListSidePanelTest, TheWeekRunsEightDaysBoundedAtTheTimeOfDay)
{
    // Wednesday 11 March 2026 at 15:00.
    clock_->setNow(QDateTime(QDate(2026, 3, 11), QTime(15, 0)));
    // The window runs from Sunday 8 March 15:00 to Monday 16 March 15:00, taking its time of day
    // from the clock. Sunday 15:30 is in and 14:30 is out; on the Monday it is the other way
    // round.
    tasks_ = {
        at("sun-late", TaskStatus::scheduled, QDateTime(QDate(2026, 3, 8), QTime(15, 30))),
        at("sun-early", TaskStatus::scheduled, QDateTime(QDate(2026, 3, 8), QTime(14, 30))),
        at("sun-bound", TaskStatus::scheduled, QDateTime(QDate(2026, 3, 8), QTime(15, 0))),
        at("mon-early", TaskStatus::scheduled, QDateTime(QDate(2026, 3, 16), QTime(14, 30))),
        at("mon-late", TaskStatus::scheduled, QDateTime(QDate(2026, 3, 16), QTime(15, 30))),
        at("mon-bound", TaskStatus::scheduled, QDateTime(QDate(2026, 3, 16), QTime(15, 0))),
        at("sat-before", TaskStatus::scheduled, QDateTime(QDate(2026, 3, 7), QTime(20, 0))),
        at("thu", TaskStatus::completed, QDateTime(QDate(2026, 3, 12), QTime(8, 0))),
    };
    // Both ends are exclusive: the two tasks at exactly 15:00 are left out. The completed Thursday
    // task is in, since the week filter looks at time and not at status.
    EXPECT_EQ(listedIds(TaskListFilter::thisWeek), (QStringList{"sun-late", "mon-early", "thu"}));
    place(tasks_);
    openFilterList();
    tap(side_->filterOption(TaskListFilter::thisWeek));
    EXPECT_EQ(side_->listPillText(), "本周任务");
    // The clock stands at 11 March, so the task on the 12th is grouped under "明天" while the other
    // two days get their dates.
    EXPECT_EQ(side_->groupLabels(), (QStringList{"3月8日", "明天", "3月16日"}));
}

TEST_F(TaskListSidePanelTest, FiltersAndTilesCountOverTheWholeList)
{
    const QDate today = plannedNow().date();
    // All eight statuses and days are chosen so that the three tiles and the filters give
    // different numbers, which shows a mixed-up index or rule.
    tasks_ = {
        at("passed", TaskStatus::scheduled, QDateTime(today, QTime(8, 0))),
        at("later", TaskStatus::scheduled, QDateTime(today, QTime(20, 0))),
        at("running", TaskStatus::inProgress, QDateTime(today.addDays(2), QTime(8, 0))),
        at("done", TaskStatus::completed, QDateTime(today.addDays(-3), QTime(8, 0))),
        at("paused", TaskStatus::paused, QDateTime(today.addDays(3), QTime(8, 0))),
        at("failed", TaskStatus::failed, QDateTime(today.addDays(4), QTime(8, 0))),
        at("timeout", TaskStatus::timeout, QDateTime(today, QTime(10, 0))),
        at("cancelled", TaskStatus::cancelled, QDateTime(today.addDays(5), QTime(8, 0))),
    };
    // Today's filter goes by date alone: the timed-out task and the one whose hour has passed both
    // count.
    EXPECT_EQ(listedIds(TaskListFilter::today), (QStringList{"passed", "later", "timeout"}));
    EXPECT_EQ(listedIds(TaskListFilter::thisMonth).size(), tasks_.size());
    EXPECT_EQ(listedIds(TaskListFilter::completed), QStringList{"done"});
    // Not completed means scheduled or in progress, whatever the time. Paused, failed, timed-out
    // and cancelled tasks are in neither this filter nor the completed one.
    EXPECT_EQ(listedIds(TaskListFilter::notCompleted), (QStringList{"passed", "later", "running"}));

    place(tasks_);
    EXPECT_EQ(side_->overviewCountText(), "8个任务");
    EXPECT_EQ(side_->tileCountText(0), "3");
    // A passed scheduled task is not upcoming; paused and failed ones neither.
    EXPECT_EQ(side_->tileCountText(1), "2");
    EXPECT_EQ(side_->tileCountText(2), "1");
    EXPECT_TRUE(side_->isTileHighlighted(0));

    tap(side_->tile(1));
    EXPECT_EQ(side_->filter(), TaskListFilter::notCompleted);
    EXPECT_TRUE(side_->isTileHighlighted(1));
    EXPECT_FALSE(side_->isTileHighlighted(0));
    EXPECT_EQ(side_->listPillText(), "未完成");
    // The tile says 2 but the list has 3 rows, because the tile's count leaves out "passed" while
    // the filter it selects keeps it.
    EXPECT_EQ(side_->taskRows().size(), 3);
    // The counts stay whatever the filter.
    EXPECT_EQ(side_->tileCountText(0), "3");

    tap(side_->tile(2));
    EXPECT_EQ(side_->filter(), TaskListFilter::completed);
    EXPECT_TRUE(side_->isTileHighlighted(2));
    tap(side_->tile(0));
    EXPECT_EQ(side_->filter(), TaskListFilter::today);
}

TEST_F(TaskListSidePanelTest, GroupsFollowTheDaysAndRowsTellTheirTime)
{
    const QDate today = plannedNow().date();
    // The tasks are given out of date order, so the expected groups and rows show that the panel
    // sorts by time itself, within a day as well.
    tasks_ = {
        at("tomorrow", TaskStatus::scheduled, QDateTime(today.addDays(1), QTime(9, 5))),
        at("today-late", TaskStatus::scheduled, QDateTime(today, QTime(21, 0))),
        at("march-5", TaskStatus::completed, QDateTime(QDate(2026, 3, 5), QTime(9, 5))),
        at("yesterday", TaskStatus::failed, QDateTime(today.addDays(-1), QTime(9, 5))),
        at("today", TaskStatus::scheduled, QDateTime(today, QTime(9, 5))),
        at("march-20", TaskStatus::scheduled, QDateTime(QDate(2026, 3, 20), QTime(18, 30))),
    };
    place(tasks_);
    openFilterList();
    tap(side_->filterOption(TaskListFilter::thisMonth));
    EXPECT_EQ(side_->groupLabels(), (QStringList{"3月5日", "昨天", "今天", "明天", "3月20日"}));
    QStringList times;
    for (int i = 0; i < side_->taskRows().size(); ++i)
        times << side_->rowTimeText(i);
    // Rows and group headings word yesterday differently. The group above reads "昨天" but its row
    // reads "3月12日 09:05"; today and tomorrow are written as words in both.
    EXPECT_EQ(times, (QStringList{"3月5日 09:05", "3月12日 09:05", "今天 09:05", "今天 21:00", "明天 09:05",
                                  "3月20日 18:30"}));

    // Across a year's end the neighbours' labels still hold.
    EXPECT_EQ(taskDayLabel(QDate(2027, 1, 1), QDate(2026, 12, 31)), "明天");
    EXPECT_EQ(taskDayLabel(QDate(2026, 12, 31), QDate(2027, 1, 1)), "昨天");
    // The first argument is the day to label and the second is today. 30 November is 31 days
    // before 31 December, so it gets its date.
    EXPECT_EQ(taskDayLabel(QDate(2026, 11, 30), QDate(2026, 12, 31)), "11月30日");
}

TEST_F(TaskListSidePanelTest, TheFilterListOpensAndAChosenOptionOnlyClosesIt)
{
    place({});
    EXPECT_FALSE(side_->isFilterListOpen());
    // The option widgets exist while the list is closed, merely hidden, so they can be looked up
    // at any time.
    EXPECT_FALSE(side_->filterOption(TaskListFilter::today)->isVisible());
    tap(side_->filterHeader());
    EXPECT_TRUE(side_->isFilterListOpen());
    // Half the animation time should give a value around the middle; the range from 0.3 to 0.7
    // leaves room for the easing curve and the step size.
    clock_->advance(TaskListSidePanel::kFilterListMs / 2);
    EXPECT_GT(side_->filterListOpening(), 0.3);
    EXPECT_LT(side_->filterListOpening(), 0.7);
    clock_->advance(TaskListSidePanel::kFilterListMs);
    test::processPendingEvents();
    EXPECT_DOUBLE_EQ(side_->filterListOpening(), 1.0);
    EXPECT_TRUE(side_->filterOption(TaskListFilter::today)->isVisible());

    tap(side_->filterOption(TaskListFilter::today));
    // The open flag changes with the tap itself, while filterListOpening() goes back to 0 as the
    // clock advances. The option stays visible until then, hence the separate checks after the
    // advance.
    EXPECT_FALSE(side_->isFilterListOpen());
    EXPECT_EQ(side_->filter(), TaskListFilter::today);
    clock_->advance(TaskListSidePanel::kFilterListMs + 20);
    test::processPendingEvents();
    EXPECT_DOUBLE_EQ(side_->filterListOpening(), 0.0);
    EXPECT_FALSE(side_->filterOption(TaskListFilter::today)->isVisible());

    // The header flips it; a chosen option chooses and closes.
    tap(side_->filterHeader());
    // The clock isn't advanced between the two taps, so the second one reverses a list that is
    // still opening.
    tap(side_->filterHeader());
    EXPECT_FALSE(side_->isFilterListOpen());
    openFilterList();
    tap(side_->filterOption(TaskListFilter::completed));
    EXPECT_FALSE(side_->isFilterListOpen());
    EXPECT_EQ(side_->filter(), TaskListFilter::completed);
    EXPECT_EQ(side_->filterPillText(), "已完成");
}

TEST_F(TaskListSidePanelTest, ATappedRowIsSelectedAndOpensThePanelBesideIt)
{
    const QDate today = plannedNow().date();
    tasks_ = {at("t1", TaskStatus::completed, QDateTime(today, QTime(9, 5)), "早间速递")};
    place(tasks_);
    ASSERT_EQ(side_->taskRows().size(), 1);
    QWidget* row = side_->taskRows().first();
    // The row's place is taken in window coordinates before the tap, since the row may be replaced
    // once it has been tapped. The detail panel's position is compared in the same coordinates.
    const QRect rowRect(row->mapTo(window_.get(), QPoint(0, 0)), row->size());
    tap(row);
    finishAnimations();
    EXPECT_EQ(selected_, QStringList{"t1"});
    TaskDetailPanel* shown = panel();
    ASSERT_NE(shown, nullptr);
    EXPECT_TRUE(shown->isPopover());
    EXPECT_EQ(shown->task().id, "t1");
    EXPECT_EQ(shown->mapTo(window_.get(), QPoint(0, 0)), taskDetailPopoverPosition(rowRect, window_->size()));
    // QRect::right() is the last pixel inside, hence the + 1: a row at x = 10 that is 300 wide has
    // right() = 309 and ends at 310, and the gap is added to that.
    EXPECT_EQ(shown->mapTo(window_.get(), QPoint(0, 0)).x(), rowRect.right() + 1 + TaskDetailPanel::kPopoverGap);

    // The panel hands its actions to the page's callbacks.
    press(shown->deleteButton());
    // Deleting asks first. The page's callback is checked after the confirm button has been
    // clicked.
    auto* question = window_->findChild<DecisionDialog*>();
    ASSERT_NE(question, nullptr);
    click(question->confirmButton());
    ASSERT_EQ(deletedTasks_.size(), 1u);
    EXPECT_EQ(deletedTasks_.front().id, "t1");

    // The row is looked up again and not taken from `row`, which may no longer exist if the list
    // was rebuilt.
    tap(side_->taskRows().first());
    finishAnimations();
    ASSERT_NE(panel(), nullptr);
    press(panel()->runnerButton());
    // One entry with the value false: the callback ran once, and the detail panel was already gone
    // when it did.
    EXPECT_EQ(runnerShownWithPanelOpen_, std::vector<bool>{false});
}

TEST_F(TaskListSidePanelTest, ARebuildFromTheTapItselfIsSafe)
{
    const QDate today = plannedNow().date();
    tasks_ = {at("t1", TaskStatus::scheduled, QDateTime(today, QTime(18, 0)))};
    place(tasks_);
    // The page answers the selection with new inputs at once.
    TaskListSidePanel::Actions actions;
    // Calls setInputs() while the row's own tap is still being handled, so the rows can be
    // replaced underneath it. The panel must take what it needs from the tapped row, its task and
    // its place, before it calls out.
    actions.onSelectTask = [this](ScheduledTask task) {
        selected_.push_back(task.id);
        side_->setInputs(inputs(tasks_));
    };
    // Replaces the panel made by place(), whose callback merely records the id. The other actions
    // are left empty here, so this test must not trigger them.
    side_ = std::make_unique<TaskListSidePanel>(std::move(actions), inputs(tasks_), window_.get());
    side_->setGeometry(0, 0, TaskListSidePanel::kWidth, 960);
    side_->show();
    test::processPendingEvents();
    tap(side_->taskRows().first());
    finishAnimations();
    EXPECT_EQ(selected_, QStringList{"t1"});
    ASSERT_NE(panel(), nullptr);
    // The detail panel opens for the tapped task even though the list was given new inputs in
    // between.
    EXPECT_EQ(panel()->task().id, "t1");
}

} // namespace
