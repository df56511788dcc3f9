// The task detail panel as a user meets it: which buttons a task offers, where
// the popover opens beside what was tapped, the progress line, the virtual
// human and account chips with their stand-ins, the result as markdown or as
// the printed map, the log scrolling in its box, and what edit, the runner
// button, the details button and delete do.
#include "planned_creation/views/task_detail_view_env.h"

#include "kit/animation/scale_fade_in.h"
#include "kit/dialogs/decision_dialog.h"
#include "kit/hover/hover_tooltip.h"
#include "kit/scroll/lazy_row_list.h"
#include "kit/text/markdown_view.h"
#include "kit/text/selectable_text.h"
#include "kit/theme/app_theme.h"
#include "planned_creation/views/task_detail_styles.h"
#include "scheduled_tasks/views/task_detail_parts.h"
#include "support/console_capture.h"

#include <QScrollArea>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextDocument>
#include <gtest/gtest.h>

using namespace mofan;
using mofan::test::plannedHuman;

namespace {

// Adds readers for the platform chips and two planned times to the shared environment, whose
// openPanel, press and panel drive most of the tests here.
class TaskDetailPanelTest : public test::TaskDetailViewEnv {
protected:
    // The texts of the platform chips, in order: label, then "(name)" when shown.
    static QStringList chipTexts(const QWidget* root)
    {
        QStringList texts;
        for (const TaskPlatformChip* chip : root->findChildren<TaskPlatformChip*>())
            texts << (chip->userText().isEmpty() ? chip->label() : chip->label() + ' ' + chip->userText());
        return texts;
    }
    // Walks the chips in the same order as chipTexts, so the text and the colour at one index
    // belong to the same chip.
    static QList<QColor> chipColors(const QWidget* root)
    {
        QList<QColor> colors;
        for (const TaskPlatformChip* chip : root->findChildren<TaskPlatformChip*>())
            colors << chip->color();
        return colors;
    }
    // Both times are 09:05 and taken from plannedNow, so a task planned for one or the other
    // differs only in its day.
    const QDateTime today = QDateTime(plannedNow().date(), QTime(9, 5));
    const QDateTime tomorrow = QDateTime(plannedNow().date().addDays(1), QTime(9, 5));
};

TEST_F(TaskDetailPanelTest, TheButtonsFollowTheStatusAndTheDay)
{
    struct Case {
        TaskStatus status;
        bool edit;
        bool details;
    };
    // Edit and details exclude each other, and a task in progress offers neither. The runner
    // button is missing from the table because it depends on the day alone.
    const Case cases[] = {
        {TaskStatus::scheduled, true, false},  {TaskStatus::paused, true, false},
        {TaskStatus::inProgress, false, false}, {TaskStatus::completed, false, true},
        {TaskStatus::failed, false, true},     {TaskStatus::timeout, false, true},
        {TaskStatus::cancelled, false, true},
    };
    for (const Case& c : cases) {
        // Each status is tried on both days, 14 panels in all; the trace names the pair that
        // failed.
        for (const bool onToday : {true, false}) {
            SCOPED_TRACE(toString(c.status).toStdString() + (onToday ? " today" : " tomorrow"));
            TaskDetailPanel* shown = openPanel(plannedTask(c.status, onToday ? today : tomorrow));
            ASSERT_NE(shown, nullptr);
            EXPECT_EQ(shown->editButton() != nullptr, c.edit);
            EXPECT_EQ(shown->detailsButton() != nullptr, c.details);
            EXPECT_EQ(shown->runnerButton() != nullptr, onToday);
            ASSERT_NE(shown->deleteButton(), nullptr);
            ASSERT_NE(shown->closeButton(), nullptr);
            // The EXPECT above does not stop the test, so each optional button is checked for null
            // before its tooltip is read.
            if (shown->editButton()) {
                EXPECT_EQ(shown->editButton()->tooltip()->message(), "编辑任务");
            }
            if (shown->runnerButton()) {
                EXPECT_EQ(shown->runnerButton()->tooltip()->message(), "显示任务执行面板");
            }
            if (shown->detailsButton()) {
                EXPECT_EQ(shown->detailsButton()->tooltip()->message(), "查看任务详情");
            }
            EXPECT_EQ(shown->closeButton()->tooltip()->message(), "关闭");
            // The panel is closed before the next pair, and the check after it makes sure that a
            // later openPanel is not confused by an old one.
            press(shown->closeButton());
            EXPECT_EQ(panel(), nullptr);
        }
    }
}

TEST_F(TaskDetailPanelTest, ThePopoverOpensBesideTheAnchorAndStaysInTheWindow)
{
    const QSize window(1280, 960);
    struct Case {
        const char* name;
        QRect anchor;
        QPoint expected;
    };
    // The card is 380 by 400. For "right", x is 100 + 120 + 8 = 228 and y is the anchor's middle
    // 420 less half the card, 220. For "left", only 300 px remain to the right where 388 are
    // needed, so x is 600 - 8 - 380 = 212. For "centred", the 387 px on the left are one short as
    // well, so x is (1280 - 380) / 2 = 450. For "top", 100 - 200 would be -100 and is raised to 8.
    // For "bottom", 935 - 200 = 735 is lowered to 960 - 400 - 8 = 552.
    const Case cases[] = {
        // Room on the right: 8 px right of the anchor, its middle level with the anchor's.
        {"right", QRect(100, 400, 120, 40), QPoint(228, 220)},
        // The right edge 300 px from the window's: to the anchor's left.
        {"left", QRect(600, 400, 380, 40), QPoint(212, 220)},
        // And closer than 388 px to the left edge too: centred.
        {"centred", QRect(387, 400, 593, 40), QPoint(450, 220)},
        // The anchor's centre 100 px below the top: the top at 8.
        {"top", QRect(100, 80, 120, 40), QPoint(228, 8)},
        // Near the bottom: 8 px above the window's bottom.
        {"bottom", QRect(100, 920, 120, 30), QPoint(228, 552)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The position is a plain function of the anchor and the window's size, so these cases
        // need no panel on screen.
        const QPoint at = taskDetailPopoverPosition(c.anchor, window);
        EXPECT_EQ(at, c.expected);
        EXPECT_TRUE(QRect(QPoint(0, 0), window).contains(QRect(at, TaskDetailPanel::kPopoverSize)));
    }
    // Whatever the anchor, the card never leaves a window it fits in.
    for (int x = -50; x <= 1330; x += 70) {
        // The grid also holds anchors partly or wholly outside the window, such as one starting at
        // x = 1280, and the card must fit for those too.
        for (int y = -50; y <= 1010; y += 70) {
            const QPoint at = taskDetailPopoverPosition(QRect(x, y, 90, 30), window);
            EXPECT_TRUE(QRect(QPoint(0, 0), window).contains(QRect(at, TaskDetailPanel::kPopoverSize)))
                << x << "," << y;
        }
    }

    // Shown: the card at that place and size, closed by a tap beside it.
    TaskDetailPanel::Params params = panelParams(plannedTask(TaskStatus::scheduled));
    // The anchor of the "left" case, so the real panel must land on the computed (212, 220).
    params.anchorRect = QRect(600, 400, 380, 40);
    TaskDetailPanel* shown = openPanel(std::move(params));
    ASSERT_NE(shown, nullptr);
    EXPECT_TRUE(shown->isPopover());
    // mapTo gives the card's corner in window coordinates, the ones the anchor was given in.
    EXPECT_EQ(QRect(shown->mapTo(window_.get(), QPoint(0, 0)), shown->size()), QRect(QPoint(212, 220), QSize(380, 400)));
    // A change of the window's size afterwards does not move it.
    window_->resize(1100, 900);
    test::processPendingEvents();
    EXPECT_EQ(shown->mapTo(window_.get(), QPoint(0, 0)), QPoint(212, 220));
    QWidget* layer = shown->parentWidget();
    // The click goes to the layer that holds the card; (50, 50) is left of and above the card at
    // (212, 220).
    QTest::mouseClick(layer, Qt::LeftButton, {}, QPoint(50, 50));
    test::processPendingEvents();
    EXPECT_EQ(panel(), nullptr);
}

TEST_F(TaskDetailPanelTest, WithoutAnAnchorItIsACentredDialogAsHighAsItsContent)
{
    TaskDetailPanel* shown = openPanel(plannedTask(TaskStatus::scheduled));
    ASSERT_NE(shown, nullptr);
    EXPECT_FALSE(shown->isPopover());
    // Insets of 24 px on each side take 48 px off the window's width, which also puts the left
    // edge at 24.
    EXPECT_EQ(shown->width(), 1280 - 48);
    EXPECT_LT(shown->height(), 960 - 48) << "a short task leaves room";
    const QPoint at = shown->mapTo(window_.get(), QPoint(0, 0));
    EXPECT_EQ(at.x(), 24);
    // The tolerance of 1 px allows for rounding when the free height is odd.
    EXPECT_NEAR(at.y(), (960 - shown->height()) / 2, 1);

    // A long task fills the window's height less the insets and scrolls.
    press(shown->closeButton());
    // A completed task is used because a scheduled one would not show its result, and 120
    // paragraphs are far more than the window can hold.
    ScheduledTask task = plannedTask(TaskStatus::completed);
    QString markdown;
    for (int i = 0; i < 120; ++i)
        markdown += QStringLiteral("第%1段：正文内容。\n\n").arg(i);
    task.executionResult = Json{{"content", markdown.toStdString()}};
    shown = openPanel(task);
    // The markdown view is not complete at once, so the test waits for it before measuring; the
    // height read earlier could still be that of a part of the text.
    test::pumpUntil([&] { return shown->resultBody()->markdownView()->isComplete(); });
    finishAnimations();
    // The card stops growing at 960 - 48 = 912 px, and from there its body scrolls.
    EXPECT_EQ(shown->height(), 960 - 48);
    EXPECT_GT(shown->body()->verticalScrollBar()->maximum(), 0);
}

TEST_F(TaskDetailPanelTest, TheEntranceFadesAndGrowsTheCardIn)
{
    // Calls showTaskDetailPanel itself instead of openPanel, so that the entrance can be read at
    // its very start.
    TaskDetailPanel* shown = showTaskDetailPanel(window_.get(), panelParams(plannedTask(TaskStatus::scheduled)));
    ASSERT_NE(shown, nullptr);
    ScaleFadeIn* entrance = shown->entrance();
    EXPECT_TRUE(entrance->isRunning());
    EXPECT_DOUBLE_EQ(entrance->scale(), 0.95);
    EXPECT_DOUBLE_EQ(entrance->opacity(), 0.0);
    // The test drives the animation through the clock: 125 lands about halfway, and the further
    // 130 bring it to 255, past the end.
    clock_->advance(125);
    EXPECT_NEAR(entrance->progress(), 0.5, 0.07);
    clock_->advance(130);
    EXPECT_FALSE(entrance->isRunning());
    EXPECT_DOUBLE_EQ(entrance->scale(), 1.0);
    // A finished entrance must take its graphics effect off the card, not leave one at full
    // opacity.
    EXPECT_EQ(shown->graphicsEffect(), nullptr) << "the card paints as itself once in";
}

TEST_F(TaskDetailPanelTest, TheProgressLineShowsOnlyWhileInProgressWithProgress)
{
    struct Case {
        TaskStatus status;
        double progress;
        QString line;
    };
    // The panel rounds where the full dialog cuts: 0.125 is 12.5 and reads 13%, while 0.994 is
    // 99.4 and reads 99%. A progress of 0 gives no line even while in progress, and other statuses
    // give none at any of the progress values tried.
    const Case cases[] = {
        {TaskStatus::inProgress, 0.125, "进度: 13%"}, {TaskStatus::inProgress, 0.5, "进度: 50%"},
        {TaskStatus::inProgress, 0.994, "进度: 99%"}, {TaskStatus::inProgress, 0.0, ""},
        {TaskStatus::scheduled, 0.5, ""},             {TaskStatus::completed, 1.0, ""},
    };
    for (const Case& c : cases) {
        ScheduledTask task = plannedTask(c.status);
        task.progress = c.progress;
        TaskDetailPanel* shown = openPanel(task);
        EXPECT_EQ(shown->progressText(), c.line) << c.progress;
        // True for the first case alone; it ties the value returned by progressText to what is on
        // screen.
        EXPECT_EQ(test::showsText(shown, "进度: 13%"), c.line == "进度: 13%");
        // The bar and the text come and go together.
        const bool hasBar = !shown->findChildren<TaskProgressBar*>().isEmpty();
        EXPECT_EQ(hasBar, !c.line.isEmpty());
        press(shown->closeButton());
    }
}

TEST_F(TaskDetailPanelTest, TheStatusBoxShowsTheLabelAndThePlannedTime)
{
    // Single-digit month, day and hour show that the planned time is padded with zeros.
    ScheduledTask task = plannedTask(TaskStatus::timeout, QDateTime(QDate(2026, 3, 5), QTime(9, 5)));
    TaskDetailPanel* shown = openPanel(task);
    EXPECT_TRUE(test::showsText(shown, "已超时"));
    EXPECT_TRUE(test::showsText(shown, "2026年03月05日 09:05"));
    EXPECT_TRUE(test::showsText(shown, "任务详情"));
    // The task's title is read through the SelectableText widgets, by their full text.
    QStringList titles;
    for (const SelectableText* text : shown->findChildren<SelectableText*>())
        titles << text->fullText();
    EXPECT_TRUE(titles.contains("春季护肤指南"));
}

TEST_F(TaskDetailPanelTest, TheVirtualHumanFallsBackToThePagesFirst)
{
    VirtualHuman first = plannedHuman("vh1");
    first.name = "xiaomo";
    first.title = "科技博主";
    VirtualHuman second = plannedHuman("vh2");
    second.name = "阿澄";
    humans_ = {first, second};
    struct Case {
        Nullable<QString> id;
        QString name;
        QString subtitle;
        QString initial;
    };
    const Case cases[] = {
        {QString("vh2"), "阿澄", "虚拟助手", "阿"},
        {QString("vh9"), "xiaomo", "科技博主", "X"},
        {QString(""), "xiaomo", "科技博主", "X"},
        {{}, "xiaomo", "科技博主", "X"},
    };
    for (const Case& c : cases) {
        ScheduledTask task = plannedTask(TaskStatus::scheduled);
        task.virtualHumanId = c.id;
        TaskDetailPanel* shown = openPanel(task);
        ASSERT_NE(shown->virtualHumanCard(), nullptr);
        EXPECT_EQ(shown->virtualHumanCard()->nameText(), c.name);
        EXPECT_EQ(shown->virtualHumanCard()->subtitleText(), c.subtitle);
        EXPECT_EQ(shown->virtualHumanCard()->avatar()->initial(), c.initial);
        EXPECT_TRUE(test::showsText(shown, "执行虚拟人"));
        // Closed within the loop, so each case reads the card of its own panel.
        press(shown->closeButton());
    }
    // With nobody to fall back to, the whole section goes, even though the task names an id.
    humans_.clear();
    ScheduledTask task = plannedTask(TaskStatus::scheduled);
    task.virtualHumanId = QString("vh1");
    TaskDetailPanel* shown = openPanel(task);
    EXPECT_EQ(shown->virtualHumanCard(), nullptr);
    EXPECT_FALSE(test::showsText(shown, "执行虚拟人"));
}

TEST_F(TaskDetailPanelTest, AccountChipsNameThePlatformOrTheIdInGrey)
{
    accounts_ = {test::plannedAccount("a1", "toutiao"), test::plannedAccount("a2", "shipinhao"),
                 test::plannedAccount("a3", "weixin"), test::plannedAccount("a4", "xiaohongshu")};
    // Without a user name the chip shows its label alone, with no empty brackets.
    accounts_[1].platformUsername.clear();
    ScheduledTask task = plannedTask(TaskStatus::scheduled);
    task.shouldPublish = true;
    // One platform key is enough to show the section. It does not filter the accounts: all six ids
    // below get a chip although only toutiao is named.
    task.targetPlatformIds = {"toutiao"};
    // The order differs from accounts_ on purpose, since the chips must follow the task's ids.
    task.targetAccountIds = {"a4", "a2", "a3", "gone-1", "zhihu-9", "a1"};
    TaskDetailPanel* shown = openPanel(task);
    EXPECT_TRUE(test::showsText(shown, "发布平台"));
    // Known accounts are labelled by platform; shipinhao and weixin have no entry in the table and
    // show their key. An id without an account is put through the table itself: zhihu-9 contains
    // zhihu and gets that name and colour, while gone-1 matches nothing and shows the id in grey.
    EXPECT_EQ(chipTexts(shown), (QStringList{"小红书 (账号a4)", "shipinhao", "weixin (账号a3)", "gone-1", "知乎",
                                             "头条 (账号a1)"}));
    const QColor grey(0x9E, 0x9E, 0x9E);
    EXPECT_EQ(chipColors(shown), (QList<QColor>{QColor(0xFF, 0x52, 0x52), grey, grey, grey, QColor(0x21, 0x96, 0xF3),
                                                 QColor(0xD3, 0x2F, 0x2F)}));
    press(shown->closeButton());

    // Without platform keys, or without publishing, no section at all.
    task.targetPlatformIds.clear();
    // The account ids are still set here, so the missing section is due to the empty platform keys
    // alone.
    shown = openPanel(task);
    EXPECT_FALSE(test::showsText(shown, "发布平台"));
    EXPECT_TRUE(chipTexts(shown).isEmpty());
    press(shown->closeButton());
    task.targetPlatformIds = {"toutiao"};
    // The platform key is restored first, so that only the publishing flag differs from the panel
    // that showed chips.
    task.shouldPublish = false;
    shown = openPanel(task);
    EXPECT_FALSE(test::showsText(shown, "发布平台"));
}

TEST_F(TaskDetailPanelTest, ThePlatformTableTestsSubstringsInOrder)
{
    // A key needs only to contain an entry's text, as wechat_mp does. A key that matches nothing
    // comes back unchanged as its own label, in grey, and an empty key therefore gives an empty
    // label.
    const std::tuple<QString, QString, QColor> rows[] = {
        {"weibo", "微博", QColor(0xF4, 0x43, 0x36)},      {"wechat_mp", "微信", QColor(0x4C, 0xAF, 0x50)},
        {"bilibili", "B站", QColor(0xFF, 0x40, 0x81)},    {"douyin", "抖音", QColor(0x00, 0xBC, 0xD4)},
        {"toutiao", "头条", QColor(0xD3, 0x2F, 0x2F)},    {"xiaohongshu", "小红书", QColor(0xFF, 0x52, 0x52)},
        {"baijiahao", "百家号", QColor(0x21, 0x96, 0xF3)}, {"zhihu", "知乎", QColor(0x21, 0x96, 0xF3)},
        {"kuaishou", "快手", QColor(0xFF, 0x98, 0x00)},   {"shipinhao", "shipinhao", QColor(0x9E, 0x9E, 0x9E)},
        // The earlier entry wins, and case counts.
        {"weibo_douyin", "微博", QColor(0xF4, 0x43, 0x36)}, {"Zhihu", "Zhihu", QColor(0x9E, 0x9E, 0x9E)},
        {"", "", QColor(0x9E, 0x9E, 0x9E)},
    };
    for (const auto& [key, label, color] : rows) {
        EXPECT_EQ(taskPlatformLabel(key), label) << key.toStdString();
        EXPECT_EQ(taskPlatformColor(key, AppTheme::defaultLight()), color) << key.toStdString();
    }
}

TEST_F(TaskDetailPanelTest, TheResultShowsForFinishedTasksAsMarkdownOrThePrintedMap)
{
    struct Case {
        const char* name;
        TaskStatus status;
        Nullable<Json> result;
        bool section;
        bool noResult;
        QString printed; // empty for markdown
    };
    const Case cases[] = {
        {"completed, empty map", TaskStatus::completed, Json::object(), true, false, "{}"},
        {"failed, no result", TaskStatus::failed, {}, true, true, ""},
        {"scheduled with a result", TaskStatus::scheduled, Json{{"content", "x"}}, false, false, ""},
        {"timeout with a result", TaskStatus::timeout, Json{{"content", "x"}}, false, false, ""},
        {"empty content", TaskStatus::completed, Json{{"content", ""}, {"n", 2}}, true, false, "{content: , n: 2}"},
        {"no content", TaskStatus::failed,
         Json{{"error", "超时"}, {"tags", Json::array({"a", 1.5, nullptr})}, {"inner", Json{{"k", "v"}}},
              {"missing", nullptr}, {"ok", false}},
         true, false, "{error: 超时, tags: [a, 1.5, null], inner: {k: v}, missing: null, ok: false}"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScheduledTask task = plannedTask(c.status);
        task.executionResult = c.result;
        TaskDetailPanel* shown = openPanel(task);
        EXPECT_EQ(test::showsText(shown, "执行结果"), c.section);
        EXPECT_EQ(shown->showsNoResult(), c.noResult);
        EXPECT_EQ(test::showsText(shown, "无执行结果"), c.noResult);
        if (!c.printed.isEmpty()) {
            ASSERT_NE(shown->resultBody(), nullptr);
            EXPECT_EQ(shown->resultBody()->content(), TaskResultBody::Content::printed);
            EXPECT_EQ(shown->resultBody()->printedText(), c.printed);
        } else if (!c.section || c.noResult) {
            EXPECT_EQ(shown->resultBody(), nullptr);
        }
        press(shown->closeButton());
    }
}

TEST_F(TaskDetailPanelTest, MarkdownContentRendersAndAContentThatIsNoTextIsLogged)
{
    ScheduledTask task = plannedTask(TaskStatus::completed);
    task.executionResult = Json{{"content", "# 标题\n\n正文 `代码` ![图](http://127.0.0.1/x.png)"}};
    TaskDetailPanel* shown = openPanel(task);
    ASSERT_NE(shown->resultBody(), nullptr);
    ASSERT_EQ(shown->resultBody()->content(), TaskResultBody::Content::markdown);
    // The first block carries the heading's text without its mark, and the level is kept in the
    // block's format.
    const QTextBlock first = shown->resultBody()->markdownView()->document()->firstBlock();
    EXPECT_EQ(first.text(), "标题");
    EXPECT_EQ(first.blockFormat().headingLevel(), 1);
    press(shown->closeButton());

    // Capturing starts only now, before the second panel opens, so the markdown panel above adds
    // nothing to it.
    test::ConsoleCapture console;
    // Content that is a number cannot be rendered, so the panel prints the whole map, the note
    // included, and logs a message.
    task.executionResult = Json{{"content", 42}, {"note", "x"}};
    shown = openPanel(task);
    ASSERT_NE(shown->resultBody(), nullptr);
    EXPECT_EQ(shown->resultBody()->printedText(), "{content: 42, note: x}");
    const QStringList lines = console.texts();
    // Other lines may be captured too, so it is enough that one of them starts with the message.
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(),
                            [](const QString& line) { return line.startsWith("执行结果解析失败: "); }))
        << lines.join('\n').toStdString();
}

TEST_F(TaskDetailPanelTest, TwoHundredLogLinesScrollInsideTheBox)
{
    ScheduledTask task = plannedTask(TaskStatus::failed);
    // The minute is i % 60 in two digits: step 1 gives 10:01 and step 200 gives 10:20.
    for (int i = 1; i <= 200; ++i)
        task.executionLogs << QStringLiteral("[10:%1] 第%2步").arg(i % 60, 2, 10, QLatin1Char('0')).arg(i);
    TaskDetailPanel* shown = openPanel(task);
    ASSERT_NE(shown->logList(), nullptr);
    EXPECT_TRUE(test::showsText(shown, "执行日志"));
    EXPECT_EQ(shown->logCountText(), "200");
    EXPECT_TRUE(test::showsText(shown, "200"));
    LazyRowList* logs = shown->logList();
    // The height limit applies to the box around the list, so the list's parent is measured.
    EXPECT_LE(logs->parentWidget()->height(), TaskDetailPanel::kLogBoxMaxHeight);
    EXPECT_GT(logs->verticalScrollBar()->maximum(), 0);
    // Far fewer than the 200 rows may exist before scrolling, whatever the exact number that fits.
    EXPECT_LT(logs->builtRowCount(), 60) << "rows are built as they scroll in";
    // The first row reads "1. " and its line.
    QWidget* first = logs->rowWidget(0);
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(test::showsText(first, "1. "));
    // The number and the line are separate texts: the selectable one holds the log line without
    // "1. ".
    EXPECT_EQ(first->findChild<SelectableText*>()->fullText(), "[10:01] 第1步");

    // Rows count from 0, so row 199 is the line numbered 200.
    logs->scrollToRow(199);
    test::processPendingEvents();
    QWidget* last = logs->rowWidget(199);
    ASSERT_NE(last, nullptr);
    EXPECT_TRUE(last->isVisible());
    EXPECT_TRUE(test::showsText(last, "200. "));
    // The row widget fetched before the scroll must not be used after this point; rowWidget gives
    // null for a row that is no longer built.
    EXPECT_EQ(logs->rowWidget(0), nullptr) << "rows far out of view go";
    EXPECT_EQ(logs->verticalScrollBar()->value(), logs->verticalScrollBar()->maximum());

    press(shown->closeButton());
    // With no log lines both the list and its heading are left out.
    task.executionLogs.clear();
    shown = openPanel(task);
    EXPECT_EQ(shown->logList(), nullptr);
    EXPECT_FALSE(test::showsText(shown, "执行日志"));
}

// Asks three times on the same panel: cancel and Escape must leave the task and the panel alone,
// and only the confirm button deletes and closes.
TEST_F(TaskDetailPanelTest, OnlyDeleteInTheQuestionDeletesTheTask)
{
    TaskDetailPanel* shown = openPanel(plannedTask(TaskStatus::scheduled));
    press(shown->deleteButton());
    auto* question = window_->findChild<DecisionDialog*>();
    ASSERT_NE(question, nullptr);
    EXPECT_EQ(question->titleLabel()->text(), "确认删除");
    // The message quotes the task's title, so the user sees which task is meant.
    EXPECT_EQ(question->messageLabel()->text(), "确定要删除任务\"春季护肤指南\"吗？");
    EXPECT_EQ(question->cancelButton()->params().text, "取消");
    EXPECT_EQ(question->confirmButton()->params().text, "删除");
    click(question->cancelButton());
    test::processPendingEvents();
    EXPECT_TRUE(deletedTasks_.empty());
    // Compares the pointer, so a panel that was closed and opened again would not pass.
    ASSERT_EQ(panel(), shown) << "cancelling closes the question only";

    press(shown->deleteButton());
    question = window_->findChild<DecisionDialog*>();
    ASSERT_NE(question, nullptr);
    // The key goes to the widget with the focus, as a real key press would, or to the question
    // itself when nothing has the focus.
    QTest::keyClick(question->window()->focusWidget() ? question->window()->focusWidget() : question, Qt::Key_Escape);
    test::processPendingEvents();
    EXPECT_TRUE(deletedTasks_.empty());

    press(shown->deleteButton());
    // Looked up again after each press, because the earlier question has been closed.
    question = window_->findChild<DecisionDialog*>();
    ASSERT_NE(question, nullptr);
    click(question->confirmButton());
    test::processPendingEvents();
    // Asserts the count before front() is read; one entry also shows that the two refused
    // questions added nothing.
    ASSERT_EQ(deletedTasks_.size(), 1u);
    EXPECT_EQ(deletedTasks_.front().id, "task-1");
    EXPECT_EQ(panel(), nullptr);
}

TEST_F(TaskDetailPanelTest, TheRunnerButtonClosesThePanelFirst)
{
    // Planned for today, since the runner button is offered only on the task's own day.
    TaskDetailPanel* shown = openPanel(plannedTask(TaskStatus::completed, today));
    press(shown->runnerButton());
    // Each entry records whether the panel was still open when the runner was asked to show. A
    // single false means one request, made after the panel had closed.
    ASSERT_EQ(runnerShownWithPanelOpen_.size(), 1u);
    EXPECT_FALSE(runnerShownWithPanelOpen_.front());
    test::processPendingEvents();
    EXPECT_EQ(panel(), nullptr);
}

TEST_F(TaskDetailPanelTest, DetailsOpenTheFullDialogOverThePanel)
{
    humans_ = {plannedHuman("vh1")};
    // A timed out task is one of those that offer the details button.
    ScheduledTask task = plannedTask(TaskStatus::timeout);
    task.virtualHumanId = QString("vh1");
    TaskDetailPanel* shown = openPanel(task);
    press(shown->detailsButton());
    finishAnimations();
    auto* dialog = window_->findChild<TaskDetailDialog*>();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->taskTitle()->text(), "春季护肤指南");
    EXPECT_EQ(dialog->size(), QSize(1024, 768));
    // Checked while the dialog is open and again after it closes: the dialog must neither replace
    // nor close the panel.
    EXPECT_EQ(panel(), shown) << "the panel stays open beneath";
    press(dialog->closeButton());
    finishAnimations();
    EXPECT_EQ(window_->findChild<TaskDetailDialog*>(), nullptr);
    EXPECT_EQ(panel(), shown);
}

