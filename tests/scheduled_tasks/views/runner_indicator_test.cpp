// The runner's header button as a user sees it: the short countdown, the
// badge of waiting tasks, the look of each run step, the panel toggle, and
// the tooltip's title, chips and message.
#include "scheduled_tasks/views/runner_indicator.h"

#include "scheduled_tasks/views/runner_views_test_env.h"
#include "scheduled_tasks/views/runner_view_styles.h"

#include "kit/icons/svg_icon.h"
#include "kit/theme/app_theme.h"

#include <QEnterEvent>
#include <QTest>

using namespace mofan;
using namespace mofan::test;

namespace {

// Countdowns are given in milliseconds, so the cases below are sums of these: 2 hours and 5
// minutes come to 7,500,000.
constexpr qint64 kIndicatorSecond = 1000;
constexpr qint64 kIndicatorMinute = 60 * kIndicatorSecond;
constexpr qint64 kIndicatorHour = 60 * kIndicatorMinute;
constexpr qint64 kIndicatorDay = 24 * kIndicatorHour;

// Each test puts tasks on the loopback server, starts the controller, and only then makes a
// button. The clock is the fake one of the environment, so a countdown or a message moves on only
// when a test sets or advances it.
class RunnerIndicatorTest : public RunnerViewsTestEnv {
protected:
    // place() deletes whatever view was shown before, so a button or tooltip pointer kept from an
    // earlier call dangles after the next one. The controller is shared and lives on.
    RunnerIndicator* indicator(const std::shared_ptr<TaskRunnerController>& controller)
    {
        auto* shown = place(new RunnerIndicator(controller, loader()));
        return shown;
    }
    // Answers at once with the virtual humans of the test, counting the loads.
    TaskVirtualHumanLoader loader()
    {
        // The callback runs before the subscription is returned, so a button knows its virtual
        // humans as soon as it has asked. The lambda reads humans_ at the time of the call, not
        // when the loader is made.
        return [this](std::function<void(const QList<TaskVirtualHuman>&)> loaded) {
            ++loads_;
            loaded(humans_);
            return Subscription();
        };
    }
    // The event is sent straight to the widget and handled before this returns, so the real mouse
    // pointer plays no part and the tooltip can be checked on the next line.
    static void hover(QWidget* widget)
    {
        QEnterEvent enter(QPointF(4, 4), QPointF(4, 4), QPointF(4, 4));
        QCoreApplication::sendEvent(widget, &enter);
    }
    static void leave(QWidget* widget)
    {
        QEvent event(QEvent::Leave);
        QCoreApplication::sendEvent(widget, &event);
    }
    // Tasks p0, p1 and so on come one minute apart from 12:00, later than the environment's 09:30,
    // so none is due at the start. Index 61 would give 13:01; the times stay within the day up to
    // 720 tasks.
    void putPending(int count)
    {
        for (int i = 0; i < count; ++i)
            serverTasks_->put(todayTask("p" + std::to_string(i), QStringLiteral("%1:%2")
                                                                   .arg(12 + i / 60, 2, 10, QLatin1Char('0'))
                                                                   .arg(i % 60, 2, 10, QLatin1Char('0'))
                                                                   .toStdString()));
    }

