// The runner panel over a page, with the real runner and controller over the
// loopback server on the fake clock: the hidden panel and the banner, the
// header and the empty day, the detail area's choice, the create step, the
// refresh on a new day and the loads of the display lists, the task list and
// its cards, and the cards' menus and quick run.
#include "scheduled_tasks/views/task_runner_panel.h"

#include "scheduled_tasks/views/runner_task_list.h"
#include "scheduled_tasks/views/runner_views_test_env.h"

#include "kit/overlay/anchored_panel_entry.h"
#include "kit/theme/app_theme.h"
#include "scheduled_tasks/views/next_task_views.h"
#include "scheduled_tasks/views/task_detail_preview.h"

#include <QTest>

#include <cstdlib>
#include <utility>
#include <vector>

using namespace mofan;
using namespace mofan::test;

namespace {

// Each test builds the root with makeRoot and then drives the controller, reading the result from
// the panel. The sources answer from the lists below and count their calls, so reloads can be
// checked without a server.
class TaskRunnerPanelTest : public RunnerViewsTestEnv {
protected:
    // The root over a page that fills the same place, as the main frame stacks them.
    TaskRunnerRoot* makeRoot(const std::shared_ptr<TaskRunnerController>& controller)
    {
        auto* stack = place(new QWidget);
        // Created before the root, so the root lies above it among the stack's children. The
        // pointer tests depend on this order.
        page_ = new QWidget(stack);
        page_->setObjectName(QStringLiteral("pageBeneath"));
        TaskRunnerPanelSources sources;
        // Answers inside the call, so the panel has its lists as soon as it has been opened.
        // Nothing stays pending, hence the empty subscription.
        sources.virtualHumans = [this](auto loaded) {
            ++humanLoads_;
            loaded(humans_);
            return Subscription();
        };
        sources.accounts = [this](auto loaded) {
            ++accountLoads_;
            loaded(accounts_);
            return Subscription();
        };
        // Records the route and does not open it, so tests can check both when it was asked for
        // and what it carried.
        sources.navigate = [this](const QString& path, const QVariantMap& extra) { routes_.emplace_back(path, extra); };
        root_ = new TaskRunnerRoot(controller, std::move(sources), stack);
        stack->resize(frame_->size());
        // Page and root get the same rectangle by hand, so a point in the stack lies over both and
        // a hit test tells which one takes it.
        page_->setGeometry(QRect(QPoint(), frame_->size()));
        page_->show();
        root_->setGeometry(QRect(QPoint(), frame_->size()));
        root_->show();
        QCoreApplication::sendPostedEvents();
        return root_;
    }
    TaskRunnerPanel* panel() const { return root_->panel(); }
    // Looks the card up on each call, because a refresh of the list can replace the cards. A
    // pointer kept across a refresh might dangle.
    RunnerTaskCard* card(const QString& id) const { return panel()->taskList()->cardOf(id); }
    void tapCard(const QString& id)
    {
        // A card built by the last notification shows once its posted show has run.
        ASSERT_TRUE(pumpUntil([&] { return card(id) && card(id)->isVisible(); }));
        RunnerTaskCard* shown = card(id);
        // Clicks 3 px from the left edge at half height, not at the centre, which QTest would pick
        // by default.
        QTest::mouseClick(shown, Qt::LeftButton, {}, QPoint(3, shown->height() / 2));
        QCoreApplication::sendPostedEvents();
    }

