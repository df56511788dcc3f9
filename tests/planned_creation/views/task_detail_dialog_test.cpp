// The full task detail dialog as a user reads it: the completion in per cent,
// the virtual human and account sections with their empty stand-ins, the
// result section only for a result with entries, and the log lines in their
// keyword colours.
#include "planned_creation/views/task_detail_view_env.h"

#include "kit/text/markdown_view.h"
#include "kit/theme/app_theme.h"
#include "kit/theme/app_theme_colors.h"
#include "kit/theme/theme_colors_of.h"
#include "kit/text/selectable_text.h"
#include "planned_creation/views/task_detail_styles.h"
#include "scheduled_tasks/views/task_detail_parts.h"
#include "scheduled_tasks/views/task_detail_preview.h"
#include "support/console_capture.h"

#include <QTextBlock>
#include <QTextDocument>
#include <gtest/gtest.h>


using namespace mofan;
using mofan::test::plannedHuman;

namespace {

// Adds opening and closing of the full dialog to the shared environment. The tests that need only
// one section build that section directly, without a window.
class TaskDetailDialogTest : public test::TaskDetailViewEnv {
protected:
    // A dialog in the window, as the panel's details button shows it.
    TaskDetailDialog* showDialog(const ScheduledTask& task)
    {
        // Run detached, because the test has to go on while the dialog is still open. Once the
        // animations are finished the dialog is looked up in the window; the result is null if
        // none opened, so callers assert on it.
        runDetached(showTaskDetailDialog(window_.get(), task, humans_, accounts_));
        finishAnimations();
        return window_->findChild<TaskDetailDialog*>();
    }
    // Checks that the dialog is really gone, since showDialog finds its dialog by type and could
    // otherwise return the one left from an earlier case.
    void closeDialog(TaskDetailDialog* dialog)
    {
        press(dialog->closeButton());
        finishAnimations();
        ASSERT_EQ(window_->findChild<TaskDetailDialog*>(), nullptr);
    }
};

TEST_F(TaskDetailDialogTest, TheCompletionIsFullWhenCompletedAndCutOtherwise)
{
    struct Case {
        TaskStatus status;
        double progress;
        QString percent;
        double bar;
    };
    // A completed task is full whatever its progress, here 0.3. For the others the progress is
    // held between 0 and 1 and the per cent figure is cut, not rounded: 0.999 reads 99% while the
    // bar keeps 0.999; 1.7 becomes 100% and -0.2 becomes 0%.
    const Case cases[] = {
        {TaskStatus::completed, 0.3, "100%", 1.0}, {TaskStatus::failed, 0.999, "99%", 0.999},
        {TaskStatus::timeout, 1.7, "100%", 1.0},   {TaskStatus::cancelled, -0.2, "0%", 0.0},
    };
    for (const Case& c : cases) {
        ScheduledTask task = plannedTask(c.status, QDateTime(QDate(2026, 3, 5), QTime(9, 5)));
        task.progress = c.progress;
        TaskDetailDialog* dialog = showDialog(task);
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->statusCard()->percentText(), c.percent) << c.progress;
        EXPECT_DOUBLE_EQ(dialog->statusCard()->barValue(), c.bar);
        EXPECT_EQ(dialog->statusCard()->statusText(), taskStatusLabel(c.status));
        EXPECT_EQ(dialog->statusCard()->statusColor(), taskStatusColor(c.status, AppTheme::defaultLight()));
        EXPECT_EQ(dialog->statusCard()->plannedTimeText(), "计划时间: 2026-03-05 09:05");
        EXPECT_TRUE(test::showsText(dialog, "任务状态"));
        EXPECT_TRUE(test::showsText(dialog, "完成进度"));
        EXPECT_TRUE(test::showsText(dialog, TaskDetailDialog::kTitle));
        // Closed within the loop so that the next case finds its own dialog.
        closeDialog(dialog);
    }
}

