// The task detail panel against the loopback server on the fake clock: polls
// of a running task at once and every 3 s without waiting for each other, the
// end of polling, failures, answers after the panel is gone, the take-over of
// the host's task, the sections' texts, and the time texts in a fixed zone.
#include "studio_tasks/views/task_preview_panel.h"

#include "studio_tasks/services/global_task_api.h"
#include "studio_tasks/state/global_task_cubit.h"
#include "studio_tasks/state/task_preview_poller.h"
#include "studio_tasks/views/task_time_texts.h"
#include "studio_tasks/views/task_view_fixtures.h"

#include "studio_tasks/task_test_env.h"

#include "kit/theme/app_theme.h"
#include "kit/theme/built_in_theme.h"
#include "kit/theme/themed_frame.h"
#include "shell/router/app_routes.h"
#include "shell/router/route_history.h"
#include "support/console_capture.h"
#include "support/kit_test_util.h"
#include "support/reply_gate.h"
#include "support/scoped_time_zone.h"

#include <QTest>
#include <QVBoxLayout>

#include <atomic>

using namespace mofan;
using namespace mofan::test;

namespace {

// The server counts requests by path, so polls of this task are told apart from loads of the list.
const std::string kTaskOnePath = kTasksPath + "/t1";

// The id is t1, the same as in running(), so an answer belongs to the shown task and to the list's
// entry. The progress goes into the only assignment. There are no outputs in it, which matters
// where a test shows some: taking this answer would remove them.
Json runningTaskJson(const std::string& status, double progress, const std::string& title = "写一篇春日随笔")
{
    return Json{{"id", "t1"},
                {"title", title},
                {"status", status},
                {"created_at", "2026-01-02T03:04:05Z"},
                {"updated_at", "2026-01-02T03:04:05Z"},
                {"assignments", Json::array({Json{{"id", "a1"}, {"task_id", "t1"}, {"studio_id", "s1"},
                                                  {"assigned_at", "2026-01-02T03:04:05Z"},
                                                  {"progress_percentage", progress}}})}};
}

// The host's task goes in through the params, and a poller fetches newer versions from the server,
// shows them in the panel and hands them to the list's cubit. The tests hold replies back with a
// gate, move the clock to make polls due, and then read the shown task, the texts and the console
// lines. Deleting the window stands for closing the panel.
class TaskPreviewPanelTest : public StudioTestEnv {
protected:
    TaskPreviewPanel* showPanel(const GlobalTask& task, std::function<void()> onOpenKnowledge = {})
    {
        window_ = std::make_unique<QWidget>();
        window_->resize(420, 900);
        auto* column = new QVBoxLayout(window_.get());
        column->setContentsMargins(0, 0, 0, 0);
        // Each panel gets a poller of its own, while the api and the cubit are shared by the
        // fixture, so a test can look at the cubit after the panel is gone.
        panel_ = new TaskPreviewPanel(params(task, std::move(onOpenKnowledge)),
                                      std::make_shared<TaskPreviewPoller>(api_, cubit_, Clock::instance()));
        column->addWidget(panel_);
        window_->show();
        QApplication::processEvents();
        return panel_;
    }
    // Also used to play the host that passes its task again: a test calls setParams with the
    // result of this.
    TaskPreviewPanelParams params(const GlobalTask& task, std::function<void()> onOpenKnowledge = {}) const
    {
        return {.task = task, .onClose = {}, .onOpenKnowledge = std::move(onOpenKnowledge)};
    }
    // The default of 40 is the progress most replies carry as well, so such an answer changes
    // nothing visible.
    static GlobalTask running(double progress = 40)
    {
        return makeTask({.id = "t1", .status = GlobalTaskStatus::inProgress, .progress = progress});
    }
    // Counts requests as they reach the server, answered or not.
    std::size_t polls() const { return server_.requestCount(kTaskOnePath); }

