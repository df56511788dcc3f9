// Renders the runner's detail views and header button for a person to look
// at, in light and dark mode (MOFAN_SCREENSHOT_DIR, default "screenshots"
// under the working folder): the preview of a completed task with its result
// and log, the next-task view, an overdue upcoming-task card, the button idle
// with its badge and while a task runs, and its tooltip.
#include "scheduled_tasks/views/next_task_views.h"
#include "scheduled_tasks/views/runner_indicator.h"
#include "scheduled_tasks/views/task_detail_preview.h"

#include "scheduled_tasks/views/runner_views_test_env.h"
#include "support/screenshots.h"

#include <QDir>
#include <QEnterEvent>
#include <QHBoxLayout>
#include <QPainter>

using namespace mofan;
using namespace mofan::test;

namespace {

// The test runs once for each brightness, with its own window and controller. No picture is
// compared with a stored one; a failure here means that a step went wrong or a file could not be
// written.
class RunnerViewsScreenshots : public RunnerViewsTestEnv, public testing::WithParamInterface<Brightness> {
protected:
    void SetUp() override
    {
        // The environment makes the window in its light theme, so its set-up must run before the
        // theme is swapped for the parameter's.
        RunnerViewsTestEnv::SetUp();
        frame_->setAppTheme(AppTheme::build(BuiltInTheme::defaultTheme(), GetParam()));
    }
    QString mode() const { return GetParam() == Brightness::dark ? "dark" : "light"; }
    // Posted events are delivered first so that pending layout work is in the picture. The mode
    // ends the name, as in "runner-next-task-dark.png", which keeps the two runs from overwriting
    // each other.
    void save(const QString& name)
    {
        QCoreApplication::sendPostedEvents();
        EXPECT_TRUE(frame_->grab().toImage().save(QDir(screenshotDir()).filePath(name + "-" + mode() + ".png")));
    }
    // The button in a header-like strip at the right, as the header places it.
    RunnerIndicator* headerStrip(const std::shared_ptr<TaskRunnerController>& controller)
    {
        auto* strip = place(new QWidget);
        strip->setFixedHeight(40);
        auto* row = new QHBoxLayout(strip);
        row->setContentsMargins(0, 0, 160, 0);
        row->addStretch(1);
        auto* button = new RunnerIndicator(controller, [](auto loaded) {
            loaded({{"vh1", "小墨", "科技博主", ""}});
            return Subscription();
        }, strip);
        row->addWidget(button, 0, Qt::AlignVCenter);
        // The stretch keeps the 40 px strip at the top and leaves the rest of the 220 px window
        // free for the tooltip below the button.
        layout_->addStretch(1);
        frame_->resize(720, 220);
        // The outer layout goes first, because the row can only place the button once the strip
        // has its own size.
        layout_->activate();
        row->activate();
        QCoreApplication::sendPostedEvents();
        return button;
    }
};

TEST_P(RunnerViewsScreenshots, TheRunnerViews)
{
    // This is the next task of the day, as the others follow at 12:00, 13:00 and 14:00. Its long
    // title shows how the views deal with a lack of room.
    Json next = todayTask("t1", "11:40");
    next["title"] = "春日里的城市慢生活：十个适合周末散步的地方";
    next["virtualHumanId"] = "vh1";
    serverTasks_->put(next);
    for (int i = 2; i <= 4; ++i)
        serverTasks_->put(todayTask("t" + std::to_string(i), "1" + std::to_string(i) + ":00"));
    auto controller = startController();
    clock_->setNow(today(QStringLiteral("10:39:30")));

    // The completed task is handed straight to the preview and never put on the server, so it does
    // not change the runner's list or counts.
    ScheduledTask done;
    done.id = QStringLiteral("d1");
    done.title = QStringLiteral("AI 写作工具横评：五款产品的真实体验");
    done.scheduledTime = today(QStringLiteral("08:00:00"));
    done.status = TaskStatus::completed;
    done.virtualHumanId = QStringLiteral("vh1");
    done.shouldPublish = true;
    // The accounts passed below differ on purpose: the third has an empty name, and only the
    // second has its last flag set.
    done.targetAccountIds = {"a1", "a2", "a3"};
    done.executionResult = Json{{"content", "# AI 写作工具横评\n\n我们试用了五款产品，从**生成质量**、速度和价格三方面"
                                            "比较。\n\n- 生成质量\n- 速度\n\n`示例代码`"}};
    done.executionLogs = {"开始执行任务", "内容生成完成", "导入文章成功", "发布到小红书失败: 账号已失效"};
    frame_->resize(560, 1100);
    place(new TaskDetailPreview(done, controller, {{"vh1", "小墨", "科技博主", ""}},
                                {{"a1", "toutiao", "作者甲", false}, {"a2", "xiaohongshu", "小红薯", true},
                                 {"a3", "wechat", "", false}}));
    save("runner-task-preview");

    frame_->resize(560, 560);
    place(new NextTaskView(controller));
    save("runner-next-task");

    ScheduledTask late;
    late.id = QStringLiteral("t9");
    late.title = QStringLiteral("周末读书分享：三本关于城市的书");
    // Now is 10:39:30, so this task was due at 10:38:00.
    late.scheduledTime = clock_->now().addSecs(-90);
    place(new UpcomingTaskCard(late, controller));
    save("runner-upcoming-overdue");

    RunnerIndicator* idle = headerStrip(controller);
    save("runner-indicator-idle");
    QEnterEvent enter(QPointF(4, 4), QPointF(4, 4), QPointF(4, 4));
    QCoreApplication::sendEvent(idle, &enter);
    save("runner-indicator-tooltip");
    controller->showRunnerMessage(QStringLiteral("删除任务失败"));
    save("runner-indicator-tooltip-failure");
    // Lets the failure message run out before the next scene.
    clock_->advance(3000);

    serverTasks_->put(todayTask("t0", "09:00"));
    // The clock goes back to 09:31, where only the new 09:00 task is due; the reload then makes
    // the runner aware of it.
    clock_->setNow(today(QStringLiteral("09:31:00")));
    reload(controller);
    runDueTask(controller);
    controller->setExecutionStep(TaskExecutionStep::executing, 40);
    clock_->advance(3000);
    // This deletes the idle button, so only the new pointer may be used from here on.
    RunnerIndicator* running = headerStrip(controller);
    save("runner-indicator-executing");
    QCoreApplication::sendEvent(running, &enter);
    save("runner-indicator-executing-tooltip");
}

INSTANTIATE_TEST_SUITE_P(Modes, RunnerViewsScreenshots, testing::Values(Brightness::light, Brightness::dark));

} // namespace
