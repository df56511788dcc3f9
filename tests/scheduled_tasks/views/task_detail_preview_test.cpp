// The task preview as a user reads it: the status line and progress bar, the
// virtual human and account blocks with their stand-ins, the result as
// markdown or as the printed map, the coloured log lines, and closing.
#include "scheduled_tasks/views/task_detail_preview.h"

#include "scheduled_tasks/views/runner_views_test_env.h"
#include "scheduled_tasks/views/runner_view_styles.h"

#include "kit/icons/svg_icon.h"
#include "kit/text/general_text.h"
#include "kit/text/markdown_view.h"
#include "kit/text/selectable_text.h"
#include "kit/theme/app_theme.h"
#include "records/json.h"
#include "support/console_capture.h"

#include <QAbstractTextDocumentLayout>
#include <QImage>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextTable>

using namespace mofan;
using namespace mofan::test;

namespace {

// Fixture for the preview's widgets. Most tests build a section straight from a hand-made task and
// read its accessors or its visible texts, with no server or controller involved. Only the closing
// test runs a real controller, because the previewed task is state the controller holds. A section
// takes its data when it is constructed, so a test that changes the task builds a new section
// afterwards.
class TaskDetailPreviewTest : public RunnerViewsTestEnv {
protected:
    // Sets only the id, title, time and status. Logs, result, virtual human and accounts keep
    // their defaults, so each test fills in just the field it checks, and the bare task doubles as
    // the case with nothing to show.
    static ScheduledTask previewTask(TaskStatus status = TaskStatus::completed)
    {
        ScheduledTask task;
        task.id = QStringLiteral("t1");
        task.title = QStringLiteral("春季护肤指南");
        task.scheduledTime = QDateTime(QDate(2025, 3, 1), QTime(11, 40));
        task.status = status;
        return task;
    }
    // Searches the whole widget tree but returns GeneralText only, so text drawn by other widgets
    // is not in the list. isVisibleTo is needed because most sections here are never shown:
    // isVisible would be false for every child, while this asks whether the text would appear once
    // root does.
    static QStringList previewTexts(const QWidget* root)
    {
        QStringList texts;
        for (const GeneralText* text : root->findChildren<GeneralText*>())
            if (text->isVisibleTo(root))
                texts << text->text();
        return texts;
    }
};

TEST_F(TaskDetailPreviewTest, TheBarIsFullForACompletedTaskAndClampedOtherwise)
{
    struct Case {
        TaskStatus status;
        double progress;
        double bar;
        QString percent;
    };
    // A completed task fills the bar whatever its progress says, here 0.0. Other statuses clamp to
    // 0..1, so 1.7 gives 1.0 and -0.2 gives 0.0. The percentage is cut off, not rounded: 0.456
    // reads 45% and 0.999 reads 99%, so an unfinished task does not claim 100% early.
    const Case cases[] = {
        {TaskStatus::completed, 0.0, 1.0, "100%"},  {TaskStatus::inProgress, 1.7, 1.0, "100%"},
        {TaskStatus::failed, -0.2, 0.0, "0%"},      {TaskStatus::inProgress, 0.456, 0.456, "45%"},
        {TaskStatus::scheduled, 0.999, 0.999, "99%"},
    };
    for (const Case& c : cases) {
        ScheduledTask task = previewTask(c.status);
        task.progress = c.progress;
        TaskStatusSummary summary(task);
        EXPECT_DOUBLE_EQ(summary.barValue(), c.bar);
        EXPECT_EQ(summary.percentText(), c.percent);
        // The expected label and colour come from the same lookup the summary should use, so this
        // checks the wiring only. The literal values are pinned in the next test.
        const TaskStatusStyle style = taskStatusStyleOf(c.status, AppTheme::defaultLight());
        EXPECT_EQ(summary.statusText(), QStringLiteral("状态: ") + style.label);
        EXPECT_EQ(summary.statusColor(), style.color);
        EXPECT_EQ(summary.plannedTimeText(), QStringLiteral("计划时间: 2025-03-01 11:40"));
    }
}

TEST_F(TaskDetailPreviewTest, EveryStatusHasItsLabelColourAndOwnGlyph)
{
    const std::tuple<TaskStatus, QString, QColor> rows[] = {
        {TaskStatus::scheduled, "计划中", QColor(0x21, 0x96, 0xF3)},
        {TaskStatus::inProgress, "进行中", QColor(0xFF, 0x98, 0x00)},
        {TaskStatus::completed, "已完成", QColor(0x4C, 0xAF, 0x50)},
        {TaskStatus::failed, "失败", QColor(0xF4, 0x43, 0x36)},
        {TaskStatus::paused, "已暂停", QColor(0x9E, 0x9E, 0x9E)},
        {TaskStatus::timeout, "已超时", QColor(0xFF, 0x57, 0x22)},
        {TaskStatus::cancelled, "已取消", QColor(0x9E, 0x9E, 0x9E)},
    };
    // Paused and cancelled share one grey, so colour alone cannot tell them apart and the glyph
    // has to. The set merges equal SVG sources: if two statuses shared a drawing, its size would
    // be 6 instead of 7.
    QSet<QByteArray> glyphs;
    for (const auto& [status, label, color] : rows) {
        EXPECT_EQ(taskStatusStyleOf(status, AppTheme::defaultLight()).label, label);
        EXPECT_EQ(taskStatusStyleOf(status, AppTheme::defaultLight()).color, color);
        // No parent is passed for the glyph, so the test owns it and frees it on each round.
        std::unique_ptr<SvgIcon> glyph(taskStatusGlyph(status, 20, color));
        EXPECT_TRUE(glyph->isLoaded()) << label.toStdString();
        glyphs.insert(taskStatusGlyphSvg(status));
    }
    EXPECT_EQ(glyphs.size(), 7);
}

TEST_F(TaskDetailPreviewTest, PlatformLabelsComeFromTheTableOrTheKeyItself)
{
    // A key without a table entry is returned unchanged, and an empty key stays empty. The lookup
    // is case-sensitive: "wechat" becomes 微信, but "WeChat" comes back as it is.
    const std::pair<QString, QString> rows[] = {
        {"weibo", "微博"},    {"wechat", "微信"},   {"bilibili", "B站"},   {"douyin", "抖音"},
        {"toutiao", "头条"},  {"xiaohongshu", "小红书"}, {"baijiahao", "百家号"}, {"zhihu", "知乎"},
        {"kuaishou", "快手"}, {"shipinhao", "shipinhao"}, {"", ""},         {"WeChat", "WeChat"},
    };
    for (const auto& [key, label] : rows)
        EXPECT_EQ(platformLabelOf(key), label) << key.toStdString();
}

TEST_F(TaskDetailPreviewTest, LogLinesAreColouredByTheirFirstMatchingWord)
{
    const QColor red(0xF4, 0x43, 0x36);
    const QColor green(0x4C, 0xAF, 0x50);
    const QColor orange(0xFF, 0x98, 0x00);
    const QColor grey(0x9E, 0x9E, 0x9E);
    const QColor blueGrey(0x60, 0x7D, 0x8B);
    // Two rows hold competing words. The first has both 失败 and 完成 and must be red; the warning row
    // also contains 完成 and must be orange, not green. A line with none of the words gets two
    // different colours, while a matching line uses one colour for both parts.
    const std::pair<QString, TaskLogLineColors> rows[] = {
        {"创作失败，但发布完成", {red, red}},
        {"发生错误", {red, red}},
        {"警告: 完成度不足", {orange, orange}},
        {"内容生成完成", {green, green}},
        {"发布成功", {green, green}},
        {"开始执行任务", {grey, blueGrey}},
    };
    for (const auto& [line, colours] : rows)
        EXPECT_EQ(logLineColor(line, AppTheme::defaultLight()), colours) << line.toStdString();

    ScheduledTask task = previewTask();
    // The same rule seen through the widget: one row per log line, kept in log order, with the
    // text unchanged.
    task.executionLogs = {"创作失败，但发布完成", "内容生成完成", "开始执行任务"};
    TaskLogList list(task.executionLogs);
    ASSERT_EQ(list.lines().size(), 3);
    EXPECT_FALSE(list.isEmptyLog());
    EXPECT_EQ(list.lines().at(0)->colors().text, red);
    EXPECT_EQ(list.lines().at(1)->colors().text, green);
    // The extra parentheses keep the macro from splitting its arguments at the comma inside the
    // braces.
    EXPECT_EQ(list.lines().at(2)->colors(), (TaskLogLineColors{grey, blueGrey}));
    EXPECT_EQ(list.lines().at(2)->text(), QStringLiteral("开始执行任务"));
}

TEST_F(TaskDetailPreviewTest, NoLogsShowTheEmptyLogView)
{
    // With no logs the section keeps its log heading and shows a placeholder under it. With no
    // result there is no card at all, so callers must expect a null resultCard.
    TaskOutcomeSection outcome(previewTask());
    EXPECT_TRUE(outcome.logList()->isEmptyLog());
    EXPECT_TRUE(previewTexts(&outcome).contains(QStringLiteral("暂无执行日志")));
    EXPECT_TRUE(previewTexts(&outcome).contains(QStringLiteral("执行日志")));
    EXPECT_EQ(outcome.resultCard(), nullptr);
}

TEST_F(TaskDetailPreviewTest, TheResultIsMarkdownWhenItHasContentElseThePrintedMap)
{
    ScheduledTask task = previewTask();
    // An empty content string counts as no content, so the whole map is printed. The other entries
    // cover the value kinds: strings lose their quotes, lists keep brackets, 5.0 keeps its decimal
    // while 3 gains none, and null is spelled out. Entries appear in the order written here, not
    // sorted.
    task.executionResult = Json{{"content", ""}, {"title", "标题"}, {"images", Json::array({"a.png", "b.png"})},
                                {"score", 5.0}, {"count", 3}, {"ok", true}, {"extra", nullptr}};
    {
        TaskOutcomeSection outcome(task);
        ASSERT_NE(outcome.resultCard(), nullptr);
        EXPECT_EQ(outcome.resultCard()->content(), TaskResultCard::Content::printed);
        EXPECT_EQ(outcome.resultCard()->printedText(),
                  QStringLiteral("{content: , title: 标题, images: [a.png, b.png], score: 5.0, count: 3, ok: true, "
                                 "extra: null}"));
        EXPECT_TRUE(previewTexts(&outcome).contains(QStringLiteral("执行结果")));
    }

    task.executionResult = Json{{"content", "# 标题\n\n正文 [链接](https://example.com) ![图](http://127.0.0.1/x.png)"}};
    {
        TaskOutcomeSection outcome(task);
        ASSERT_NE(outcome.resultCard(), nullptr);
        ASSERT_EQ(outcome.resultCard()->content(), TaskResultCard::Content::markdown);
        MarkdownView* view = outcome.resultCard()->markdownView();
        ASSERT_NE(view, nullptr);
        // The heading marker must be consumed by the parser: the first block reads just 标题 and
        // carries level 1.
        const QTextBlock first = view->document()->firstBlock();
        EXPECT_EQ(first.text(), QStringLiteral("标题"));
        EXPECT_EQ(first.blockFormat().headingLevel(), 1);
        EXPECT_FALSE(view->openLinks()) << "links open only through the safe opener on click";
    }

    // An empty object is treated like a missing result, so the heading disappears together with
    // the card.
    task.executionResult = Json::object();
    {
        TaskOutcomeSection outcome(task);
        EXPECT_EQ(outcome.resultCard(), nullptr);
        EXPECT_FALSE(previewTexts(&outcome).contains(QStringLiteral("执行结果")));
    }

    // Content that is a number cannot be rendered as markdown, so it falls back to the printed map
    // and also leaves a console message.
    task.executionResult = Json{{"content", 42}, {"note", "x"}};
    // The capture starts before the section is built, so a message logged during construction is
    // caught too.
    ConsoleCapture console;
    TaskOutcomeSection outcome(task);
    ASSERT_NE(outcome.resultCard(), nullptr);
    EXPECT_EQ(outcome.resultCard()->printedText(), QStringLiteral("{content: 42, note: x}"));
    EXPECT_TRUE(console.texts().join('\n').contains(QStringLiteral("执行结果不是有效的JSON: ")));
}

TEST_F(TaskDetailPreviewTest, TheVirtualHumanBlockUsesStandInsForAMissingOne)
{
    // vh2 exists but has a blank name and subtitle, which is a different case from an id that is
    // not in the list.
    const QList<TaskVirtualHuman> humans = {{"vh1", "小墨", "科技博主", ""}, {"vh2", "", "", ""}};
    struct Case {
        QString id;
        QString name;
        QString subtitle;
        QString initial;
    };
    const Case cases[] = {
        {"vh1", "小墨", "科技博主", "小"},
        {"vh2", "", "虚拟助手", "V"},
        {"vh9", "未知虚拟人", "虚拟助手", "V"},
    };
    for (const Case& c : cases) {
        ScheduledTask task = previewTask();
        task.virtualHumanId = c.id;
        TaskInfoSection info(task, humans, {});
        ASSERT_TRUE(info.hasVirtualHumanBlock());
        EXPECT_EQ(info.virtualHuman()->name, c.name);
        EXPECT_EQ(info.virtualHuman()->subtitle, c.subtitle);
        EXPECT_EQ(info.virtualHuman()->initial, c.initial);
        EXPECT_FALSE(info.avatarPlaysAnimation());
        EXPECT_TRUE(previewTexts(&info).contains(QStringLiteral("执行虚拟人")));
        EXPECT_EQ(info.titleText(), QStringLiteral("春季护肤指南"));
    }
    // No id means no block, whether the field is left at its default or set to a null string. An
    // unknown id such as vh9 still shows one.
    ScheduledTask none = previewTask();
    EXPECT_FALSE(TaskInfoSection(none, humans, {}).hasVirtualHumanBlock());
    none.virtualHumanId = QString();
    EXPECT_FALSE(TaskInfoSection(none, humans, {}).hasVirtualHumanBlock());
}

TEST_F(TaskDetailPreviewTest, AnAnimatedAvatarPlaysItsShippedAsset)
{
    // Both paths look equally valid, so only the presence of the file separates the two cases. The
    // first depends on that asset staying in the build.
    const QList<TaskVirtualHuman> humans = {{"vh1", "小墨", "", "assets/images/lottie/ai_virtual_cover.json"},
                                            {"vh2", "阿澄", "", "assets/images/lottie/not_shipped.json"}};
    ScheduledTask task = previewTask();
    task.virtualHumanId = QStringLiteral("vh1");
    TaskInfoSection animated(task, humans, {});
    EXPECT_TRUE(animated.avatarPlaysAnimation());
    // An animation that cannot be played falls back to the initial.
    task.virtualHumanId = QStringLiteral("vh2");
    TaskInfoSection fallback(task, humans, {});
    EXPECT_FALSE(fallback.avatarPlaysAnimation());
    EXPECT_EQ(fallback.virtualHuman()->initial, QStringLiteral("阿"));
}

TEST_F(TaskDetailPreviewTest, AccountsShowOnlyForAPublishingTaskInTheirOrder)
{
    const QList<TaskPublishAccount> accounts = {{"a1", "toutiao", "作者甲", false},
                                                {"a2", "shipinhao", "", true},
                                                {"a3", "wechat", "公众号", false}};
    ScheduledTask task = previewTask();
    // The targets are deliberately out of step with the account list: a different order, a1 left
    // out, and a9 unknown.
    task.targetAccountIds = {"a3", "a9", "a2"};
    task.shouldPublish = false;
    EXPECT_FALSE(TaskInfoSection(task, {}, accounts).hasPublishBlock());

    task.shouldPublish = true;
    TaskInfoSection info(task, {}, accounts);
    EXPECT_TRUE(info.hasPublishBlock());
    // Chips follow the target order a3, a9, a2. The unknown a9 still gets a chip, with an empty
    // label before 有效. a2 has no name, so its parentheses are dropped, its key stands in for the
    // label, and its true flag turns the ending into 失效.
    EXPECT_EQ(info.accountChipTexts(), (QStringList{"微信 (公众号) 有效", " 有效", "shipinhao 失效"}));
    EXPECT_TRUE(previewTexts(&info).contains(QStringLiteral("发布平台")));

    // Wanting to publish is not enough: without target accounts the block is hidden as well.
    task.targetAccountIds.clear();
    EXPECT_FALSE(TaskInfoSection(task, {}, accounts).hasPublishBlock());
}

TEST_F(TaskDetailPreviewTest, ClosingClearsThePreviewedTask)
{
    serverTasks_->put(todayTask("t1", "11:40"));
    auto controller = startController();
    const ScheduledTask task = controller->runnerState().tasks.at(0);
    controller->previewTask(task);
    // Makes sure there is a preview to clear; otherwise the final check could pass without the
    // click doing anything.
    ASSERT_TRUE(controller->isPreviewed(QStringLiteral("t1")));
    int notified = 0;
    // Listening starts after previewTask, so the notification from opening the preview is not
    // counted.
    Subscription listening = controller->listen([&] { ++notified; });
    auto* preview = place(new TaskDetailPreview(task, controller, {}, {}));
    EXPECT_TRUE(previewTexts(preview).contains(QStringLiteral("任务详情预览")));
    EXPECT_TRUE(previewTexts(preview).contains(QStringLiteral("关闭预览")));
    // Clicking the real button covers the whole path from the header to the controller, which a
    // direct call would skip.
    QTest::mouseClick(preview->header()->closeButton(), Qt::LeftButton);
    EXPECT_FALSE(controller->previewedTask());
    EXPECT_GE(notified, 1);
}

} // namespace

