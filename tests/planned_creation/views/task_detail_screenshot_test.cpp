// Renders the planned-creation page's task views to PNG files in light and
// dark mode for a person to look at (MOFAN_SCREENSHOT_DIR, default
// "screenshots" under the working folder): the detail panel of a completed
// task with a markdown result and a log as a popover beside a list row and
// centred, the full detail dialog, and the task list on the current month and
// on another month.
#include "planned_creation/views/task_detail_view_env.h"
#include "planned_creation/views/task_list_side_panel.h"

#include "kit/hover/tap_area.h"
#include "kit/text/markdown_view.h"

#include <QDir>
#include <QScrollArea>
#include <QScrollBar>
#include <gtest/gtest.h>

#include <memory>

using namespace mofan;
using mofan::test::plannedHuman;

namespace {

// Every test here runs once per brightness. SetUp picks the mode and the one virtual human, a test
// places the task list or opens a detail view in window_, waits for text and animations to come to
// rest, and save() grabs the whole window into a PNG. What the picture looks like is left to a
// person; the tests check only that the widgets were there and the file was written.
class TaskDetailScreenshots : public test::TaskDetailViewEnv, public testing::WithParamInterface<Brightness> {
protected:
    void SetUp() override
    {
        TaskDetailViewEnv::SetUp();
        setBrightness(GetParam());
        VirtualHuman human = plannedHuman("vh1");
        human.name = "科技小墨";
        human.title = "数码评测";
        humans_ = {human};
    }
    void TearDown() override
    {
        // The list is a child of window_ but owned by side_. It has to go first: a dying QWidget
        // deletes its children, and side_ would then delete the list a second time.
        side_.reset();
        TaskDetailViewEnv::TearDown();
    }
    ScheduledTask completedTask()
    {
        ScheduledTask task = plannedTask(TaskStatus::completed, QDateTime(plannedNow().date(), QTime(9, 30)));
        task.title = "周末数码新品盘点：三款旗舰手机横评";
        task.progress = 1.0;
        // Matches the human put into humans_ by SetUp, so the detail views can find who the task
        // belongs to.
        task.virtualHumanId = QString("vh1");
        task.shouldPublish = true;
        task.targetPlatformIds = {"toutiao", "xiaohongshu"};
        task.targetAccountIds = {"a1", "a2"};
        // One sample of each markdown form: heading, bold, list, inline code and quote.
        task.executionResult =
            Json{{"content", "## 三款旗舰横评\n\n本周我们上手了 **三款** 新机，从影像、续航到系统体验逐一对比。\n\n"
                             "- 影像：夜景表现差距明显\n- 续航：`5000mAh` 成为标配\n\n> 结论：按需选择，不必追新。"}};
        // Ordinary steps, a warning and a failed publication are mixed so that different kinds of
        // log line can be compared in one picture.
        task.executionLogs = {"[09:30:00] 开始执行任务",   "[09:30:02] 正在分析选题",
                              "[09:31:40] 内容生成完成",   "[09:31:45] 警告: 封面图片较少",
                              "[09:32:10] 头条发布成功",   "[09:32:30] 小红书发布失败: 账号已失效",
                              "[09:32:31] 任务结束"};
        return task;
    }
    QList<ScheduledTask> monthTasks()
    {
        const QDate today = plannedNow().date();
        QList<ScheduledTask> tasks;
        // plannedTask() gives each task the id "task-1" and the same title, so both are replaced
        // to keep the rows distinct.
        const auto add = [&](const QString& id, TaskStatus status, const QDateTime& time, const QString& title) {
            ScheduledTask task = plannedTask(status, time);
            task.id = id;
            task.title = title;
            tasks << task;
        };
        add("1", TaskStatus::completed, QDateTime(today, QTime(9, 30)), "周末数码新品盘点：三款旗舰手机横评");
        add("2", TaskStatus::scheduled, QDateTime(today, QTime(18, 0)), "晚间理财小课堂");
        add("3", TaskStatus::failed, QDateTime(today.addDays(-1), QTime(8, 0)), "春季护肤指南");
        add("4", TaskStatus::scheduled, QDateTime(today.addDays(1), QTime(7, 45)), "早间财经速递");
        add("5", TaskStatus::paused, QDateTime(today.addDays(4), QTime(12, 0)), "周末去哪儿：城郊露营地推荐");
        // With the fake clock on 13 March this is 17 March. The next task has a fixed date, 3
        // March, which shares the month only while the clock stays in March 2026.
        add("6", TaskStatus::timeout, QDateTime(QDate(2026, 3, 3), QTime(10, 0)), "新能源汽车周报");
        return tasks;
    }
    TaskListSidePanel* placeSide(QList<ScheduledTask> tasks, bool currentMonth)
    {
        TaskListSidePanel::Inputs inputs;
        inputs.tasks = std::move(tasks);
        inputs.isCurrentMonth = currentMonth;
        inputs.virtualHumans = humans_;
        inputs.accounts = accounts_;
        side_ = std::make_unique<TaskListSidePanel>(TaskListSidePanel::Actions{}, std::move(inputs), window_.get());
        // No layout places the list, so it is laid by hand along the window's left edge at full
        // height.
        side_->setGeometry(0, 0, TaskListSidePanel::kWidth, window_->height());
        side_->show();
        test::processPendingEvents();
        return side_.get();
    }
    // Call it after the view is open: it finds only markdown views already under window_. With
    // none it just runs the animations out.
    void settleMarkdown()
    {
        for (MarkdownView* view : window_->findChildren<MarkdownView*>())
            test::pumpUntil([view] { return view->isComplete(); });
        finishAnimations();
    }
    void save(const QString& name)
    {
        finishAnimations();
        // The mode goes into the file name, as in "task-detail-popover-dark.png"; without it the
        // second run would overwrite the first one's picture.
        const QString mode = GetParam() == Brightness::dark ? "dark" : "light";
        EXPECT_TRUE(window_->grab().save(QDir(test::screenshotDir()).filePath(name + "-" + mode + ".png")));
    }
    std::unique_ptr<TaskListSidePanel> side_;
};

} // namespace