    std::shared_ptr<GlobalTaskApi> api_ = std::make_shared<GlobalTaskApi>();
    std::shared_ptr<GlobalTaskCubit> cubit_ = std::make_shared<GlobalTaskCubit>(api_);
    // Destroyed before the cubit and the api declared above it, and the panel with it.
    std::unique_ptr<QWidget> window_;
    TaskPreviewPanel* panel_ = nullptr;
};

TEST_F(TaskPreviewPanelTest, ARunningTaskIsPolledAtOnceThenEvery3sWithoutWaitingForEarlierPolls)
{
    // No poll is answered until the gate opens. This shows that the timer does not wait for the
    // earlier ones.
    auto gate = std::make_shared<ReplyGate>();
    server_.handle("GET", kTaskOnePath, [gate](const RecordedRequest&) {
        gate->wait();
        return Reply::json(ok(runningTaskJson("in_progress", 40)));
    });
    ConsoleCapture console;
    showPanel(running());
    ASSERT_TRUE(server_.waitForRequestsTo(kTaskOnePath, 1)) << "at once";
    EXPECT_TRUE(console.texts().contains("TaskPreviewPanel: 启动任务轮询 - TaskId: t1"));
    EXPECT_TRUE(panel_->isPulsing());
    // Stops 1 ms short of the 3 s. The wait below is meant to run out: it gives a poll that came
    // too early 200 ms to reach the server.
    clock_->advance(2999);
    EXPECT_FALSE(server_.waitForRequestsTo(kTaskOnePath, 2, 200));
    clock_->advance(1);
    ASSERT_TRUE(server_.waitForRequestsTo(kTaskOnePath, 2)) << "the first still unanswered";
    clock_->advance(3000);
    ASSERT_TRUE(server_.waitForRequestsTo(kTaskOnePath, 3));
    gate->open();
    // Answers let go together come in any order: each newer than those taken lands, the others are dropped.
    const QString taken = QStringLiteral("TaskPreviewPanel: 轮询成功 - Status: 进行中, Progress: 40.0%");
    const QString dropped = QStringLiteral("TaskPreviewPanel: 轮询结果已过时，不采用 - TaskId: t1");
    // Three polls must give three lines of either kind. If the answers come as 2, 1, 3, the first
    // is dropped and two are taken; if they come as 3, 1, 2, only the third is taken.
    ASSERT_TRUE(pumpUntil([&] { return console.texts().count(taken) + console.texts().count(dropped) == 3; }));
    // Whatever comes first is newer than nothing, so at least one answer is taken.
    EXPECT_GE(console.texts().count(taken), 1);
    EXPECT_TRUE(panel_->isPolling());
}

TEST_F(TaskPreviewPanelTest, ACompletedAnswerEndsPollingAndThePulseAndReachesTheList)
{
    // The list must hold t1 before the panel opens, or the answer would have no entry to replace.
    server_.replyJson("GET", kTasksPath, ok(Json{{"tasks", Json::array({runningTaskJson("in_progress", 40)})}}));
    runTask(cubit_->loadTasks(true));
    server_.replyJson("GET", kTaskOnePath, ok(runningTaskJson("completed", 100)));
    showPanel(running());
    ASSERT_TRUE(pumpUntil([&] { return !panel_->isPolling(); }));
    EXPECT_FALSE(panel_->isPulsing());
    EXPECT_EQ(panel_->shownTask()->status, GlobalTaskStatus::completed);
    // The list was loaded with the task running, so this status can only have come from the
    // panel's poll.
    EXPECT_EQ(cubit_->state().items.front().status, GlobalTaskStatus::completed) << "handed to replaceTask";
    // The moving parts have to be gone from the content, not just stopped.
    EXPECT_FALSE(panel_->content()->findChild<QWidget*>("previewSpinner"));
    EXPECT_FALSE(panel_->content()->findChild<QWidget*>("previewPulsingIcon"));
    // Three poll periods pass, and the count stays at the single poll that brought the answer.
    clock_->advance(9000);
    QApplication::processEvents();
    EXPECT_EQ(polls(), 1u);
}

TEST_F(TaskPreviewPanelTest, AFailedPollIsLoggedAndTheTimerGoesOn)
{
    server_.replyJson("GET", kTaskOnePath, refused("任务不存在"));
    ConsoleCapture console;
    showPanel(running(40));
    // The text nests two exceptions: the api's message wraps the one that carries the server's
    // refusal. A change to either wording breaks this line.
    const QString failure = QStringLiteral("TaskPreviewPanel: 轮询失败 - Error: Exception: 获取全局任务详情失败: Exception: 任务不存在");
    ASSERT_TRUE(pumpUntil([&] { return console.texts().contains(failure); })) << console.texts().join("\n").toStdString();
    EXPECT_TRUE(panel_->isPolling());
    // The task from before the failure stays on show.
    EXPECT_DOUBLE_EQ(panel_->shownTask()->progressPercentage(), 40);
    // One period later the next poll is due, as if the last one had succeeded.
    clock_->advance(3000);
    EXPECT_TRUE(server_.waitForRequestsTo(kTaskOnePath, 2));
}

TEST_F(TaskPreviewPanelTest, AnAnswerAfterThePanelIsGoneChangesNothing)
{
    server_.replyJson("GET", kTasksPath, ok(Json{{"tasks", Json::array({runningTaskJson("in_progress", 40)})}}));
    runTask(cubit_->loadTasks(true));
    auto gate = std::make_shared<ReplyGate>();
    server_.handle("GET", kTaskOnePath, [gate](const RecordedRequest&) {
        gate->wait();
        return Reply::json(ok(runningTaskJson("completed", 100)));
    });
    showPanel(running());
    // The poll has to be on the server before the window goes; otherwise there would be no late
    // answer to speak of.
    ASSERT_TRUE(server_.waitForRequestsTo(kTaskOnePath, 1));
    // Deletes the panel while its poll is still waiting at the gate.
    window_.reset();
    gate->open();
    // The reply has come once a later request of the same client is answered.
    server_.replyJson("GET", kTasksPath, ok(Json{{"tasks", Json::array({runningTaskJson("in_progress", 40)})}}));
    runTask(cubit_->loadTasks(true));
    QApplication::processEvents();
    EXPECT_EQ(cubit_->state().items.front().status, GlobalTaskStatus::inProgress);
    // Two periods without a new request: the timer went with the panel.
    clock_->advance(6000);
    QApplication::processEvents();
    EXPECT_EQ(polls(), 1u);
}

TEST_F(TaskPreviewPanelTest, TheHostsTaskIsTakenOnlyWhenIdStatusProgressOrModelChange)
{
    server_.replyJson("GET", kTaskOnePath, ok(runningTaskJson("paused", 40)));
    GlobalTask paused = makeTask({.id = "t1", .title = "旧标题", .status = GlobalTaskStatus::paused, .progress = 40.0});
    showPanel(paused);
    EXPECT_FALSE(panel_->isPolling());
    EXPECT_EQ(polls(), 0u) << "a task that does not run is not polled";

    // Only the title differs, which is not among the things compared, so the panel keeps the task
    // it has, old title included.
    GlobalTask retitled = paused;
    retitled.title = QStringLiteral("新标题");
    panel_->setParams(params(retitled));
    EXPECT_EQ(panel_->shownTask()->title, "旧标题");
    EXPECT_TRUE(panel_->shownTexts().contains("旧标题"));

    // Set up only now, so the line looked for below can come from this setParams alone.
    ConsoleCapture console;
    // The changed status makes the panel take the host's whole task. That is how the new title,
    // passed over a moment ago, gets in as well. `started` counts as running, so polling begins
    // too.
    GlobalTask started = retitled;
    started.status = GlobalTaskStatus::started;
    panel_->setParams(params(started));
    EXPECT_EQ(panel_->shownTask()->title, "新标题");
    EXPECT_TRUE(console.texts().contains("TaskPreviewPanel: 启动任务轮询 - TaskId: t1"));
    EXPECT_TRUE(server_.waitForRequestsTo(kTaskOnePath, 1)) << "polled at once";
}

TEST_F(TaskPreviewPanelTest, ItsOwnAnswerHandedBackByTheHostIsNotPolledAgainAtOnce)
{
    // Each look finds the task 5 points further, as a server that reckons the
    // progress from the time passed does.
    auto progress = std::make_shared<std::atomic<int>>(40);
    // `fetch_add` returns the value from before the addition, so 5 is added once more: the first
    // poll answers 45, the second 50, the third 55. The counter is atomic and shared because the
    // handler may run on the server's own thread.
    server_.handle("GET", kTaskOnePath, [progress](const RecordedRequest&) {
        return Reply::json(ok(runningTaskJson("in_progress", progress->fetch_add(5) + 5)));
    });
    ConsoleCapture console;
    const QString started = QStringLiteral("TaskPreviewPanel: 启动任务轮询 - TaskId: t1");
    showPanel(running(40));
    ASSERT_TRUE(pumpUntil([&] { return panel_->shownTask()->progressPercentage() == 45; }));
    EXPECT_EQ(console.texts().count(started), 1);

    // The page hands the answer back through its list, as after replaceTask.
    panel_->setParams(params(*panel_->shownTask()));
    EXPECT_EQ(console.texts().count(started), 1) << "no poll at once";
    EXPECT_TRUE(panel_->isPolling());
    // The running timer was left alone, so the second poll comes one period after the first.
    clock_->advance(TaskPreviewPoller::kPollMs);
    ASSERT_TRUE(pumpUntil([&] { return panel_->shownTask()->progressPercentage() == 50; }));
    panel_->setParams(params(*panel_->shownTask()));
    EXPECT_EQ(polls(), 2u);

    // A progress the panel has not seen (the list reloaded) is polled at once.
    panel_->setParams(params(running(80)));
    EXPECT_EQ(console.texts().count(started), 2);
    ASSERT_TRUE(server_.waitForRequestsTo(kTaskOnePath, 3));
}

TEST_F(TaskPreviewPanelTest, APollDrawsItsAnswerIntoTheSectionsItHas)
{
    // Holds the first answer so that the widgets can be noted before it changes anything.
    auto gate = std::make_shared<ReplyGate>();
    server_.handle("GET", kTaskOnePath, [gate](const RecordedRequest&) {
        gate->wait();
        return Reply::json(ok(runningTaskJson("in_progress", 55, "新标题")));
    });
    showPanel(running(40));
    ASSERT_TRUE(server_.waitForRequestsTo(kTaskOnePath, 1));
    EXPECT_TRUE(panel_->shownTexts().contains("40.0% 完成"));
    const QWidget* content = panel_->content();
    const QList<QWidget*> sections = panel_->sectionWidgets();
    ASSERT_EQ(sections.size(), 5);
    // Section 2 is the studio's. The answer changes the title and the progress but not this part.
    const QList<QWidget*> studioRows = sections[2]->findChildren<QWidget*>();
    gate->open();
    ASSERT_TRUE(pumpUntil([&] { return panel_->shownTexts().contains("55.0% 完成"); }));
    EXPECT_TRUE(panel_->shownTexts().contains("新标题"));
    EXPECT_FALSE(panel_->shownTexts().contains("40.0% 完成"));
    // Compared by pointer: the content and the sections must be the same widgets as before, filled
    // with new values and not built again.
    EXPECT_EQ(panel_->content(), content);
    EXPECT_EQ(panel_->sectionWidgets(), sections);
    EXPECT_EQ(sections[2]->findChildren<QWidget*>(), studioRows)
        << "a section whose part did not change keeps its rows";
}

TEST_F(TaskPreviewPanelTest, AnUnassignedTaskSaysSoTwiceAndHasOnlyItsCreation)
{
    // No studio name is given, so the task has no assignment. Two sections depend on one, and each
    // says that it is missing.
    showPanel(makeTask({.id = "t1", .status = GlobalTaskStatus::draft, .artifacts = 0}));
    const QStringList texts = panel_->shownTexts();
    EXPECT_EQ(texts.count("任务尚未分配到工作室"), 2);
    EXPECT_TRUE(texts.contains("暂无任务产出"));
    EXPECT_TRUE(texts.contains("0 积分"));
    QStringList history;
    // The history entries carry their label as a property, so their order can be read without
    // looking at the drawn texts.
    for (QWidget* entry : panel_->content()->findChildren<QWidget*>("historyEntry"))
        history << entry->property("label").toString();
    EXPECT_EQ(history, QStringList{"任务创建"});
}

TEST_F(TaskPreviewPanelTest, ArtifactsAtNoPointsAndTwoOfOneType)
{
    GlobalTask task = makeTask({.id = "t1", .status = GlobalTaskStatus::completed, .artifacts = 2});
    // Two outputs of the same type must be added up into one row.
    task.knowledgeCore->artifacts[1].type = task.knowledgeCore->artifacts[0].type;
    int opened = 0;
    showPanel(task, [&opened] { ++opened; });
    const QStringList texts = panel_->shownTexts();
    EXPECT_TRUE(texts.contains("0 积分"));
    // With no points at all the average and the share still have to come out as 0, although the
    // share would divide by a total of 0.
    EXPECT_TRUE(texts.contains("0.0 积分/内容"));
    EXPECT_EQ(texts.count("0积分 (0%)"), 1) << "one row for the type";
    EXPECT_TRUE(texts.contains("2 个"));
    EXPECT_FALSE(texts.contains("任务正在努力的创作中~"));
    // There may be other links in the panel, so the one meant is found by its text.
    for (QWidget* link : panel_->content()->findChildren<QWidget*>("previewLink"))
        if (link->property("text") == "详情")
            QTest::mouseClick(link, Qt::LeftButton, {}, link->rect().center());
    EXPECT_EQ(opened, 1);
}

TEST_F(TaskPreviewPanelTest, PointsAddUpByTypeWithTheirShares)
{
    GlobalTask task = makeTask({.id = "t1", .status = GlobalTaskStatus::completed, .artifacts = 3});
    task.knowledgeCore->artifacts[0].finalDeductionPower = 10;
    task.knowledgeCore->artifacts[1].finalDeductionPower = 20;
    task.knowledgeCore->artifacts[2].finalDeductionPower = 30;
    // The other two keep the type they share, so the points fall into two types: 10 + 20 = 30 and
    // 30. Of 60 in total each is 50.0 %, and 60 over three outputs is 20.0 each.
    task.knowledgeCore->artifacts[2].type = KnowledgeArtifactType::finalOutput;
    showPanel(task);
    const QStringList texts = panel_->shownTexts();
    EXPECT_TRUE(texts.contains("60 积分"));
    EXPECT_TRUE(texts.contains("20.0 积分/内容"));
    EXPECT_TRUE(texts.contains("30积分 (50.0%)"));
    EXPECT_EQ(texts.count("30积分 (50.0%)"), 2) << "文章草稿 10+20 and 最终输出 30";
}

// The gate stays shut while the texts are read: the poll's answer has no outputs and would take
// away the one shown.
TEST_F(TaskPreviewPanelTest, ARunningTaskWithOutputsShowsItIsWorking)
{
    auto gate = std::make_shared<ReplyGate>();
    server_.handle("GET", kTaskOnePath, [gate](const RecordedRequest&) {
        gate->wait();
        return Reply::json(ok(runningTaskJson("in_progress", 40)));
    });
    showPanel(makeTask({.id = "t1", .status = GlobalTaskStatus::inProgress, .progress = 40.0, .artifacts = 1}));
    EXPECT_TRUE(panel_->shownTexts().contains("任务正在努力的创作中~"));
    EXPECT_TRUE(panel_->content()->findChild<QWidget*>("previewSpinner"));
    EXPECT_TRUE(panel_->shownTexts().contains("40.0% 完成"));
    // Lets the waiting handler finish before the test ends.
    gate->open();
}

TEST_F(TaskPreviewPanelTest, AFailedTaskShowsItsMessageAndTheFailureInTheHistory)
{
    GlobalTask task = makeTask({.id = "t1", .status = GlobalTaskStatus::failed, .progress = 75.0, .studioName = "工作室A"});
    task.assignments.front().workingData.statusMessage = QStringLiteral("模型超时");
    // Set although the task failed: the history lists a completion whenever there is a time for
    // it, so both entries appear.
    task.assignments.front().completedAt = QDateTime(QDate(2026, 1, 3), QTime(8, 0), Qt::UTC);
    showPanel(task);
    auto* message = panel_->content()->findChild<QWidget*>("previewStatusMessage");
    ASSERT_TRUE(message);
    EXPECT_EQ(message->toolTip(), "模型超时");
    QStringList history;
    for (QWidget* entry : panel_->content()->findChildren<QWidget*>("historyEntry"))
        history << entry->property("label").toString();
    EXPECT_EQ(history, (QStringList{"任务创建", "任务完成", "任务失败"})) << "完成 follows its time, not the status";
    // Without a last activity the failure has no time chip.
    const QWidget* failed = panel_->content()->findChildren<QWidget*>("historyEntry").back();
    EXPECT_FALSE(failed->findChild<QWidget*>("historyTime"));

    QWidget* studio = nullptr;
    for (QWidget* link : panel_->content()->findChildren<QWidget*>("previewLink"))
        if (link->property("text") == "查看工作室")
            studio = link;
    ASSERT_TRUE(studio);
    QTest::mouseClick(studio, Qt::LeftButton, {}, studio->rect().center());
    // A tap on the link adds to the route history; the studio's id travels in the entry's extra
    // data, not in the path.
    const RouteHistoryEntry& last = RouteHistory::instance().backEntries().back();
    EXPECT_EQ(last.path, routes::aiStudioDetail);
    EXPECT_EQ(last.extra.toMap(), (QVariantMap{{"studioId", "s1"}}));
}

TEST(TaskTimeTexts, RelativeTimes)
{
    const QDateTime now(QDate(2026, 5, 10), QTime(12, 0), Qt::UTC);
    // Whole units, rounded down: 86340 s are 23 h 59 min and read as 23 hours, and 6 days 23 hours
    // as 6 days. Weeks have 7 days, so 29 days are 4 weeks. Months have 30 days, so 364 days are
    // 12 months, and at 365 the years begin. A time in the future, here by 600 s, reads like one
    // just past.
    const std::pair<qint64, const char*> cases[] = {
        {59, "刚刚"},          {60, "1分钟前"},           {3599, "59分钟前"},        {3600, "1小时前"},
        {86340, "23小时前"},   {86400, "1天前"},          {6 * 86400 + 82800, "6天前"}, {7 * 86400, "1周前"},
        {29 * 86400, "4周前"}, {30 * 86400, "1个月前"},   {364 * 86400, "12个月前"},  {365 * 86400, "1年前"},
        {730 * 86400, "2年前"}, {-600, "刚刚"},
    };
    for (const auto& [seconds, text] : cases)
        EXPECT_EQ(formatRelativeTime(now.addSecs(-seconds), now), QString::fromUtf8(text)) << seconds;
}

// Compares a panel switched from light to dark with one that was dark from the start. A failed
// task is used because it is not polled, so no answer can change either picture.
TEST_F(TaskPreviewPanelTest, AfterAThemeSwitchThePanelLooksAsOneShownInThatTheme)
{
    const GlobalTask task = makeTask(
        {.id = "t1", .status = GlobalTaskStatus::failed, .progress = 75.0, .artifacts = 2, .studioName = "视频工作室"});
    // Fills a frame owned by the caller, since both frames must stay alive until the last
    // comparison. Size and task are the same for both, which the comparison by pixels needs.
    const auto shown = [&](ThemedFrame& frame, Brightness first) {
        frame.setAppTheme(AppTheme::build(BuiltInTheme::defaultTheme(), first));
        frame.resize(420, 1000);
        auto* column = new QVBoxLayout(&frame);
        column->setContentsMargins(0, 0, 0, 0);
        column->addWidget(new TaskPreviewPanel(
            params(task), std::make_shared<TaskPreviewPoller>(api_, cubit_, Clock::instance()), &frame));
        frame.show();
        clock_->advance(TaskPreviewPanel::kSlideMs);
        QApplication::processEvents();
    };
    ThemedFrame dark;
    shown(dark, Brightness::dark);
    ThemedFrame switched;
    shown(switched, Brightness::light);
    const QImage light = switched.grab().toImage();
    switched.setAppTheme(AppTheme::build(BuiltInTheme::defaultTheme(), Brightness::dark));
    QApplication::processEvents();
    const QImage afterSwitch = switched.grab().toImage();
    // Without this the test could pass with pictures that do not depend on the theme at all.
    EXPECT_NE(afterSwitch, light);
    EXPECT_EQ(afterSwitch, dark.grab().toImage());
}

TEST(TaskTimeTexts, HistoryTimesInLocalTime)
{
    // Must come before any local time is made, as all of them are read in this zone. It fixes the
    // zone at UTC+8 whatever machine the test runs on.
    ScopedTimeZone zone("Asia/Shanghai");
    const QDateTime now(QDate(2025, 6, 15), QTime(14, 30), Qt::LocalTime);
    const auto at = [](int y, int m, int d, int h, int min) { return QDateTime(QDate(y, m, d), QTime(h, min), Qt::LocalTime); };
    EXPECT_EQ(formatHistoryTime(at(2025, 6, 15, 9, 5), now), "09:05");
    // The bare time is for moments after today's midnight. Midnight itself does not count as after
    // and gets its date, like the day before.
    EXPECT_EQ(formatHistoryTime(at(2025, 6, 15, 0, 0), now), "6/15 00:00") << "midnight is not later than itself";
    EXPECT_EQ(formatHistoryTime(at(2025, 6, 14, 23, 59), now), "6/14 23:59");
    EXPECT_EQ(formatHistoryTime(at(2025, 3, 7, 9, 5), now), "3/7 09:05");
    // Another year shows the full date and drops the time, although this is less than six months
    // back.
    EXPECT_EQ(formatHistoryTime(at(2024, 12, 31, 9, 5), now), "2024/12/31");
    // Five days ahead, yet without a date: the text only asks whether the moment is later than
    // today's midnight.
    EXPECT_EQ(formatHistoryTime(at(2025, 6, 20, 18, 45), now), "18:45") << "a future time";
    // A UTC time from the server shows in local time.
    EXPECT_EQ(formatHistoryTime(QDateTime(QDate(2025, 6, 15), QTime(1, 5), Qt::UTC), now), "09:05");
}

} // namespace