TEST_F(TaskDetailPreviewTest, TheResultIsSetInThePanelsSizesWithRoundedCodeBlocks)
{
    ScheduledTask task = previewTask();
    task.executionResult = Json{{"content", "# 一级\n\n## 二级\n\n### 三级\n\n正文\n\n```\nx = 1\n```\n"}};
    auto* outcome = place(new TaskOutcomeSection(task));
    // Lets pending layout work run first, because the pixel checks below depend on the view's
    // final geometry.
    test::processPendingEvents();
    ASSERT_NE(outcome->resultCard(), nullptr);
    MarkdownView* view = outcome->resultCard()->markdownView();
    ASSERT_NE(view, nullptr);
    QTextDocument* document = view->document();
    // find returns a cursor selecting the first match, and charFormat describes the character just
    // before the cursor's position, the last one matched. Each sample text must therefore occur
    // first where its style is expected.
    auto fontAt = [&](const QString& text) { return document->find(text).charFormat().font(); };
    const struct {
        const char* text;
        int pixelSize;
        bool bold;
    } sizes[] = {{"一级", 20, true}, {"二级", 18, true}, {"三级", 16, true}, {"正文", 14, false}, {"x = 1", 13, false}};
    for (const auto& s : sizes) {
        const QFont font = fontAt(QString::fromUtf8(s.text));
        EXPECT_EQ(font.pixelSize(), s.pixelSize) << s.text;
        EXPECT_EQ(font.bold(), s.bold) << s.text;
    }
    const QTextBlockFormat body = document->find(QStringLiteral("正文")).blockFormat();
    EXPECT_EQ(body.lineHeightType(), int(QTextBlockFormat::ProportionalHeight));
    // Proportional height is a percentage, so 160 means 1.6 times the normal line height.
    EXPECT_DOUBLE_EQ(body.lineHeight(), 160);

    const QTextCursor code = document->find(QStringLiteral("x = 1"));
    // The code block is laid out as a table cell, whose padding makes room around the text.
    // currentTable is null outside a table, hence the assertion before the cell is read.
    QTextTable* table = code.currentTable();
    ASSERT_NE(table, nullptr);
    const QTextTableCellFormat cell = table->cellAt(0, 0).format().toTableCellFormat();
    EXPECT_DOUBLE_EQ(cell.leftPadding(), 12);
    EXPECT_DOUBLE_EQ(cell.topPadding(), 12);

    // The block's ground is painted with rounded corners: its corner shows
    // what lies under the view, its edges the grey.
    const QRectF line = document->documentLayout()->blockBoundingRect(code.block());
    // Steps back by the 12 px padding from the text to the block's outer corner. The rectangle is
    // in document coordinates, which match the viewport only while the view is not scrolled.
    const QPointF corner = line.topLeft() - QPointF(12, 12);
    const QImage shot = view->viewport()->grab().toImage();
    const qreal ratio = shot.devicePixelRatio();
    // The grabbed image is in device pixels, so points are scaled first: at ratio 2, (10, 20)
    // reads pixel (20, 40).
    auto pixel = [&](QPointF at) { return shot.pixelColor((at * ratio).toPoint()); };
    // The reference grey is taken near the right edge, beyond the short code text, so no glyph
    // disturbs it.
    const QColor inside = pixel(QPointF(view->viewport()->width() - 4, line.center().y()));
    // If the text starts at (12, 100), the corner is (0, 88). The probes at x = 1 and y = 89 must
    // be grey, while (0.5, 88.5) and y = 87 must not.
    EXPECT_EQ(pixel(QPointF(corner.x() + 1, line.center().y())), inside);
    EXPECT_EQ(pixel(QPointF(line.center().x(), corner.y() + 1)), inside);
    EXPECT_NE(pixel(corner + QPointF(0.5, 0.5)), inside) << "a rounded corner";
    EXPECT_NE(pixel(QPointF(line.center().x(), corner.y() - 1)), inside) << "nothing grey above the block";

    // The printed map: 14 px, lines 1.5 times as high.
    task.executionResult = Json{{"content", 5}, {"note", "x"}};
    TaskOutcomeSection printed(task);
    ASSERT_NE(printed.resultCard(), nullptr);
    auto* text = printed.resultCard()->findChild<SelectableText*>();
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->fullText(), QStringLiteral("{content: 5, note: x}"));
    EXPECT_EQ(text->font().pixelSize(), 14);
    // At 1000 px the short text fits on one line, so the least height is 14 × 1.5 = 21.
    EXPECT_GE(text->heightForWidth(1000), 21);
}
