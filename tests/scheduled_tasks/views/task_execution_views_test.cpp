// The execution area's views as a user sees them for each step of a run of
// the real runner: the step table, the progress bar's width, the result views
// and their button.
#include "scheduled_tasks/views/task_execution_views.h"

#include "scheduled_tasks/views/task_execution_test_env.h"

#include "kit/text/general_text.h"
#include "kit/theme/app_theme.h"
#include "kit/theme/app_theme_colors.h"
#include "kit/theme/built_in_theme.h"
#include "kit/theme/theme_colors_of.h"
#include "kit/theme/themed_frame.h"
#include "shell/router/route_history.h"

#include <QTest>

#include <optional>

using namespace mofan;
using namespace mofan::test;

namespace {

// Gathers GeneralText labels first, then button texts. isVisibleTo(root) asks whether a label
// would show if root did, so this works for a root that was never shown. Buttons are added without
// that check, so finding a button's text proves that it exists, not that it can be seen.
QStringList executionViewTexts(const QWidget* root)
{
    QStringList texts;
    for (const GeneralText* text : root->findChildren<GeneralText*>())
        if (text->isVisibleTo(root))
            texts << text->text();
    for (const TaskIconTextButton* button : root->findChildren<TaskIconTextButton*>())
        texts << button->text();
    return texts;
}

class TaskExecutionViewsTest : public TaskExecutionTestEnv {
protected:
    // A run of task "t1" under way, shown by a host in a window 1000 px wide.
    std::shared_ptr<TaskRunnerController> startRun()
    {
        serverTasks_->put(todayTask("t1", "09:00"));
        auto controller = startHost();
        runUntilCreating(controller);
        return controller;
    }
};

// Sets steps straight on the controller while one run is under way, so the views change without
// waiting for the runner. The executing step has a view of its own with neither header nor stop
// button; none and timeout share the run view, which has both.
TEST_F(TaskExecutionViewsTest, EachStepShowsItsViewAndTexts)
{
    auto controller = startRun();
    const struct {
        TaskExecutionStep step;
        int progress;
        TaskHandoffView::Shown shown;
        const char* label;    // of the step header; "" when the view has none
        const char* stepText; // under the bar
        const char* percent;
    } cases[] = {
        {TaskExecutionStep::executing, 20, TaskHandoffView::Shown::executing, "", "正在进行 AI 创作", "20%"},
        {TaskExecutionStep::none, 0, TaskHandoffView::Shown::runView, "准备中", "", "0%"},
        {TaskExecutionStep::timeout, 55, TaskHandoffView::Shown::runView, "未知状态", "", "55%"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        controller->setExecutionStep(c.step, c.progress);
        ASSERT_EQ(handoff()->shown(), c.shown);
        // Looked up anew in each round, because the view shown may have been replaced when the
        // step changed. Both kinds of view must hold a progress bar.
        auto* progress = handoff()->shownView()->findChild<TaskProgressView*>();
        ASSERT_TRUE(progress);
        EXPECT_EQ(progress->percentText(), c.percent);
        EXPECT_EQ(progress->stepText(), c.stepText);
        auto* header = handoff()->shownView()->findChild<TaskStepHeader*>();
        auto* stop = handoff()->shownView()->findChild<StopTaskButton*>();
        if (c.shown == TaskHandoffView::Shown::runView) {
            ASSERT_TRUE(header);
            EXPECT_EQ(header->labelText(), c.label);
            EXPECT_EQ(header->taskLine(), "正在执行: 标题t1");
            ASSERT_TRUE(stop);
            EXPECT_EQ(stop->button()->text(), "停止任务");
        } else {
            EXPECT_FALSE(header);
            EXPECT_FALSE(stop);
        }
    }
    // The stop button stops the run.
    controller->setExecutionStep(TaskExecutionStep::none, 0);
    auto* stop = handoff()->shownView()->findChild<StopTaskButton*>();
    ASSERT_TRUE(stop);
    // The host gets a size and is shown first, so that the button has a real place for the click
    // to land on.
    host_->resize(600, 400);
    host_->show();
    QTest::mouseClick(stop->button(), Qt::LeftButton);
    // Stopping is asynchronous: the server's copy of the task turns to cancelled, and the area
    // then has to fall back to its idle view. Each wait pumps the event loop until its condition
    // holds.
    ASSERT_TRUE(pumpUntil([&] { return serverTasks_->statusOf("t1") == "cancelled"; }));
    ASSERT_TRUE(pumpUntil([&] { return handoff()->shown() == TaskHandoffView::Shown::noRunningTask; }));
    EXPECT_TRUE(executionViewTexts(handoff()).contains("当前没有执行中的任务"));
}

// Checks the two lookup functions alone, without a view. The steps none and timeout have a label
// but an empty text, which is why the run view in the test above shows nothing under its bar.
TEST_F(TaskExecutionViewsTest, StepLabelsAndTextsFollowTheTable)
{
    const struct {
        TaskExecutionStep step;
        const char* label;
        const char* text;
    } cases[] = {
        {TaskExecutionStep::none, "准备中", ""},
        {TaskExecutionStep::starting, "开始执行", "正在准备任务资源"},
        {TaskExecutionStep::executing, "执行任务中", "正在进行 AI 创作"},
        {TaskExecutionStep::completed, "任务已完成", "任务已成功完成"},
        {TaskExecutionStep::failed, "任务执行失败", "任务执行出现错误"},
        {TaskExecutionStep::timeout, "未知状态", ""},
        {TaskExecutionStep::creating, "创建爆文中", "正在创建爆文"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(taskStepLabelOf(c.step), c.label);
        EXPECT_EQ(taskStepTextOf(c.step), c.text);
    }
}

// The fill is the smaller of the view's width and 0.6 × window width × progress / 100. With a
// window of 1000 px, 20% gives 120 and 100% gives 600; a view 400 px wide cuts that 600 down to
// 400, while 50% still fits with 300.
TEST_F(TaskExecutionViewsTest, TheBarFillsSixtyPercentOfTheWindowTimesTheFractionClippedToItsTrack)
{
    auto controller = startRun();
    QWidget window;
    window.resize(1000, 300);
    // Placed in a window of its own, so the 1000 px that the expected widths rest on do not depend
    // on the host's window. The rows share this one view, so each animation starts from the width
    // the row before it left.
    auto* progress = new TaskProgressView(controller, &window);
    const struct {
        int viewWidth;
        int progress;
        int fill;
    } cases[] = {{900, 0, 0}, {900, 20, 120}, {900, 100, 600}, {400, 100, 400}, {400, 50, 300}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.progress);
        progress->setGeometry(0, 0, c.viewWidth, 100);
        window.show();
        QCoreApplication::sendPostedEvents();
        controller->setExecutionStep(TaskExecutionStep::executing, c.progress);
        // The target width holds the new value at once, while the drawn width reaches it only when
        // the fake clock has moved through the animation.
        EXPECT_EQ(progress->targetFillWidth(), c.fill);
        // The change of width animates over 300 ms.
        clock_->advance(300);
        EXPECT_EQ(progress->shownFillWidth(), c.fill);
    }
}

TEST_F(TaskExecutionViewsTest, TheResultViewsShowTheOutcome)
{
    ScheduledTask task;
    task.id = "t9";
    task.title = "春日随笔";
    {
        // The last two arguments are the error message and the title of the created article. Here
        // there is a title and no error, so the title line and the edit button are both expected.
        TaskResultView view(task, true, std::nullopt, QStringLiteral("春日随笔"));
        const QStringList texts = executionViewTexts(&view);
        for (const char* text : {"任务执行成功", "爆文已创建", "文章内容已成功导入到爆文编辑器，您可以继续编辑和发布。",
                                 "标题: 春日随笔", "前往编辑爆文"})
            EXPECT_TRUE(texts.contains(text)) << text;
        view.resize(600, 500);
        view.show();
        auto* edit = view.findChild<TaskIconTextButton*>();
        ASSERT_TRUE(edit);
        QTest::mouseClick(edit, Qt::LeftButton);
        // The route history is shared by the whole process and may hold entries of other tests, so
        // only its last entry is compared. The emptiness check guards the call to back().
        ASSERT_FALSE(RouteHistory::instance().backEntries().empty());
        EXPECT_EQ(RouteHistory::instance().backEntries().back().path, "/creationII");
    }
    {
        TaskResultView view(task, true, std::nullopt, std::nullopt);
        const QStringList texts = executionViewTexts(&view);
        EXPECT_TRUE(texts.contains("爆文已创建"));
        // filter() matches substrings, so this finds a title line whatever title follows the
        // prefix. The edit button stays even when no title is known.
        EXPECT_FALSE(texts.filter("标题: ").size());
        EXPECT_TRUE(texts.contains("前往编辑爆文"));
    }
    {
        TaskResultView view(task, false, QStringLiteral("模型繁忙"), std::nullopt);
        const QStringList texts = executionViewTexts(&view);
        EXPECT_TRUE(texts.contains("任务执行失败"));
        EXPECT_TRUE(texts.contains("错误信息"));
        EXPECT_TRUE(texts.contains("模型繁忙"));
    }
    {
        // A failure without a message still names the task by its title, but leaves out the error
        // heading.
        TaskResultView view(task, false, std::nullopt, std::nullopt);
        const QStringList texts = executionViewTexts(&view);
        EXPECT_TRUE(texts.contains("任务执行失败"));
        EXPECT_TRUE(texts.contains("春日随笔"));
        EXPECT_FALSE(texts.contains("错误信息"));
    }
}

TEST_F(TaskExecutionViewsTest, TheRunnersCompletedAndFailedStepsShowTheResult)
{
    auto controller = startRun();
    controller->setExecutionStep(TaskExecutionStep::completed, 100);
    ASSERT_EQ(handoff()->shown(), TaskHandoffView::Shown::completed);
    EXPECT_TRUE(executionViewTexts(handoff()->shownView()).contains("任务执行成功"));

    // A failure carries the runner's message into the red box. The failed
    // view stays only while the runner reloads the list, which the loopback
    // server can answer within one turn of the loop: its texts are taken
    // when it shows.
    std::optional<QStringList> failedTexts;
    const auto watching = controller->listen([&] {
        if (!failedTexts && handoff()->shown() == TaskHandoffView::Shown::failed)
            failedTexts = executionViewTexts(handoff()->shownView());
    });
    // Calls the callback that the creation step was handed, as a real creation would on an error.
    // The run is still current although its step was set to completed above, so the failure is
    // accepted.
    creation_->latest.failed("t1", QStringLiteral("模型繁忙"));
    ASSERT_TRUE(pumpUntil([&] { return failedTexts.has_value(); }));
    EXPECT_TRUE(failedTexts->contains("错误信息"));
    EXPECT_TRUE(failedTexts->contains("模型繁忙"));
}

TEST_F(TaskExecutionViewsTest, TextsTakeTheNewThemesColours)
{
    ThemedFrame frame;
    frame.setAppTheme(AppTheme::build(BuiltInTheme::defaultTheme(), Brightness::light));
    auto* idle = new NoRunningTaskView(&frame);
    // The label is found by its text, as the view holds several. The same pointer is read again
    // after the theme changes, which shows that the existing label is recoloured.
    GeneralText* hint = nullptr;
    for (GeneralText* text : idle->findChildren<GeneralText*>())
        if (text->text() == "有新任务时将在这里显示执行内容")
            hint = text;
    ASSERT_TRUE(hint);
    EXPECT_EQ(hint->textColor(), themeColorsOf(&frame).hint);
    // Kept for the last check: comparing with the theme alone would also pass if both themes had
    // the same hint colour.
    const QColor light = hint->textColor();
    frame.setAppTheme(AppTheme::build(BuiltInTheme::defaultTheme(), Brightness::dark));
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(hint->textColor(), themeColorsOf(&frame).hint);
    EXPECT_NE(hint->textColor(), light);
}

} // namespace
