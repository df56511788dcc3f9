// Renders the runner panel over a page for a person to look at, in light and
// dark mode (MOFAN_SCREENSHOT_DIR, default "screenshots" under the working
// folder): the empty day, the list with the next-task view, a previewed task,
// a running task under the veil, and the banner over a hidden panel.
#include "scheduled_tasks/views/task_runner_panel.h"

#include "scheduled_tasks/views/runner_views_test_env.h"
#include "support/screenshots.h"

#include <QDir>

using namespace mofan;
using namespace mofan::test;

namespace {

class TaskRunnerPanelScreenshots : public RunnerViewsTestEnv, public testing::WithParamInterface<Brightness> {
protected:
    void SetUp() override
    {
        RunnerViewsTestEnv::SetUp();
        frame_->setAppTheme(AppTheme::build(BuiltInTheme::defaultTheme(), GetParam()));
        frame_->resize(1100, 760);
    }
    QString mode() const { return GetParam() == Brightness::dark ? "dark" : "light"; }
    void save(const QString& name)
    {
        processPendingEvents();
        EXPECT_TRUE(frame_->grab().toImage().save(QDir(screenshotDir()).filePath(name + "-" + mode() + ".png")));
    }
    TaskRunnerRoot* makeRoot(const std::shared_ptr<TaskRunnerController>& controller)
    {
        auto* stack = place(new QWidget);
        auto* page = new QWidget(stack);
        page->setAutoFillBackground(true);
        TaskRunnerPanelSources sources;
        sources.virtualHumans = [](auto loaded) {
            loaded({{"vh1", "小墨", "科技博主", ""}});
            return Subscription();
        };
        sources.accounts = [](auto loaded) {
            loaded({{"a1", "toutiao", "头条号", false}, {"a2", "xiaohongshu", "小红书号", false}});
            return Subscription();
        };
        auto* root = new TaskRunnerRoot(controller, std::move(sources), stack);
        layout_->activate();
        QCoreApplication::sendPostedEvents();
        page->setGeometry(stack->rect());
        root->setGeometry(stack->rect());
        root->show();
        return root;
    }
};

TEST_P(TaskRunnerPanelScreenshots, ThePanel)
{
    auto controller = startController();
    TaskRunnerRoot* root = makeRoot(controller);
    clock_->advance(TaskRunnerRoot::kEntranceMs);
    controller->showPanel();
    save("runner-panel-empty");

    Json first = todayTask("t1", "10:00");
    first["title"] = "春日里的城市慢生活：十个适合周末散步的地方";
    first["virtualHumanId"] = "vh1";
    serverTasks_->put(first);
    serverTasks_->put(todayTask("t2", "09:24"));
    serverTasks_->put(todayTask("t3", "11:30", "paused"));
    Json done = todayTask("t4", "08:00", "completed");
    done["title"] = "AI 写作工具横评：五款产品的真实体验";
    done["executionLogs"] = Json::array({"开始执行任务", "内容生成完成", "导入文章成功"});
    serverTasks_->put(done);
    serverTasks_->put(plannedTaskJson("y1", "2025-02-28T22:00:00.000+08:00", "昨晚的选题"));
    reload(controller);
    controller->hidePanel();
    controller->showPanel();
    save("runner-panel-next-task");

    controller->previewTask(controller->runnerState().tasks.at(3));
    save("runner-panel-preview");
    controller->clearPreviewTask();

    runDueTask(controller);
    // The run moves on to its creation two posted steps later, with nothing more from the server.
    ASSERT_TRUE(pumpUntil([&] { return controller->runnerState().step == TaskExecutionStep::executing; }));
    controller->showRunnerMessage(QStringLiteral("开始执行任务: 昨晚的选题"));
    save("runner-panel-running");

    controller->hidePanel();
    controller->showRunnerMessage(QStringLiteral("删除任务失败"));
    save("runner-panel-banner-failure");
    controller->showRunnerMessage(QStringLiteral("正在执行的任务不能删除"));
    save("runner-panel-banner-success");
    (void)root;
}

INSTANTIATE_TEST_SUITE_P(Modes, TaskRunnerPanelScreenshots, testing::Values(Brightness::light, Brightness::dark));

} // namespace