TEST_F(TaskDetailPanelTest, EditOpensTheEditorAndItsSaveAndDeleteReachTheOpener)
{
    humans_ = {plannedHuman("vh1"), plannedHuman("vh2")};
    // Paused tasks offer the edit button, and a time on the next day keeps the save from being
    // refused as already past.
    ScheduledTask task = plannedTask(TaskStatus::paused, tomorrow);
    task.virtualHumanId = QString("vh2");
    task.shouldPublish = true;
    task.targetAccountIds = {"a1"};
    task.targetPlatformIds = {"toutiao"};
    task.executionLogs = {"已暂停"};
    TaskDetailPanel* shown = openPanel(task);
    press(shown->editButton());
    // The editor and its form appear after the press, not during it. The dialog is tested first in
    // the condition because it is null until then.
    ASSERT_TRUE(test::pumpUntil([this] { return dialog() && dialog()->form(); }));
    settle();
    EXPECT_EQ(panel(), nullptr) << "the panel closes as the editor opens";
    // Read only before the save, which closes the editor the draft belongs to.
    const TaskDraft& opened = draft();
    EXPECT_EQ(opened.id, "task-1");
    EXPECT_TRUE(opened.isEditing);
    EXPECT_EQ(opened.title, "春季护肤指南");
    EXPECT_EQ(opened.scheduledTime, tomorrow);
    ASSERT_TRUE(opened.virtualHuman.hasValue());
    EXPECT_EQ(opened.virtualHuman->id, "vh2");
    // The draft carries the whole account list to choose from, while the chosen ones are kept
    // apart in targetAccountIds.
    EXPECT_EQ(opened.accounts, accounts_);
    EXPECT_EQ(opened.targetAccountIds, QStringList{"a1"});

    click(dialog()->footer()->mainButton());
    ASSERT_TRUE(test::pumpUntil([this] { return !savedTasks_.empty(); }));
    EXPECT_EQ(savedTasks_.front().id, "task-1");
    // Saving turns the paused task into a scheduled one.
    EXPECT_EQ(savedTasks_.front().status, TaskStatus::scheduled);
    EXPECT_EQ(savedTasks_.front().virtualHumanId, Nullable<QString>(QString("vh2")));
    // Waits until the first editor is gone, so that the lookup in the second half cannot find it.
    ASSERT_TRUE(test::pumpUntil([this] { return dialog() == nullptr; }));

    // The editor's delete hands the panel's task to the opener.
    shown = openPanel(task);
    press(shown->editButton());
    ASSERT_TRUE(test::pumpUntil([this] { return dialog() && dialog()->form(); }));
    settle();
    // The header offers a delete button as the draft edits an existing task; asserted because it
    // is clicked next.
    ASSERT_NE(dialog()->header()->deleteButton(), nullptr);
    click(dialog()->header()->deleteButton());
    auto* question = window_->findChild<DecisionDialog*>();
    ASSERT_NE(question, nullptr);
    click(question->confirmButton());
    ASSERT_TRUE(test::pumpUntil([this] { return !deletedTasks_.empty(); }));
    EXPECT_EQ(deletedTasks_.front().id, "task-1");
    // Still paused, although the save above produced a scheduled task: the opener gets the task
    // the second panel was opened with, not one rebuilt from the draft.
    EXPECT_EQ(deletedTasks_.front().status, TaskStatus::paused);
}

} // namespace