TEST_P(TaskDetailScreenshots, PopoverBesideAListRow)
{
    placeSide(monthTasks(), true);
    ASSERT_FALSE(side_->taskRows().isEmpty());
    QWidget* row = side_->taskRows().first();
    TaskDetailPanel::Params params = panelParams(completedTask());
    // The anchor is in window_ coordinates, because the panel is opened over the window and not
    // inside the list.
    params.anchorRect = QRect(row->mapTo(window_.get(), QPoint(0, 0)), row->size());
    ASSERT_NE(openPanel(std::move(params)), nullptr);
    settleMarkdown();
    save("task-detail-popover");
}

TEST_P(TaskDetailScreenshots, CentredPanel)
{
    // Here anchorRect stays as panelParams() leaves it, the one setting that differs from the
    // popover test.
    ASSERT_NE(openPanel(completedTask()), nullptr);
    settleMarkdown();
    save("task-detail-centred");
}

TEST_P(TaskDetailScreenshots, FullDetailDialog)
{
    // The dialog's answer is not waited for, so the test carries on while it is open.
    runDetached(showTaskDetailDialog(window_.get(), completedTask(), humans_, accounts_));
    settleMarkdown();
    save("task-detail-dialog");
    auto* dialog = window_->findChild<TaskDetailDialog*>();
    ASSERT_NE(dialog, nullptr);
    dialog->body()->verticalScrollBar()->setValue(dialog->body()->verticalScrollBar()->maximum());
    save("task-detail-dialog-lower");
}

TEST_P(TaskDetailScreenshots, TaskListOnTheCurrentMonth)
{
    placeSide(monthTasks(), true);
    QTest::mouseClick(side_->filterHeader(), Qt::LeftButton);
    finishAnimations();
    // The animations ran out first, so the option is at its final place when clicked.
    QTest::mouseClick(side_->filterOption(TaskListFilter::thisMonth), Qt::LeftButton, {},
                      side_->filterOption(TaskListFilter::thisMonth)->rect().center());
    test::processPendingEvents();
    save("task-list-current-month");
    QTest::mouseClick(side_->filterHeader(), Qt::LeftButton);
    save("task-list-filters-open");
}

TEST_P(TaskDetailScreenshots, TaskListOnAnotherMonth)
{
    QList<ScheduledTask> april;
    for (const ScheduledTask& task : monthTasks()) {
        ScheduledTask moved = task;
        // 13 March becomes 13 April. No day here is later than the 17th, so addMonths() never has
        // to shorten a date to fit the month.
        moved.scheduledTime = task.scheduledTime.addMonths(1);
        april << moved;
    }
    placeSide(april, false);
    QTest::mouseClick(side_->filterHeader(), Qt::LeftButton);
    save("task-list-other-month");
}

// Seven pictures per mode, fourteen files in all.
INSTANTIATE_TEST_SUITE_P(Modes, TaskDetailScreenshots, testing::Values(Brightness::light, Brightness::dark));