    QWidget* page_ = nullptr;
    TaskRunnerRoot* root_ = nullptr;
    int humanLoads_ = 0;
    int accountLoads_ = 0;
    QList<TaskVirtualHuman> humans_{{"vh1", "小墨", "科技博主", ""}};
    // The third account is on a platform the panel does not offer: three are loaded and two must
    // remain.
    QList<TaskPublishAccount> accounts_{{"a1", "toutiao", "头条号", false},
                                        {"a2", "xiaohongshu", "小红书号", false},
                                        {"a3", "weibo", "微博号", false}};
    std::vector<std::pair<QString, QVariantMap>> routes_;
};

TEST_F(TaskRunnerPanelTest, AHiddenPanelLetsThePageHaveThePointerButTheBannerStillShows)
{
    auto controller = startController();
    makeRoot(controller);
    clock_->advance(TaskRunnerRoot::kEntranceMs);
    ASSERT_FALSE(controller->panelVisible());
    // A hidden panel shrinks to nothing, so it has no area that could catch the pointer.
    EXPECT_EQ(panel()->size(), QSize(0, 0));
    QWidget* stack = root_->parentWidget();
    const QPoint middle = stack->rect().center();
    // The root covers the whole stack and lies above the page, so a hit on the page proves that
    // the root lets this point through.
    EXPECT_EQ(stack->childAt(middle), page_) << "the pointer reaches the page beneath";

    struct BannerCase {
        const char* text;
        bool red;
    };
    // The colour follows the wording of the message. An error while executing is red, but the
    // error while cancelling is green, so a rule that looked only for the word for an error would
    // fail here.
    for (const BannerCase& c : {BannerCase{"删除任务失败", true}, BannerCase{"正在执行的任务不能删除", false},
                                BannerCase{"执行任务时出错: 网络错误", true}, BannerCase{"取消任务时出错: 超时", false}, BannerCase{"已删除任务: 标题", false}}) {
        SCOPED_TRACE(c.text);
        controller->showRunnerMessage(QString::fromUtf8(c.text));
        RunnerMessageBanner* banner = root_->banner();
        ASSERT_TRUE(banner->isVisible());
        EXPECT_EQ(banner->text(), QString::fromUtf8(c.text));
        EXPECT_EQ(banner->y(), TaskRunnerRoot::kBannerTop);
        // Allows one pixel, since QRect::center() rounds to whole pixels and a banner of even
        // width has no exact middle.
        EXPECT_LE(std::abs(banner->geometry().center().x() - root_->width() / 2), 1);
        EXPECT_EQ(banner->isFailure(), c.red);
        EXPECT_EQ(banner->fill(), c.red ? QColor(0xF4, 0x43, 0x36) : QColor(0x4C, 0xAF, 0x50));
        EXPECT_TRUE(stack->childAt(banner->geometry().center()));
        // The banner takes the pointer only where it lies; the middle of the window still belongs
        // to the page.
        EXPECT_NE(stack->childAt(banner->geometry().center()), page_);
        EXPECT_EQ(stack->childAt(middle), page_);
    }
    // The clock did not move while the banners replaced one another, so these 3000 ms count from
    // the last message.
    clock_->advance(3000);
    EXPECT_FALSE(root_->banner()->isVisible());

    controller->showPanel();
    // The panel takes 80% of the root's width and 70% of its height, with fractions cut off by the
    // conversion to int.
    EXPECT_EQ(panel()->width(), int(root_->width() * 0.8));
    EXPECT_EQ(panel()->height(), int(root_->height() * 0.7));
    EXPECT_EQ(panel()->geometry().center(), root_->rect().center());
    EXPECT_NE(stack->childAt(middle), page_);
    controller->hidePanel();
    EXPECT_EQ(panel()->size(), QSize(0, 0));
    EXPECT_EQ(stack->childAt(middle), page_);
}

TEST_F(TaskRunnerPanelTest, TheHeaderCountsAndAnEmptyDayShowsTheEmptyState)
{
    auto controller = startController();
    makeRoot(controller);
    controller->showPanel();
    EXPECT_EQ(panel()->titleText(), "今日任务");
    EXPECT_TRUE(panel()->isEmptyState());
    EXPECT_FALSE(panel()->taskList()->isVisible());
    // With nothing waiting, the pending text is empty and does not say zero, whereas the total is
    // written even at zero.
    EXPECT_EQ(panel()->pendingText(), "");
    EXPECT_EQ(panel()->countText(), "共0个任务");
    // Collects only visible texts, from labels and filled buttons alike, because the parts of the
    // filled state may exist while hidden.
    QStringList texts;
    for (const GeneralText* text : panel()->findChildren<GeneralText*>())
        if (text->isVisible())
            texts << text->text();
    for (const TaskFilledButton* button : panel()->findChildren<TaskFilledButton*>())
        if (button->isVisible())
            texts << button->text();
    for (const char* wanted : {"今日暂无计划任务", "刷新任务列表", "创建新任务", "您可以前往任务创建页面添加新的计划任务",
                               "任务将按照计划时间自动执行，您也可以手动触发执行"})
        EXPECT_TRUE(texts.contains(QString::fromUtf8(wanted))) << wanted;

    serverTasks_->put(todayTask("t1", "09:00"));
    serverTasks_->put(todayTask("t2", "11:00"));
    serverTasks_->put(todayTask("t3", "12:00", "completed"));
    reload(controller);
    EXPECT_FALSE(panel()->isEmptyState());
    EXPECT_TRUE(panel()->taskList()->isVisible());
    EXPECT_EQ(panel()->countText(), "共3个任务");
    // The completed task counts towards the total of three but not towards the two still waiting.
    EXPECT_EQ(panel()->pendingText(), "2个待执行");
    EXPECT_FALSE(panel()->showsExecutingChip());
    runDueTask(controller);
    EXPECT_TRUE(panel()->showsExecutingChip());

    // The list emptied under a run: still the empty state.
    for (const char* id : {"t1", "t2", "t3"})
        serverTasks_->remove(id);
    const std::size_t before = server_.requestCount(kTodayTasksPath);
    runTask(controller->refreshTaskList(true));
    // Both conditions are needed. The request count rises as soon as the server is asked, while
    // the list is replaced only once loading has ended.
    ASSERT_TRUE(pumpUntil([&] {
        return server_.requestCount(kTodayTasksPath) > before && !controller->runnerState().isLoading;
    }));
    ASSERT_TRUE(controller->runnerState().tasks.isEmpty());
    // The empty list decides this state, even with a run that was started from it.
    EXPECT_TRUE(panel()->isEmptyState());
    EXPECT_FALSE(panel()->taskList()->isVisible());
}

TEST_F(TaskRunnerPanelTest, TheDetailAreaFollowsTheTable)
{
    serverTasks_->put(todayTask("t1", "10:00"));
    serverTasks_->put(todayTask("t2", "11:00"));
    serverTasks_->put(todayTask("t4", "08:00", "completed"));
    auto controller = startController();
    makeRoot(controller);
    controller->showPanel();
    using Detail = TaskRunnerPanel::Detail;
    EXPECT_EQ(panel()->detail(), Detail::nextTask) << "nothing previewed, a next task";
    EXPECT_TRUE(qobject_cast<NextTaskView*>(panel()->detailView()));

    // Returns a copy of the current entry, or a default task if the id is absent. Being a copy, it
    // does not follow later changes to the list.
    const auto entry = [&](const char* id) {
        for (const ScheduledTask& task : controller->runnerState().tasks)
            if (task.id == id)
                return task;
        return ScheduledTask{};
    };
    // An empty shownId means that the detail task is not checked, as for the next-task view.
    struct DetailCase {
        const char* name;
        ScheduledTask previewed;
        Detail detail;
        const char* shownId;
        TaskStatus shownStatus;
    };
    // These two copies disagree with the list. For t4 the list says completed and the copy
    // scheduled; for t2 it is the other way round, with a failed copy. In both cases the ended
    // status is the one to be shown.
    ScheduledTask completedCopyScheduled = entry("t4").withStatus(TaskStatus::scheduled);
    ScheduledTask scheduledCopyFailed = entry("t2").withStatus(TaskStatus::failed);
    const std::vector<DetailCase> cases = {
        {"the next one", entry("t1"), Detail::nextTask, "", TaskStatus::scheduled},
        {"another scheduled one", entry("t2"), Detail::upcoming, "t2", TaskStatus::scheduled},
        {"a completed one", entry("t4"), Detail::preview, "t4", TaskStatus::completed},
        {"a stale copy of an ended one shows the entry", completedCopyScheduled, Detail::preview, "t4",
         TaskStatus::completed},
        {"an ended copy of a scheduled entry shows the copy", scheduledCopyFailed, Detail::preview, "t2",
         TaskStatus::failed},
    };
    for (const DetailCase& c : cases) {
        SCOPED_TRACE(c.name);
        controller->previewTask(c.previewed);
        EXPECT_EQ(panel()->detail(), c.detail);
        if (*c.shownId) {
            ASSERT_TRUE(panel()->detailTask());
            EXPECT_EQ(panel()->detailTask()->id, c.shownId);
            EXPECT_EQ(panel()->detailTask()->status, c.shownStatus);
        }
    }
    // The cases above check the reported kind; these check that the widget really built is of the
    // matching type.
    controller->previewTask(entry("t2"));
    EXPECT_TRUE(qobject_cast<UpcomingTaskCard*>(panel()->detailView()));
    controller->previewTask(entry("t4"));
    EXPECT_TRUE(qobject_cast<TaskDetailPreview*>(panel()->detailView()));

    // Gone from the list: still shown from the copy.
    serverTasks_->remove("t4");
    reload(controller);
    EXPECT_EQ(panel()->detail(), Detail::preview);
    EXPECT_EQ(panel()->detailTask()->id, "t4");

    controller->clearPreviewTask();
    // Moves the clock to the first task's planned time, so that it is due and the run can start.
    clock_->setNow(today(QStringLiteral("10:00:00")));
    runDueTask(controller);
    controller->previewTask(entry("t2"));
    EXPECT_EQ(panel()->detail(), Detail::execution) << "the run wins over a preview";
    ASSERT_TRUE(panel()->executionVeil());
    EXPECT_TRUE(panel()->executionVeil()->isVisible());
    QStringList texts;
    for (const GeneralText* text : panel()->executionVeil()->findChildren<GeneralText*>())
        texts << text->text();
    EXPECT_TRUE(texts.contains("任务正在执行中..."));
    EXPECT_TRUE(texts.contains("请耐心等待，任务执行完成后将自动更新"));
    // The veil takes the pointer over the whole execution area.
    QWidget* veiled = panel()->detailView();
    // Tries the centre and two opposite corners, 2 px inside the edge, to catch a veil that covers
    // only its own text.
    for (const QPoint at : {veiled->rect().center(), QPoint(2, 2), veiled->rect().bottomRight() - QPoint(2, 2)}) {
        QWidget* hit = veiled->childAt(at);
        // childAt returns the deepest widget, so a hit on a label inside the veil counts as a hit
        // on the veil.
        EXPECT_TRUE(hit == panel()->executionVeil() || panel()->executionVeil()->isAncestorOf(hit));
    }
}

TEST_F(TaskRunnerPanelTest, CreatingATaskHidesThePanelThenOpensThePlannedPage)
{
    auto controller = startController();
    makeRoot(controller);
    controller->showPanel();
    // The panel hides at once but the page opens only after a delay. One millisecond before its
    // end nothing may have been opened.
    panel()->createTask();
    EXPECT_FALSE(controller->panelVisible());
    clock_->advance(TaskRunnerPanel::kCreateDelayMs - 1);
    EXPECT_TRUE(routes_.empty());
    clock_->advance(1);
    ASSERT_EQ(routes_.size(), 1u);
    EXPECT_EQ(routes_[0].first, "/planned_creation");
    const QVariantMap& extra = routes_[0].second;
    EXPECT_EQ(extra.value("autoOpenTaskEditor"), QVariant(true));
    // Compared with the clock after the delay, so the date must be taken when the page opens, not
    // when the button was pressed.
    EXPECT_EQ(extra.value("date").toDateTime(), clock_->now());
    EXPECT_EQ(extra.value("timestamp").toLongLong(), clock_->nowMs());
    // Exactly these three values are passed; an extra key would fail here.
    EXPECT_EQ(extra.size(), 3);
}

TEST_F(TaskRunnerPanelTest, ANewDayRefreshesTheListAndEveryOpeningReloadsTheDisplayLists)
{
    auto controller = startController();
    makeRoot(controller);
    // Building the root loads nothing; the display lists are fetched when the panel opens.
    EXPECT_EQ(humanLoads_, 0);
    controller->showPanel();
    EXPECT_EQ(humanLoads_, 1);
    EXPECT_EQ(accountLoads_, 1);
    ASSERT_EQ(panel()->platformAccounts().size(), 2);
    for (const TaskPublishAccount& account : panel()->platformAccounts())
        EXPECT_NE(account.platform, "weibo");
    EXPECT_EQ(panel()->virtualHumans().size(), 1);
    controller->hidePanel();
    // Opening by the toggle must reload the lists just as showPanel does.
    controller->togglePanel();
    EXPECT_EQ(humanLoads_, 2);
    EXPECT_EQ(accountLoads_, 2);
    controller->hidePanel();

    // Past midnight while hidden: the periodic check refreshes within 180 s.
    const std::size_t before = server_.requestCount(kTodayTasksPath);
    // Setting the time alone sends nothing. The advance that follows lets the periodic check run
    // and notice that the date has changed.
    clock_->setNow(QDateTime::fromString(QStringLiteral("2025-03-02T00:00:10+08:00"), Qt::ISODate));
    clock_->advance(TaskRunnerPanel::kDateCheckMs);
    ASSERT_TRUE(pumpUntil([&] { return server_.requestCount(kTodayTasksPath) > before; }));
    EXPECT_EQ(panel()->lastCheckedDate().date(), QDate(2025, 3, 2));

    // The same day again: nothing more.
    ASSERT_TRUE(pumpUntil([&] { return !controller->runnerState().isLoading; }));
    const std::size_t sameDay = server_.requestCount(kTodayTasksPath);
    clock_->advance(TaskRunnerPanel::kDateCheckMs);
    QCoreApplication::processEvents();
    EXPECT_EQ(server_.requestCount(kTodayTasksPath), sameDay);

    // Opening on a new day refreshes at once.
    clock_->setNow(QDateTime::fromString(QStringLiteral("2025-03-03T08:00:00+08:00"), Qt::ISODate));
    // The clock is not advanced here, so the new request can only come from opening the panel, not
    // from the periodic check.
    controller->showPanel();
    ASSERT_TRUE(pumpUntil([&] { return server_.requestCount(kTodayTasksPath) > sameDay; }));
    EXPECT_EQ(panel()->lastCheckedDate().date(), QDate(2025, 3, 3));
}

TEST_F(TaskRunnerPanelTest, TheListGroupsByDayAndMarksOverdueRunningAndPreviewedCards)
{
    // Tasks are put on the server out of time order, late4 before late6, so the order of the cards
    // below shows real sorting: first by day, then by time within the day.
    serverTasks_->put(plannedTaskJson("y1", "2025-02-28T23:00:00.000+08:00", "昨天的任务"));
    serverTasks_->put(todayTask("late4", "09:26"));
    serverTasks_->put(todayTask("late6", "09:24"));
    serverTasks_->put(todayTask("paused", "09:00", "paused"));
    serverTasks_->put(todayTask("timeout", "09:01", "timeout"));
    serverTasks_->put(todayTask("later", "11:00"));
    auto controller = startController();
    makeRoot(controller);
    controller->showPanel();
    EXPECT_EQ(panel()->taskList()->dayHeaders(), (QStringList{"2025年02月28日", "2025年03月01日"}));
    QStringList order;
    for (RunnerTaskCard* shown : panel()->taskList()->cards())
        order << shown->task().id;
    EXPECT_EQ(order, (QStringList{"y1", "paused", "timeout", "late6", "late4", "later"}));

    const QColor overdue(0xF5, 0xA6, 0x23);
    struct OverdueCase {
        const char* id;
        bool overdue;
    };
    // The two late tasks are planned two minutes apart, on either side of the limit: 09:24 is
    // overdue and 09:26 is not. The paused and timed-out ones are earlier still but stay unmarked,
    // so time alone does not decide it.
    for (const OverdueCase& c : {OverdueCase{"late4", false}, OverdueCase{"late6", true}, OverdueCase{"paused", false},
                                 OverdueCase{"timeout", false}, OverdueCase{"later", false}}) {
        SCOPED_TRACE(c.id);
        RunnerTaskCard* shown = card(c.id);
        ASSERT_TRUE(shown);
        EXPECT_EQ(shown->isOverdue(), c.overdue);
        EXPECT_EQ(shown->showsOverdueNote(), c.overdue);
        EXPECT_EQ(shown->timeColor(), c.overdue ? overdue : QColor(0x9E, 0x9E, 0x9E));
        // A default QColor is invalid and means that the card has no accent.
        EXPECT_EQ(shown->accent(), c.overdue ? overdue : QColor());
    }
    EXPECT_EQ(card("late6")->timeText(), "09:24");
    EXPECT_EQ(card("paused")->statusText(), "已暂停");
    // A timed-out task uses the same orange for its status, although the card does not count as
    // overdue.
    EXPECT_EQ(card("timeout")->statusColor(), overdue);

    // Tapping the previewed card twice toggles the preview.
    tapCard("later");
    EXPECT_TRUE(controller->isPreviewed("later"));
    EXPECT_TRUE(card("later")->isPreviewed());
    tapCard("later");
    EXPECT_FALSE(controller->previewedTask());

    // The running card: "执行中" in its stored status's colour, and taps do nothing.
    runDueTask(controller);
    // The id is taken from the controller, as several tasks are past their time and the test does
    // not fix which one runs.
    const QString running = controller->runnerState().currentTask->id;
    RunnerTaskCard* runningCard = card(running);
    ASSERT_TRUE(runningCard);
    EXPECT_TRUE(runningCard->isRunning());
    EXPECT_EQ(runningCard->statusText(), "执行中");
    // The text says that the task is running, but the colour comes from the status stored in the
    // card's own task.
    EXPECT_EQ(runningCard->statusColor(), runnerStatusColor(runningCard->task().status, AppTheme::defaultLight()));
    EXPECT_FALSE(runningCard->quickRunButton());
    // Holds only whether a message is present, as 0 or 1. The check below thus shows that the tap
    // neither brought up a message nor cleared one.
    const qsizetype messagesBefore = controller->runnerMessage().has_value();
    tapCard(running);
    EXPECT_FALSE(controller->previewedTask());
    EXPECT_EQ(controller->runnerMessage().has_value(), bool(messagesBefore));
}

TEST_F(TaskRunnerPanelTest, TheMenuOffersWhatTheStatusAllowsAndQuickRunWaitsForTheRun)
{
    using A = RunnerTaskAction;
    // A waiting task can be run, cancelled or deleted, a paused one has nothing to cancel, and a
    // running one can only be cancelled. Those that have ended can only be deleted.
    const std::vector<std::pair<TaskStatus, QList<A>>> table = {
        {TaskStatus::scheduled, {A::runNow, A::cancel, A::remove}},
        {TaskStatus::paused, {A::runNow, A::remove}},
        {TaskStatus::inProgress, {A::cancel}},
        {TaskStatus::completed, {A::remove}},
        {TaskStatus::failed, {A::remove}},
        {TaskStatus::timeout, {A::remove}},
        {TaskStatus::cancelled, {A::remove}},
    };
    for (const auto& [status, actions] : table)
        EXPECT_EQ(runnerMenuActionsOf(status), actions) << int(status);

    serverTasks_->put(todayTask("t1", "09:00"));
    serverTasks_->put(todayTask("t2", "11:00"));
    serverTasks_->put(todayTask("t5", "12:00", "timeout"));
    auto controller = startController();
    makeRoot(controller);
    controller->showPanel();

    // The menu as shown: its items by their texts, delete in red.
    AnchoredPanelEntry* menu = card("t2")->openMenu();
    ASSERT_TRUE(menu);
    QStringList items;
    // The items are found by object name among all widgets in the menu, and other names are
    // skipped. The comparison below also fixes their order.
    for (const QWidget* item : menu->panel()->findChildren<QWidget*>())
        if (runnerMenuActionsOf(TaskStatus::scheduled).contains(A::runNow) && !item->objectName().isEmpty()
            && (item->objectName() == "立即执行" || item->objectName() == "取消任务" || item->objectName() == "删除任务"))
            items << item->objectName();
    EXPECT_EQ(items, (QStringList{"立即执行", "取消任务", "删除任务"}));
    menu->remove();
    EXPECT_FALSE(card("t5")->quickRunButton()) << "a timed-out task has no quick run";

    runDueTask(controller);
    ASSERT_EQ(controller->runnerState().currentTask->id, "t1");
    // Quick run does not interrupt: with t1 running it only shows a warning, and t1 remains both
    // the current task and in progress on the server.
    card("t2")->runQuickly();
    QCoreApplication::processEvents();
    EXPECT_TRUE(shownToasts(ToastType::warning).contains("当前有任务正在执行，请等待完成后再试"));
    EXPECT_EQ(controller->runnerState().currentTask->id, "t1");
    EXPECT_EQ(serverTasks_->statusOf("t1"), "inProgress");

    // "立即执行" from the menu stops the run and starts this one.
    card("t2")->chooseAction(A::runNow);
    // Between the two runs there may be no current task, so isExecuting() is asked first and
    // guards the access to the id.
    ASSERT_TRUE(pumpUntil([&] {
        return controller->isExecuting() && controller->runnerState().currentTask->id == "t2";
    }));
    EXPECT_EQ(serverTasks_->statusOf("t1"), "cancelled");
}

} // namespace