TEST_F(TaskDetailDialogTest, TheVirtualHumanShowsOnlyWhenTheTaskNamesOne)
{
    VirtualHuman known = plannedHuman("vh1");
    known.name = "moli";
    known.title = "生活博主";
    humans_ = {known};
    struct Case {
        Nullable<QString> id;
        bool section;
        QString name;
        QString subtitle;
        QString initial;
    };
    const Case cases[] = {
        {QString("vh1"), true, "moli", "生活博主", "M"},
        {QString("vh9"), true, "", "虚拟助手", "V"},
        {QString(""), false, "", "", ""},
        {{}, false, "", "", ""},
    };
    for (const Case& c : cases) {
        ScheduledTask task = plannedTask(TaskStatus::completed);
        task.virtualHumanId = c.id;
        // The lookup is checked on its own first, and its result is then handed to the section, so
        // a failure shows which of the two steps went wrong.
        const std::optional<VirtualHuman> resolved = taskDialogVirtualHuman(task, humans_);
        EXPECT_EQ(resolved.has_value(), c.section);
        TaskBasicInfoSection section(task, resolved, {});
        EXPECT_EQ(test::readsText(&section, "执行虚拟人"), c.section);
        // The card's presence must agree with the case, which also makes the card's pointer valid
        // for the checks after the continue.
        ASSERT_EQ(section.virtualHumanCard() != nullptr, c.section);
        if (!c.section)
            continue;
        EXPECT_EQ(section.virtualHumanCard()->nameText(), c.name);
        EXPECT_EQ(section.virtualHumanCard()->subtitleText(), c.subtitle);
        EXPECT_EQ(section.virtualHumanCard()->avatar()->initial(), c.initial);
        EXPECT_EQ(section.titleText()->fullText(), "春季护肤指南");
    }
}

TEST_F(TaskDetailDialogTest, AccountsShowOnlyForAPublishingTaskWithEmptyChipsForUnknownOnes)
{
    ScheduledTask task = plannedTask(TaskStatus::completed);
    // The unknown id stands between two known ones, so the test can tell that it keeps its place
    // instead of being dropped or moved to the end.
    task.targetAccountIds = {"a2", "gone", "a1"};
    task.shouldPublish = false;
    // With publishing off the account ids are ignored, although two of them are known.
    EXPECT_TRUE(taskDialogAccounts(task, accounts_).isEmpty());
    TaskBasicInfoSection hidden(task, std::nullopt, taskDialogAccounts(task, accounts_));
    EXPECT_FALSE(test::readsText(&hidden, "发布平台"));
    EXPECT_EQ(hidden.accountChips(), nullptr);

    task.shouldPublish = true;
    const QList<PlatformEntity> resolved = taskDialogAccounts(task, accounts_);
    ASSERT_EQ(resolved.size(), 3);
    // An unknown id resolves to a default PlatformEntity, which the section shows as a grey chip
    // with empty texts.
    EXPECT_EQ(resolved.at(1), PlatformEntity{});
    TaskBasicInfoSection section(task, std::nullopt, resolved);
    EXPECT_TRUE(test::readsText(&section, "发布平台"));
    const QList<TaskPlatformChip*> chips = section.accountChips()->findChildren<TaskPlatformChip*>();
    ASSERT_EQ(chips.size(), 3);
    EXPECT_EQ(chips.at(0)->label(), "小红书");
    EXPECT_EQ(chips.at(0)->userText(), "(账号a2)");
    EXPECT_EQ(chips.at(1)->label(), "");
    EXPECT_EQ(chips.at(1)->userText(), "");
    EXPECT_EQ(chips.at(1)->color(), QColor(0x9E, 0x9E, 0x9E));
    EXPECT_EQ(chips.at(2)->label(), "头条");
}