    // Fill this before making the button, since the loader hands over what it holds when it is
    // called.
    QList<TaskVirtualHuman> humans_;
    // Goes up once per load, which lets a test prove that a lookup was not repeated.
    int loads_ = 0;
};

// A negative remainingMs means the task's time has already passed.
struct IndicatorCompactCase {
    qint64 remainingMs;
    QString text;
};

TEST_F(RunnerIndicatorTest, TheButtonShowsTheShortCountdown)
{
    serverTasks_->put(todayTask("t1", "11:40"));
    auto controller = startController();
    const QDateTime next = today(QStringLiteral("11:40:00"));
    // The format changes with the size: whole days as "3d", from an hour on hours and minutes,
    // below that minutes and seconds padded to two digits. Exactly zero still reads "00:00"; only
    // a negative rest turns into "即将".
    const IndicatorCompactCase cases[] = {
        {2 * kIndicatorHour + 5 * kIndicatorMinute, QStringLiteral("2:05")},
        {4 * kIndicatorMinute + 9 * kIndicatorSecond, QStringLiteral("04:09")},
        {3 * kIndicatorDay, QStringLiteral("3d")},
        {59 * kIndicatorSecond, QStringLiteral("00:59")},
        {0, QStringLiteral("00:00")},
        {-kIndicatorSecond, QStringLiteral("即将")},
    };
    // The same text is expected twice, from the plain function and from a fresh button, so a fault
    // in the formatting can be told from one in how the button reads the clock.
    for (const IndicatorCompactCase& c : cases) {
        EXPECT_EQ(runnerCountdownOf(c.remainingMs).compactText, c.text);
        // Puts now exactly remainingMs before the task: 4 min 9 s gives 11:35:51, and minus one
        // second gives 11:40:01.
        clock_->setNow(next.addMSecs(-c.remainingMs));
        RunnerIndicator* button = indicator(controller);
        EXPECT_EQ(button->compactText(), c.text) << c.remainingMs;
        // The countdown keeps running at zero and after it, because the controller still has a
        // next task time.
        EXPECT_TRUE(button->isCountdownRunning());
    }
    const RunnerCountdown passed = runnerCountdownOf(-kIndicatorSecond);
    // A passed time leaves days, hours, minutes and seconds at 0 rather than negative; only the
    // text tells it from an exact zero.
    EXPECT_EQ(passed, (RunnerCountdown{0, 0, 0, 0, QStringLiteral("即将")}));
}

TEST_F(RunnerIndicatorTest, TheCountdownTicksAndStopsWithoutANextTask)
{
    serverTasks_->put(todayTask("t1", "11:40"));
    auto controller = startController();
    // From 11:35:51 to 11:40:00 are 4 minutes and 9 seconds.
    clock_->setNow(today(QStringLiteral("11:35:51")));
    RunnerIndicator* button = indicator(controller);
    EXPECT_EQ(button->compactText(), QStringLiteral("04:09"));
    clock_->advance(kIndicatorSecond);
    EXPECT_EQ(button->compactText(), QStringLiteral("04:08"));

    // Cancelling the only task leaves the runner without a next task time once the list is loaded
    // again.
    serverTasks_->setStatus("t1", "cancelled");
    reload(controller);
    ASSERT_FALSE(controller->runnerState().nextTaskTime);
    // One more second lets a pending tick run, after which the text must be empty and the
    // countdown stopped, not frozen at its last value.
    clock_->advance(kIndicatorSecond);
    EXPECT_EQ(button->compactText(), QString());
    EXPECT_FALSE(button->isCountdownRunning());
}

TEST_F(RunnerIndicatorTest, TheBadgeCountsWaitingTasksUpToNinePlus)
{
    // Twelve is more than the badge shows as a number, so it caps at "9+".
    putPending(12);
    auto controller = startController();
    ASSERT_EQ(controller->scheduledTaskCount(), 12);
    RunnerIndicator* button = indicator(controller);
    EXPECT_EQ(button->badgeText(), QStringLiteral("9+"));

    // Completes p3 to p11, nine of the twelve, which leaves three waiting.
    for (int i = 3; i < 12; ++i)
        serverTasks_->setStatus("p" + std::to_string(i), "completed");
    reload(controller);
    EXPECT_EQ(button->badgeText(), QStringLiteral("3"));

    for (int i = 0; i < 3; ++i)
        serverTasks_->setStatus("p" + std::to_string(i), "completed");
    reload(controller);
    EXPECT_EQ(button->badgeText(), QString());
    // The badge is found by its object name. It must still exist with no task waiting and merely
    // be hidden, so the null check comes before the visibility check.
    auto* badge = button->findChild<QWidget*>(QStringLiteral("runnerPendingBadge"));
    ASSERT_NE(badge, nullptr);
    EXPECT_FALSE(badge->isVisible());
}

TEST_F(RunnerIndicatorTest, ARunFillsTheButtonWithTheStepColour)
{
    // Due a minute after the start, so nothing runs before the clock gets there.
    serverTasks_->put(todayTask("t1", "09:31"));
    auto controller = startController();
    RunnerIndicator* button = indicator(controller);
    EXPECT_FALSE(button->showsExecuting());
    // Taken before the run starts, as the size hint shrinks once a task executes.
    const int idleHeight = button->sizeHint().height();
    clock_->setNow(today(QStringLiteral("09:31:00")));
    // Setting the clock to 09:31 makes the task due; this call then fires what is due and waits
    // until the controller reports the run.
    runDueTask(controller);
    // The test sets the step by hand, so the button can be checked at a known step.
    controller->setExecutionStep(TaskExecutionStep::executing, 30);
    EXPECT_TRUE(button->showsExecuting());
    EXPECT_EQ(button->stepLabel(), QStringLiteral("生成中"));
    // The target colour is checked with no time passed, while the height is read only after the
    // clock has moved on 250 ms.
    EXPECT_EQ(button->targetFill(), QColor(0x61, 0x57, 0xCB));
    clock_->advance(250);
    EXPECT_LT(button->sizeHint().height(), idleHeight) << "lower while a task runs";
    EXPECT_EQ(button->badgeText(), QString());

    controller->setExecutionStep(TaskExecutionStep::creating, 80);
    EXPECT_EQ(button->stepLabel(), QStringLiteral("创建中"));
    EXPECT_EQ(button->targetFill(), QColor(0xFF, 0x98, 0x00));
}

TEST_F(RunnerIndicatorTest, EveryStepHasItsIconLabelAndColour)
{
    const QColor accent(0x0F, 0xDA, 0xF6); // the light theme's primary
    struct IndicatorStepCase {
        TaskExecutionStep step;
        QString icon;
        QString label;
        QColor color;
    };
    // Colour alone does not tell the steps apart: none and starting share the accent, timeout and
    // creating the same orange. The label differs for each, and none and timeout share the
    // calendar icon.
    const IndicatorStepCase cases[] = {
        {TaskExecutionStep::none, "calendar", "执行中", accent},
        {TaskExecutionStep::starting, "search", "分析中", accent},
        {TaskExecutionStep::executing, "ai_icon", "生成中", QColor(0x61, 0x57, 0xCB)},
        {TaskExecutionStep::completed, "check", "已完成", QColor(0x4C, 0xAF, 0x50)},
        {TaskExecutionStep::failed, "danger-circle", "执行失败", QColor(0xE5, 0x39, 0x35)},
        {TaskExecutionStep::timeout, "calendar", "已超时", QColor(0xFF, 0x98, 0x00)},
        {TaskExecutionStep::creating, "add", "创建中", QColor(0xFF, 0x98, 0x00)},
    };
    for (const IndicatorStepCase& c : cases) {
        // The style function gives icon and label, runnerStepColor the colour, both for the light
        // theme. The completed step, for example, must give "assets/icons/24x/check.svg".
        const RunnerStepStyle style = runnerStepStyleOf(c.step, AppTheme::defaultLight());
        EXPECT_EQ(style.iconAsset, "assets/icons/24x/" + c.icon + ".svg");
        EXPECT_EQ(style.label, c.label);
        EXPECT_EQ(runnerStepColor(c.step, AppTheme::defaultLight()), c.color);
        // Every icon is a file the app ships.
        SvgIcon icon(style.iconAsset, QSize(16, 16));
        EXPECT_TRUE(icon.isLoaded()) << style.iconAsset.toStdString();
    }
}

TEST_F(RunnerIndicatorTest, AClickOpensAndClosesThePanel)
{
    auto controller = startController();
    QList<bool> told;
    // Collects each change the controller reports, so the comparison below also catches a notice
    // sent twice or in the wrong order.
    controller->setOnPanelVisibilityChanged([&](bool visible) { told << visible; });
    RunnerIndicator* button = indicator(controller);
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_TRUE(controller->panelVisible());
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_FALSE(controller->panelVisible());
    EXPECT_EQ(told, (QList<bool>{true, false}));
    // A press that leaves before it comes up is no click.
    QTest::mousePress(button, Qt::LeftButton);
    // The point (-20, -20) lies outside the button, so the release must not open the panel that
    // the second click closed.
    QTest::mouseRelease(button, Qt::LeftButton, {}, QPoint(-20, -20));
    EXPECT_FALSE(controller->panelVisible());
}

TEST_F(RunnerIndicatorTest, IdleWithNothingToTellHoveringOpensNoTooltip)
{
    auto controller = startController();
    // Both guards matter: a waiting task or a next task time would each give the tooltip something
    // to say.
    ASSERT_EQ(controller->scheduledTaskCount(), 0);
    ASSERT_FALSE(controller->runnerState().nextTaskTime);
    RunnerIndicator* button = indicator(controller);
    hover(button);
    EXPECT_EQ(button->tooltip(), nullptr);
}

TEST_F(RunnerIndicatorTest, TheTooltipShowsTheCountdownInChips)
{
    serverTasks_->put(todayTask("t1", "11:40"));
    auto controller = startController();
    // One hour and 30 seconds are left until 11:40. The zero minutes still get their chip, but
    // there is no chip for days.
    clock_->setNow(today(QStringLiteral("10:39:30")));
    RunnerIndicator* button = indicator(controller);
    hover(button);
    RunnerIndicatorTooltip* tip = button->tooltip();
    ASSERT_NE(tip, nullptr);
    EXPECT_EQ(tip->text(), QStringLiteral("有 1 个待执行AI任务"));
    EXPECT_EQ(tip->chipTexts(), (QStringList{"1 小时", "0 分", "30 秒"}));
    EXPECT_LE(tip->width(), RunnerIndicatorTooltip::kMaxWidth);
    // Left edge 100 px left of the button's centre, 6 px below it.
    const QRect anchor(button->mapTo(button->window(), QPoint(0, 0)), button->size());
    // Tooltip and button are both mapped to the window, so their positions can be compared
    // whatever their parents are.
    const QPoint at = tip->mapTo(button->window(), QPoint(0, 0));
    // QRect::bottom() is the last row inside the rectangle, so 1 is added to reach the real lower
    // edge before the 6 px gap.
    EXPECT_EQ(at.y(), anchor.bottom() + 1 + 6);
    // Near the window's left edge the tooltip is held at 0 instead of sliding out of view.
    EXPECT_EQ(at.x(), std::max(0, anchor.center().x() - 100));
    clock_->advance(kIndicatorSecond);
    EXPECT_EQ(tip->chipTexts(), (QStringList{"1 小时", "0 分", "29 秒"})) << "the open tooltip follows";
    leave(button);
    EXPECT_EQ(button->tooltip(), nullptr);

    // Once the time has passed: "即将" and no chips.
    clock_->setNow(today(QStringLiteral("11:40:02")));
    // The old button is deleted here, so the pointer has to be taken anew. Now is two seconds past
    // the task's time.
    button = indicator(controller);
    EXPECT_EQ(button->compactText(), QStringLiteral("即将"));
    hover(button);
    ASSERT_NE(button->tooltip(), nullptr);
    EXPECT_TRUE(button->tooltip()->chipTexts().isEmpty());

    // With days above zero a day chip comes first, and the zero hours and minutes stay. Only the
    // seconds are padded to two digits, so 5 becomes "05".
    EXPECT_EQ(runnerTooltipChips({2, 0, 0, 5, "2d"}), (QList<TaskCountdownBox>{{"2", "天"}, {"0", "小时"}, {"0", "分"},
                                                                             {"05", "秒"}}));
}

TEST_F(RunnerIndicatorTest, TheTooltipNamesTheNextTasksVirtualHuman)
{
    // The task below belongs to the second entry, so a button that just took the first name would
    // fail.
    humans_ = {{"vh0", "小林", "", ""}, {"vh1", "小墨", "科技博主", ""}};
    Json first = todayTask("t1", "11:40");
    first["virtualHumanId"] = "vh1";
    serverTasks_->put(first);
    serverTasks_->put(todayTask("t2", "12:00"));
    serverTasks_->put(todayTask("t3", "12:30"));
    auto controller = startController();
    RunnerIndicator* button = indicator(controller);
    EXPECT_EQ(button->nextVirtualHumanName(), QStringLiteral("小墨"));
    // Hovering adds the waiting count above the name; all three tasks count, the next one
    // included.
    hover(button);
    ASSERT_NE(button->tooltip(), nullptr);
    EXPECT_EQ(button->tooltip()->text(), QStringLiteral("有 3 个待执行AI任务\n下一个任务由 小墨 执行"));
    // The same virtual human is not looked up again at every notification.
    controller->showRunnerMessage(QStringLiteral("任务列表已刷新"));
    EXPECT_EQ(loads_, 1);

    // A next task without a virtual human drops the line.
    serverTasks_->setStatus("t1", "completed");
    reload(controller);
    EXPECT_FALSE(button->nextVirtualHumanName());
    // The runner's message covers the title for a while; after 3 seconds the ordinary title is
    // back, now for two tasks and on one line.
    clock_->advance(3000);
    EXPECT_EQ(button->tooltip()->text(), QStringLiteral("有 2 个待执行AI任务"));
}

TEST_F(RunnerIndicatorTest, WhileExecutingTheTooltipNamesTheStepAndTitle)
{
    // 09:00 lies before the environment's 09:30, so the task is already due when the controller
    // starts.
    serverTasks_->put(todayTask("t1", "09:00"));
    auto controller = startController();
    RunnerIndicator* button = indicator(controller);
    runDueTask(controller);
    controller->setExecutionStep(TaskExecutionStep::executing, 30);
    clock_->advance(3000); // the start's message has gone
    hover(button);
    ASSERT_NE(button->tooltip(), nullptr);
    // The step's wording is followed by the task's title, in the colour the button itself takes at
    // this step, and the chips give way.
    EXPECT_EQ(button->tooltip()->text(), QStringLiteral("生成内容中: 标题t1"));
    EXPECT_EQ(button->tooltip()->background(), QColor(0x61, 0x57, 0xCB));
    EXPECT_TRUE(button->tooltip()->chipTexts().isEmpty());
}

TEST_F(RunnerIndicatorTest, AFailureMessageTurnsTheTooltipRed)
{
    serverTasks_->put(todayTask("t1", "11:40"));
    auto controller = startController();
    RunnerIndicator* button = indicator(controller);
    hover(button);
    ASSERT_NE(button->tooltip(), nullptr);
    // Kept before any message is shown, to compare with after the second one.
    const QColor idleGrey = button->tooltip()->background();
    // A message replaces both title and chips. The two calls in this test pass only a text, yet
    // the first turns the background red and the second does not.
    controller->showRunnerMessage(QStringLiteral("删除任务失败"));
    EXPECT_EQ(button->tooltip()->text(), QStringLiteral("删除任务失败"));
    EXPECT_EQ(button->tooltip()->background(), QColor(0xF4, 0x43, 0x36));
    EXPECT_TRUE(button->tooltip()->chipTexts().isEmpty());
    controller->showRunnerMessage(QStringLiteral("任务列表已刷新"));
    EXPECT_EQ(button->tooltip()->background(), idleGrey) << "a message without failure keeps the idle grey";
    clock_->advance(3000);
    EXPECT_EQ(button->tooltip()->text(), QStringLiteral("有 1 个待执行AI任务"));
}

TEST_F(RunnerIndicatorTest, TheTooltipTitleFollowsTheRunnersSituation)
{
    ScheduledTask current;
    current.title = QStringLiteral("T");
    // The title depends only on whether a next time is set, not on its value, so the real current
    // time will do here.
    const auto idle = [](bool loading, bool next) {
        TaskRunnerState state;
        state.isLoading = loading;
        if (next)
            state.nextTaskTime = QDateTime::currentDateTime();
        return state;
    };
    // An empty step also leaves currentTask unset, which gives a run whose task is not known.
    const auto running = [&](std::optional<TaskExecutionStep> step) {
        TaskRunnerState state;
        state.isExecuting = true;
        if (step) {
            state.currentTask = current;
            state.step = *step;
        }
        return state;
    };
    EXPECT_EQ(runnerTooltipTitle(idle(true, false), 0, {}), QStringLiteral("正在同步任务数据..."));
    EXPECT_EQ(runnerTooltipTitle(idle(false, false), 0, {}), QStringLiteral("任务管理"));
    EXPECT_EQ(runnerTooltipTitle(idle(false, true), 0, {}), QStringLiteral("下一个任务将在以下时间后执行:"));
    // A waiting count wins over the loading notice, so a refresh in the background does not hide
    // it.
    EXPECT_EQ(runnerTooltipTitle(idle(true, true), 2, {}), QStringLiteral("有 2 个待执行AI任务"));
    EXPECT_EQ(runnerTooltipTitle(idle(false, true), 1, QStringLiteral("小墨")),
              QStringLiteral("有 1 个待执行AI任务\n下一个任务由 小墨 执行"));
    EXPECT_EQ(runnerTooltipTitle(running(std::nullopt), 0, {}), QStringLiteral("正在执行AI任务"));
    const std::pair<TaskExecutionStep, QString> steps[] = {
        {TaskExecutionStep::none, "任务执行中: T"},   {TaskExecutionStep::starting, "开始执行: T"},
        {TaskExecutionStep::executing, "生成内容中: T"}, {TaskExecutionStep::completed, "任务已完成: T"},
        {TaskExecutionStep::failed, "执行失败: T"},    {TaskExecutionStep::timeout, "任务超时: T"},
        {TaskExecutionStep::creating, "创建内容中: T"},
    };
    // A count of 3 and a name are passed as well, to show that neither gets into the title while a
    // task runs.
    for (const auto& [step, title] : steps)
        EXPECT_EQ(runnerTooltipTitle(running(step), 3, QStringLiteral("小墨")), title);
}

} // namespace
