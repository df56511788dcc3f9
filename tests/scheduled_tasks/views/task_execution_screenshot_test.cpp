// Renders the execution area's views for a person to look at, in light and
// dark mode (MOFAN_SCREENSHOT_DIR, default "screenshots" under the working
// folder): starting, the creation step, the publish step while importing and
// after publishing, and both result views.
#include "scheduled_tasks/views/task_execution_test_env.h"

#include "kit/theme/app_theme.h"
#include "kit/theme/built_in_theme.h"
#include "kit/theme/themed_frame.h"
#include "records/one_shot.h"
#include "scheduled_tasks/views/task_execution_views.h"
#include "scheduled_tasks/views/task_publish_step_view.h"
#include "support/screenshots.h"

#include <QDir>
#include <QVBoxLayout>

using namespace mofan;
using namespace mofan::test;

namespace {

// An import that is still running, or the publish area after it.
class ScreenshotRunPublishing : public TaskRunPublishing {
public:
    // Reports progress first, so the importing view has a message to show, then either stays
    // suspended or returns a successful import named after the given title.
    QCoro::Task<TaskArticleImport> importArticle(QString, QString title, QStringList,
                                                 std::function<void(QString)> progress) override
    {
        if (progress)
            progress(QStringLiteral("正在将内容导入到爆文编辑器中..."));
        if (!finishImport) {
            // Nothing here completes pending, so with finishImport false the coroutine never gets
            // past this wait and the view stays in its importing state.
            OneShot<bool> never = pending;
            co_await never;
        }
        TaskArticleImport done;
        done.success = true;
        done.message = QStringLiteral("爆文创建成功，正在加载自媒体平台...");
        done.articleName = title;
        co_return done;
    }
    std::shared_ptr<TaskPublishArea> publishArea() override { return area; }

    bool finishImport = false;
    OneShot<bool> pending;
    std::shared_ptr<ScriptedTaskPublishArea> area = std::make_shared<ScriptedTaskPublishArea>();
};

class TaskExecutionScreenshots : public TaskExecutionTestEnv, public testing::WithParamInterface<Brightness> {
protected:
    void SetUp() override
    {
        // The base setup installs the fake clock and the plugins that the views and save rely on.
        TaskExecutionTestEnv::SetUp();
        frame_.setAppTheme(AppTheme::build(BuiltInTheme::defaultTheme(), GetParam()));
        frame_.resize(720, 560);
        layout_ = new QVBoxLayout(&frame_);
        frame_.show();
    }
    QString mode() const { return GetParam() == Brightness::dark ? "dark" : "light"; }
    // Swaps the shown view. takeAt only removes the item from the layout, so the widget must be
    // deleted too or it would stay a child of the frame. A pointer to the previous view is
    // dangling after this call.
    void place(QWidget* view)
    {
        while (QLayoutItem* item = layout_->takeAt(0)) {
            delete item->widget();
            delete item;
        }
        layout_->addWidget(view);
    }
    void save(const QString& name)
    {
        // Moves the fake clock on and delivers posted events before the grab, so due timers and
        // layout requests are reflected in the picture. A name such as "task-starting" becomes
        // task-starting-dark.png.
        clock_->advance(400);
        QCoreApplication::sendPostedEvents();
        EXPECT_TRUE(frame_.grab().toImage().save(QDir(screenshotDir()).filePath(name + "-" + mode() + ".png")));
    }

    ThemedFrame frame_;
    QVBoxLayout* layout_ = nullptr;
};

TEST_P(TaskExecutionScreenshots, EveryViewOfARun)
{
    Json due = todayTask("t1", "09:00");
    due["title"] = "春日里的城市慢生活：十个适合周末散步的地方";
    due["shouldPublish"] = true;
    serverTasks_->put(due);
    // The host keeps running the task out of sight; the views placed below are separate ones over
    // the same controller.
    auto controller = startHost();
    clock_->runDue();
    ASSERT_TRUE(pumpUntil([&] { return controller->isExecuting(); }));
    // A copy, taken once the run has begun, so later state changes do not alter what the views
    // receive.
    const ScheduledTask task = *controller->runnerState().currentTask;
    place(new TaskStartingView(task, &frame_));
    save("task-starting");

    ASSERT_TRUE(pumpUntil([&] { return controller->runnerState().step == TaskExecutionStep::executing; }));
    place(new TaskExecutingView(controller, task, creation_, {}, &frame_));
    save("task-executing");

    // Moves the controller to the publish step by hand instead of waiting for a creation to
    // finish.
    controller->setExecutionStep(TaskExecutionStep::creating, 75);
    auto importing = std::make_shared<ScreenshotRunPublishing>();
    place(new TaskPublishStepView(controller, task, QStringLiteral("正文"), task.title, std::nullopt, importing,
                                  &frame_));
    save("task-publish-importing");

    auto published = std::make_shared<ScreenshotRunPublishing>();
    // Set before the view exists, because importArticle reads the flag once and would otherwise
    // suspend for good.
    published->finishImport = true;
    auto* step = new TaskPublishStepView(controller, task, QStringLiteral("正文"), task.title, std::nullopt,
                                         published, &frame_);
    place(step);
    ASSERT_TRUE(pumpUntil([&] { return step->articleCreated(); }));
    // Reports an unsuccessful publish with one reason, so the picture includes the failure text.
    step->completeTaskAfterPublish(false, {QStringLiteral("发布验证未通过")});
    save("task-publish-done");

    place(new TaskResultView(task, true, std::nullopt, task.title, &frame_));
    save("task-result-success");
    place(new TaskResultView(task, false, QStringLiteral("AI 创作服务暂时不可用，请稍后再试"), std::nullopt, &frame_));
    save("task-result-failed");
    // The server must still record the task as completed despite that failed publish. Waiting here
    // also comes before teardown destroys the controller.
    ASSERT_TRUE(pumpUntil([&] { return serverTasks_->statusOf("t1") == "completed"; }));
}

// Runs the test once per brightness; the mode in the file name keeps the second run from
// overwriting the first.
INSTANTIATE_TEST_SUITE_P(Modes, TaskExecutionScreenshots, testing::Values(Brightness::light, Brightness::dark));

} // namespace