TEST_F(TaskDetailDialogTest, LogLinesTakeTheColourOfTheirFirstMatchingWord)
{
    const QColor red(0xF4, 0x43, 0x36);
    const QColor orange(0xFF, 0x98, 0x00);
    const QColor green(0x4C, 0xAF, 0x50);
    // The first two rows also contain the words that turn a line green when they stand alone, and
    // must still come out orange and red. A line without a keyword gives an invalid QColor.
    const std::pair<QString, QColor> rows[] = {
        {"警告: 发布成功但封面缺失", orange}, {"创作失败，但发布成功", red}, {"发生错误", red},
        {"内容生成完成", green},             {"发布成功", green},        {"开始执行任务", QColor()},
    };
    ScheduledTask task = plannedTask(TaskStatus::failed);
    for (const auto& [line, color] : rows) {
        EXPECT_EQ(taskLogLineColor(line, AppTheme::defaultLight()), color) << line.toStdString();
        task.executionLogs << line;
    }
    TaskExecutionSection section(task);
    ASSERT_EQ(section.logList()->lines().size(), 6);
    // The warning's colour is used for both colours of the line, not just its text.
    EXPECT_EQ(section.logList()->lines().at(0)->colors(), (TaskLogLineColors{orange, orange}));
    EXPECT_EQ(section.logList()->lines().at(1)->colors().text, red);
    // A plain line takes the theme's text colour, badge and number too.
    const TaskLogLine* plain = section.logList()->lines().at(5);
    EXPECT_EQ(plain->shownTextColor(), themeColorsOf(plain).text);
}

TEST_F(TaskDetailDialogTest, TheResultSectionShowsOnlyForAResultWithEntries)
{
    // Each block below builds its own section, as the section takes the task when it is made; the
    // task is changed between the blocks.
    ScheduledTask task = plannedTask(TaskStatus::timeout);
    {
        TaskExecutionSection section(task);
        EXPECT_EQ(section.resultCard(), nullptr);
        EXPECT_FALSE(test::readsText(&section, "执行结果"));
        EXPECT_FALSE(test::readsText(&section, "无执行结果"));
        EXPECT_TRUE(test::readsText(&section, "执行日志"));
        EXPECT_TRUE(test::readsText(&section, "暂无执行日志"));
    }
    // An empty map counts as no result here and the card is left out. The task detail panel
    // differs: it prints {} for a completed task.
    task.executionResult = Json::object();
    {
        TaskExecutionSection section(task);
        EXPECT_EQ(section.resultCard(), nullptr);
        EXPECT_FALSE(test::readsText(&section, "{}"));
    }
    task.status = TaskStatus::completed;
    task.executionResult = Json{{"content", "# 今日早报\n\n正文"}};
    {
        TaskExecutionSection section(task);
        ASSERT_NE(section.resultCard(), nullptr);
        EXPECT_TRUE(test::readsText(&section, "执行结果"));
        ASSERT_EQ(section.resultCard()->content(), TaskResultCard::Content::markdown);
        // The heading mark is gone from the text and survives as heading level 1, which shows that
        // the content was rendered, not printed.
        const QTextBlock first = section.resultCard()->markdownView()->document()->firstBlock();
        EXPECT_EQ(first.text(), "今日早报");
        EXPECT_EQ(first.blockFormat().headingLevel(), 1);
    }
    task.status = TaskStatus::failed;
    // A result without content is printed as a map, with keys and strings unquoted.
    task.executionResult = Json{{"error", "网络超时"}};
    {
        TaskExecutionSection section(task);
        ASSERT_NE(section.resultCard(), nullptr);
        EXPECT_EQ(section.resultCard()->printedText(), "{error: 网络超时}");
    }
    // The capture starts before the section is built, so a message logged during building is
    // caught. Content that is an array falls back to the printed map and leaves a message.
    test::ConsoleCapture console;
    task.executionResult = Json{{"content", Json::array({1})}};
    TaskExecutionSection section(task);
    EXPECT_EQ(section.resultCard()->printedText(), "{content: [1]}");
    EXPECT_TRUE(console.texts().join('\n').contains("执行结果不是有效的JSON: "));
}

TEST_F(TaskDetailDialogTest, TheDialogTakesFourFifthsOfTheWindowAndClosesBesideIt)
{
    TaskDetailDialog* dialog = showDialog(plannedTask(TaskStatus::completed));
    ASSERT_NE(dialog, nullptr);
    // Four fifths of the 1280 by 960 window: 1024 by 768.
    EXPECT_EQ(dialog->size(), QSize(1024, 768));
    QWidget* barrier = dialog->parentWidget();
    // The click goes to the dialog's parent, which covers the area around it; (20, 20) lies in the
    // margin the dialog leaves free.
    QTest::mouseClick(barrier, Qt::LeftButton, {}, QPoint(20, 20));
    finishAnimations();
    EXPECT_EQ(window_->findChild<TaskDetailDialog*>(), nullptr);
}

} // namespace
