// The next-task view and the upcoming-task card as a user reads them: the
// remaining time in words and in boxes, the overdue look counting up, and
// what their run buttons start or refuse.
#include "scheduled_tasks/views/next_task_views.h"

#include "scheduled_tasks/views/runner_views_test_env.h"
#include "scheduled_tasks/views/runner_view_styles.h"

#include <QTest>

using namespace mofan;
using namespace mofan::test;

namespace {

// Lengths in milliseconds, the unit of the countdown functions and of the fake clock.
constexpr qint64 kNextTaskSecond = 1000;
constexpr qint64 kNextTaskMinute = 60 * kNextTaskSecond;
constexpr qint64 kNextTaskHour = 60 * kNextTaskMinute;
constexpr qint64 kNextTaskDay = 24 * kNextTaskHour;

class NextTaskViewsTest : public RunnerViewsTestEnv {};

// A remaining time, negative once the planned time has passed, and the words expected for it.
struct NextTaskCountdownCase {
    qint64 remainingMs;
    QString words;
};

TEST_F(NextTaskViewsTest, TheNextTaskViewSaysTheRemainingTimeInWords)
{
    serverTasks_->put(todayTask("t1", "11:40"));
    auto controller = startController();
    const QDateTime next = today(QStringLiteral("11:40:00"));
    // The cases below place the clock relative to this time, so it has to be the one the runner
    // aims at.
    ASSERT_EQ(controller->runnerState().nextTaskTime, next);
    // The words use two units at most: with days left the 10 minutes are dropped, and under a
    // minute the seconds stand alone. Past the planned time everything is given in seconds, so 90
    // seconds late reads -90 and is not split into minutes.
    const NextTaskCountdownCase cases[] = {
        {2 * kNextTaskDay + 3 * kNextTaskHour + 10 * kNextTaskMinute, QStringLiteral("2天 3小时")},
        {59 * kNextTaskMinute + 59 * kNextTaskSecond, QStringLiteral("59分钟 59秒")},
        {45 * kNextTaskSecond, QStringLiteral("45秒")},
        {-30 * kNextTaskSecond, QStringLiteral("-30秒")},
        {-90 * kNextTaskSecond, QStringLiteral("-90秒")},
    };
    for (const NextTaskCountdownCase& c : cases) {
        EXPECT_EQ(nextTaskCountdownText(c.remainingMs), c.words);
        // Puts the clock where c.remainingMs is left: for 45 seconds that is 11:39:15, for -90
        // seconds 11:41:30.
        clock_->setNow(next.addMSecs(-c.remainingMs));
        // A new view for each case, so the text comes from the clock as it now stands and not from
        // an earlier tick.
        auto* view = place(new NextTaskView(controller));
        EXPECT_FALSE(view->isEmptyView());
        EXPECT_EQ(view->countdownText(), c.words) << c.remainingMs;
        EXPECT_EQ(view->titleText(), QStringLiteral("标题t1"));
        EXPECT_EQ(view->plannedTimeText(), QStringLiteral("计划执行时间: 2025-03-01 11:40"));
    }
    // Half a second short of a whole one still counts as the lower second.
    EXPECT_EQ(nextTaskCountdownText(45 * kNextTaskSecond + 999), QStringLiteral("45秒"));
}

TEST_F(NextTaskViewsTest, TheNextTaskViewTicksEverySecond)
{
    serverTasks_->put(todayTask("t1", "11:40"));
    auto controller = startController();
    clock_->setNow(today(QStringLiteral("11:39:15")));
    auto* view = place(new NextTaskView(controller));
    EXPECT_EQ(view->countdownText(), QStringLiteral("45秒"));
    clock_->advance(kNextTaskSecond);
    EXPECT_EQ(view->countdownText(), QStringLiteral("44秒"));
    // 999 ms do not complete a second, so the text stays; the single millisecond after that does.
    clock_->advance(999);
    EXPECT_EQ(view->countdownText(), QStringLiteral("44秒"));
    clock_->advance(1);
    EXPECT_EQ(view->countdownText(), QStringLiteral("43秒"));
}

TEST_F(NextTaskViewsTest, WithoutANextTimeTheViewIsEmpty)
{
    // The task is already completed, so although it is in today's list there is nothing to aim at.
    serverTasks_->put(todayTask("t1", "08:00", "completed"));
    auto controller = startController();
    ASSERT_FALSE(controller->runnerState().nextTaskTime);
    auto* view = place(new NextTaskView(controller));
    EXPECT_TRUE(view->isEmptyView());
    // isVisibleTo() asks whether the button would show along with the view, so the result does not
    // depend on the view being on screen.
    EXPECT_FALSE(view->runButton()->isVisibleTo(view));
}

TEST_F(NextTaskViewsTest, RunNowStartsTheNextTask)
{
    // The later task is put first, so taking the first entry of the list instead of the earliest
    // one would start t2 and fail.
    serverTasks_->put(todayTask("t2", "12:00"));
    serverTasks_->put(todayTask("t1", "11:40"));
    auto controller = startController();
    auto* view = place(new NextTaskView(controller));
    QTest::mouseClick(view->runButton(), Qt::LeftButton);
    // The click starts the run by way of the server, so its effect appears after events have been
    // pumped.
    ASSERT_TRUE(pumpUntil([&] { return controller->isExecuting(); }));
    EXPECT_EQ(controller->runnerState().currentTask->id, QStringLiteral("t1"));
    EXPECT_TRUE(statusBodiesOf("t2").empty());
}

struct UpcomingBoxesCase {
    qint64 remainingMs;
    QStringList boxes;
};

TEST_F(NextTaskViewsTest, TheUpcomingCardCountsDownInBoxes)
{
    // The store is empty: the cards below get tasks made by hand, and the controller is needed
    // just to build them.
    auto controller = startController();
    // From one day on the boxes show days, hours and minutes, below that hours, minutes and
    // seconds. 23:59:59 is the last second before the change, and 12 days and 30 seconds loses its
    // 30 seconds.
    const UpcomingBoxesCase cases[] = {
        {kNextTaskDay + 2 * kNextTaskHour + 5 * kNextTaskMinute, {"01 天", "02 时", "05 分"}},
        {3 * kNextTaskMinute + 7 * kNextTaskSecond, {"00 时", "03 分", "07 秒"}},
        {23 * kNextTaskHour + 59 * kNextTaskMinute + 59 * kNextTaskSecond, {"23 时", "59 分", "59 秒"}},
        {12 * kNextTaskDay + 30 * kNextTaskSecond, {"12 天", "00 时", "00 分"}},
    };
    for (const UpcomingBoxesCase& c : cases) {
        QStringList fromFunction;
        // The function is checked on its own first, then the card, so a failure tells whether the
        // arithmetic or the widget is wrong.
        for (const TaskCountdownBox& box : upcomingCountdownBoxes(c.remainingMs))
            fromFunction << box.number + " " + box.unit;
        EXPECT_EQ(fromFunction, c.boxes);
        ScheduledTask task;
        task.id = QStringLiteral("t5");
        task.title = QStringLiteral("春季新品测评");
        task.scheduledTime = clock_->now().addMSecs(c.remainingMs);
        auto* card = place(new UpcomingTaskCard(task, controller));
        EXPECT_FALSE(card->isOverdue());
        EXPECT_EQ(card->boxTexts(), c.boxes);
        EXPECT_EQ(card->stateText(), QStringLiteral("距离任务开始还有"));
        EXPECT_EQ(card->stateColor(), QColor(0x21, 0x96, 0xF3));
    }
}

TEST_F(NextTaskViewsTest, AnOverdueCardTurnsYellowAndCountsUp)
{
    auto controller = startController();
    ScheduledTask task;
    task.id = QStringLiteral("t5");
    task.title = QStringLiteral("春季新品测评");
    // 90 seconds before the clock's 09:30:00, which gives 00, 01 and 30 in the boxes without a
    // minus sign.
    task.scheduledTime = today(QStringLiteral("09:28:30"));
    auto* card = place(new UpcomingTaskCard(task, controller));
    EXPECT_TRUE(card->isOverdue());
    EXPECT_EQ(card->stateText(), QStringLiteral("任务已超时"));
    EXPECT_EQ(card->stateColor(), QColor(0xF5, 0xA6, 0x23));
    EXPECT_EQ(card->boxTexts(), (QStringList{"00 时", "01 分", "30 秒"}));
    // The time of day is shown to the minute; the 30 seconds are left out.
    EXPECT_EQ(card->timeText(), QStringLiteral("2025年03月01日 09:28"));
    // The lateness grows with the clock, from 30 to 31 seconds.
    clock_->advance(kNextTaskSecond);
    EXPECT_EQ(card->boxTexts(), (QStringList{"00 时", "01 分", "31 秒"}));

    // One second before its time it is still waiting; at its time it is not
    // overdue yet (no grace, but not below zero either).
    task.scheduledTime = clock_->now().addMSecs(kNextTaskSecond);
    // The card was given its task when it was built, so the changed time needs a new card.
    card = place(new UpcomingTaskCard(task, controller));
    EXPECT_FALSE(card->isOverdue());
    clock_->advance(kNextTaskSecond);
    EXPECT_FALSE(card->isOverdue());
    EXPECT_EQ(card->boxTexts(), (QStringList{"00 时", "00 分", "00 秒"}));
    // 200 ms are enough to be overdue: the state is judged more finely than the whole seconds in
    // the boxes.
    clock_->advance(200);
    EXPECT_TRUE(card->isOverdue());
    EXPECT_EQ(card->stateText(), QStringLiteral("任务已超时"));
}

TEST_F(NextTaskViewsTest, TheCardStartsItsTaskWhenNothingRuns)
{
    serverTasks_->put(todayTask("t1", "11:40"));
    serverTasks_->put(todayTask("t2", "12:00"));
    auto controller = startController();
    // A copy, so it stays valid when the runner replaces its list.
    const ScheduledTask t2 = controller->runnerState().tasks.at(1);
    ASSERT_EQ(t2.id, QStringLiteral("t2"));
    // t2 is not the next task, t1 at 11:40 is; the card has to start its own task, not the one the
    // timer aims at.
    auto* card = place(new UpcomingTaskCard(t2, controller));
    QTest::mouseClick(card->runButton(), Qt::LeftButton);
    ASSERT_TRUE(pumpUntil([&] { return controller->isExecuting(); }));
    EXPECT_EQ(controller->runnerState().currentTask->id, QStringLiteral("t2"));
    EXPECT_TRUE(shownToasts(ToastType::warning).isEmpty());
}

TEST_F(NextTaskViewsTest, WhileAnotherTaskRunsTheCardOnlyWarns)
{
    serverTasks_->put(todayTask("t1", "09:00"));
    serverTasks_->put(todayTask("t2", "12:00"));
    auto controller = startController();
    // t1 of 09:00 is overdue at 09:30 and therefore the one that starts.
    runDueTask(controller);
    ASSERT_EQ(controller->runnerState().currentTask->id, QStringLiteral("t1"));
    ScheduledTask t2;
    // Looks t2 up by id, not by position, since the list may have been refreshed during the start.
    for (const ScheduledTask& task : controller->runnerState().tasks)
        if (task.id == QStringLiteral("t2"))
            t2 = task;
    auto* card = place(new UpcomingTaskCard(t2, controller));
    // Counted before the click, so that a further call for the running task would show.
    const auto statusCallsOfT1 = statusBodiesOf("t1").size();
    QTest::mouseClick(card->runButton(), Qt::LeftButton);
    // Nothing is expected to happen, so there is no condition to wait for; a few rounds give a
    // wrongly started run the chance to show itself.
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
    EXPECT_EQ(shownToasts(ToastType::warning), QStringList{"当前有任务正在执行，请等待完成后再试"});
    EXPECT_TRUE(controller->isExecuting());
    EXPECT_EQ(controller->runnerState().currentTask->id, QStringLiteral("t1"));
    EXPECT_EQ(statusBodiesOf("t1").size(), statusCallsOfT1) << "the running task is left alone";
    EXPECT_TRUE(statusBodiesOf("t2").empty());
}

} // namespace
