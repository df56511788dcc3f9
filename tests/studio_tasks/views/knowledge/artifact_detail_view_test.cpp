// The detail dialogs: the frame's size, font and time rules, its entrance on
// the app clock and the barrier that closes it, the analysis report, and the
// log, web page and web search views.
#include "studio_tasks/views/knowledge/analysis_report_view.h"
#include "studio_tasks/views/knowledge/artifact_detail_views.h"

#include "studio_tasks/views/knowledge/knowledge_view_env.h"
#include "studio_tasks/views/knowledge/knowledge_widgets.h"

#include "core/state/run_detached.h"
#include "kit/animation/clock_animation.h"
#include "kit/dialogs/show_modal_dialog.h"
#include "kit/text/markdown_view.h"

#include <QEasingCurve>
#include <QPointer>
#include <QTimeZone>
#include <QTest>

using namespace mofan;
using namespace mofan::test;

namespace {

// Opens each detail dialog over the test window and checks its texts, its named widgets and the
// links it opens. open() hosts a page, builds the view, starts showing it and runs the app clock
// past the entrance, so most tests begin with a settled dialog. Animations follow that clock,
// which moves when a test calls advance(), while closing is awaited with pumpUntil(). The frame's
// size, font and age rules are plain functions, tested without a window.
class ArtifactDetailViewTest : public KnowledgeViewEnv {
protected:
    // Opened over the window as the page opens it; the entrance run to its end.
    template <class View> View* open(const char* type, Json data, bool settle = true)
    {
        // A fresh page under the dialog for each opening, also when one test opens two dialogs.
        host(new QWidget);
        // The name given here is the title the header test looks for. The window's width goes in
        // as well, as the frame's font and padding rules depend on it.
        auto* view = new View(artifactOf(type, std::move(data), "报告"), palette_, ArtifactInsertHost{},
                              window_.width());
        dialog_ = view;
        // Showing runs on by itself, so open() can return while the dialog is still up. The
        // pending events are handled before the clock moves, so that the entrance has begun.
        runDetached(showArtifactDetail(view, &window_));
        processPendingEvents();
        // 400 ms is past the 300 ms entrance. With settle false the dialog stays at its first
        // frame, for tests that step through it.
        if (settle)
            advance(400);
        return view;
    }
    static int count(const QWidget* widget, const char* name)
    {
        return static_cast<int>(widget->findChildren<QWidget*>(QString::fromLatin1(name)).size());
    }

    // Turns null when the dialog is deleted, so a test can wait for the closing without holding a
    // dangling pointer.
    QPointer<QWidget> dialog_;
};

TEST(ArtifactDetailFrameTest, TheDialogTakesAShareOfTheWindowAndKeepsTwentyFromItsEdges)
{
    // Above 1200 wide the dialog takes 75% of the width and 80% of the height: 975 of 1300 and 800
    // of 1000.
    EXPECT_EQ(detailDialogSize({1300, 1000}), QSize(975, 800));
    // In the middle class both shares are 85%: 850 of 1000 and 680 of 800.
    EXPECT_EQ(detailDialogSize({1000, 800}), QSize(850, 680));
    // In a narrow window the margin sets the width, 500 - 2 * 20 = 460. The height, 90% of 800,
    // stays below its own bound of 760.
    EXPECT_EQ(detailDialogSize({500, 800}), QSize(460, 720));
    EXPECT_EQ(detailDialogSize({1200, 800}), QSize(1020, 680)) << "1200 is not wide";
}

TEST(ArtifactDetailFrameTest, FontsScaleByTheWindowsWidthClass)
{
    const struct {
        int width;
        int size;
        bool narrow;
        int padding;
    } cases[] = {{599, 18, true, 16}, {600, 20, false, 20}, {1200, 20, false, 20}, {1201, 22, false, 20}};
    // The widths stand on both sides of each class edge: 600 and 1200 both belong to the middle
    // class. A size of 20 becomes 18 below it and 22 above it, and the padding changes for narrow
    // windows alone.
    for (const auto& c : cases) {
        EXPECT_EQ(scaledFontSize(20, c.width), c.size) << c.width;
        EXPECT_EQ(isNarrowWindow(c.width), c.narrow) << c.width;
        EXPECT_EQ(detailPadding(c.width), c.padding) << c.width;
    }
}

TEST(ArtifactDetailFrameTest, AgesAreMinutesHoursYesterdayDaysOrTheDateAndNeverNegative)
{
    // The present is passed in as an argument, so these cases do not depend on the app clock.
    const QDateTime now(QDate(2025, 3, 20), QTime(12, 0), QTimeZone::utc());
    const struct {
        qint64 secondsAgo;
        const char* text;
    } cases[] = {
        {5, "0分钟前"},           {59 * 60, "59分钟前"},        {3 * 3600 + 59, "3小时前"},
        {25 * 3600, "昨天"},      {2 * 86400, "2天前"},          {6 * 86400 + 23 * 3600, "6天前"},
        {7 * 86400, "3月13日"},   {17 * 86400, "3月3日"},
        // A server clock ahead of ours: just now, never a negative age.
        {-1, "0分钟前"},          {-2 * 3600, "0分钟前"},       {-3 * 86400, "0分钟前"},
    };
    // A negative secondsAgo puts the time after the present.
    for (const auto& c : cases)
        EXPECT_EQ(relativeTimeText(now.addSecs(-c.secondsAgo), now), QString::fromUtf8(c.text)) << c.secondsAgo;
}

TEST_F(ArtifactDetailViewTest, TheDialogFadesInAndSwingsToItsSizeThenPaintsPlainly)
{
    // Left unsettled, so that the values at time 0 can be read.
    auto* view = open<TaskLogDetailView>("scratchpad", Json::object(), false);
    EXPECT_EQ(view->size(), detailDialogSize(window_.size()));
    EXPECT_DOUBLE_EQ(view->entranceOpacity(), 0.0);
    EXPECT_DOUBLE_EQ(view->entranceScale(), 0.9);
    // The expected swing is worked out from the same kind of curve. The period has to match the
    // dialog's, or the value at a third of the way would differ.
    QEasingCurve elastic(QEasingCurve::OutElastic);
    elastic.setPeriod(0.4);
    advance(100);
    // 100 ms is half of the 200 ms fade but a third of the 300 ms swing. The tolerances leave room
    // for the clock moving in frames.
    EXPECT_NEAR(view->entranceOpacity(), ClockAnimation::easeOut().valueForProgress(0.5), 0.03);
    EXPECT_NEAR(view->entranceScale(), 0.9 + 0.1 * elastic.valueForProgress(1.0 / 3), 0.01);
    advance(100);
    EXPECT_GT(view->entranceOpacity(), 0.99) << "faded in after 200 ms, to the last 16 ms frame";
    // The effect has to outlast the fade, because the swing still has 100 ms to go. Once both are
    // done it is removed and the dialog paints without it.
    EXPECT_TRUE(view->graphicsEffect());
    advance(100);
    EXPECT_DOUBLE_EQ(view->entranceScale(), 1.0);
    EXPECT_FALSE(view->graphicsEffect());
}

TEST_F(ArtifactDetailViewTest, AClickOnTheBarrierOrTheCloseButtonCloses)
{
    open<TaskLogDetailView>("scratchpad", Json::object());
    ASSERT_TRUE(dialog_ && dialog_->isVisible());
    // The dialog keeps at least 20 from the window's edges, so the point (5, 5) lies on the
    // barrier. childAt() finds the widget there, and the point is then mapped into that widget's
    // own coordinates for the click.
    QWidget* barrier = window_.childAt(5, 5);
    ASSERT_TRUE(barrier);
    QTest::mouseClick(barrier, Qt::LeftButton, {}, barrier->mapFrom(&window_, QPoint(5, 5)));
    // Closing takes a while and may end in a hidden or a deleted dialog. The null test comes
    // first, as isVisible() needs a living widget.
    EXPECT_TRUE(pumpUntil([&] { return !dialog_ || !dialog_->isVisible(); }));

    open<TaskLogDetailView>("scratchpad", Json::object());
    auto* close = dialog_->findChild<QWidget*>(QStringLiteral("artifactDetailClose"));
    ASSERT_TRUE(close);
    EXPECT_EQ(close->toolTip(), "关闭");
    QTest::mouseClick(close, Qt::LeftButton);
    EXPECT_TRUE(pumpUntil([&] { return !dialog_ || !dialog_->isVisible(); }));
}

TEST_F(ArtifactDetailViewTest, TheHeaderShowsTheAgeAndThePoints)
{
    // Set before opening, so that the header is built with this time. 59 minutes stays just under
    // the step to hours.
    clock->setNow(QDateTime(QDate(2024, 1, 1), QTime(0, 59), QTimeZone::utc()));
    auto* view = open<TaskLogDetailView>("scratchpad", Json::object());
    const QStringList texts = textsOf(view);
    EXPECT_TRUE(texts.contains("报告"));
    EXPECT_TRUE(texts.contains("59分钟前"));
    EXPECT_TRUE(texts.contains("0 积分"));
}

TEST_F(ArtifactDetailViewTest, TheReportCountsItsListedSourcesAndOpensThem)
{
    KnowledgeOpenedLinks links;
    // source_count says 5 but two sources are listed, and the heading goes by the list. The
    // objective is empty rather than null, which is enough to keep its card.
    auto* view = open<AnalysisReportView>(
        "analysis_report",
        Json{{"synthesis", "见 [来源](https://example.com/in-text) 一文"}, {"source_count", 5}, {"objective", ""},
             {"sources", Json::array({Json{{"name", "甲"}, {"url", "https://example.com/a"}},
                                      Json{{"name", "乙"}, {"url", "not a link"}}})}});
    EXPECT_TRUE(textsOf(view).contains("参考来源 (2)"));
    ASSERT_TRUE(view->findChild<QWidget*>(QStringLiteral("reportObjectiveCard"))) << "an empty objective keeps its card";
    EXPECT_EQ(view->findChild<KnowledgeText*>(QStringLiteral("reportObjective"))->fullText(), "");
    auto* synthesis = view->findChild<MarkdownView*>(QStringLiteral("reportSynthesis"));
    ASSERT_TRUE(synthesis);
    // Links in the text do nothing when clicked, though the text can still be selected. Sources
    // are opened through their tiles.
    EXPECT_TRUE(synthesis->linksInert());
    EXPECT_TRUE(synthesis->textInteractionFlags() & Qt::TextSelectableByMouse);
    const QList<QWidget*> tiles = view->findChildren<QWidget*>(QStringLiteral("reportSourceTile"));
    ASSERT_EQ(tiles.size(), 2);
    // The bad address is clicked first, while no link has been opened yet. After the good one,
    // last() would hold an address and the empty check would mean nothing.
    QTest::mouseClick(tiles[1], Qt::LeftButton);
    EXPECT_TRUE(links.last().isEmpty()) << "an address that does not parse opens nothing";
    QTest::mouseClick(tiles[0], Qt::LeftButton);
    EXPECT_EQ(links.last(), "https://example.com/a");
    EXPECT_TRUE(textsOf(view).contains(kInsertArticleText));
}

TEST_F(ArtifactDetailViewTest, AReportWithoutObjectiveOrSourcesHidesTheirCards)
{
    // Null counts as no objective, unlike the empty string in the test above. The synthesis keeps
    // its view even though the data has none.
    auto* view = open<AnalysisReportView>("analysis_report", Json{{"objective", nullptr}});
    EXPECT_FALSE(view->findChild<QWidget*>(QStringLiteral("reportObjectiveCard")));
    EXPECT_FALSE(view->findChild<QWidget*>(QStringLiteral("reportSourcesCard")));
    EXPECT_TRUE(view->findChild<MarkdownView*>(QStringLiteral("reportSynthesis")));
}

TEST_F(ArtifactDetailViewTest, ALogCountsItsEntriesOrSaysItHasNone)
{
    auto* empty = open<TaskLogDetailView>("scratchpad", Json::object());
    EXPECT_TRUE(textsOf(empty).contains("暂无任务日志"));
    EXPECT_FALSE(empty->findChild<QWidget*>(QStringLiteral("taskLogCount")));
    // The first dialog is closed before the second opens, since open() points dialog_ at the new
    // one.
    closeModalDialog(empty);
    auto* three = open<TaskLogDetailView>("scratchpad", Json{{"workflow_log", Json::array({"一", "二", "三"})}});
    EXPECT_EQ(three->findChild<KnowledgeChip*>(QStringLiteral("taskLogCount"))->text(), "3 条");
    EXPECT_EQ(count(three, "taskLogEntry"), 3);
    // Separators stand between entries, so there is one fewer than entries.
    EXPECT_EQ(count(three, "taskLogSeparator"), 2);
    EXPECT_TRUE(textsOf(three).contains("任务日志"));
}

TEST_F(ArtifactDetailViewTest, AWebPageShowsItsRowsAndItsExtractOnlyWhenPresent)
{
    KnowledgeOpenedLinks links;
    // An address alone gives the info card with its link row. The title row needs a name and the
    // extract card a purified text.
    auto* bare = open<WebPageDetailView>("web_page_content", Json{{"url", "https://example.com/p"}});
    EXPECT_TRUE(textsOf(bare).contains("网页链接:"));
    EXPECT_FALSE(textsOf(bare).contains("页面标题:"));
    EXPECT_TRUE(bare->findChild<QWidget*>(QStringLiteral("webPageInfoCard")));
    EXPECT_FALSE(bare->findChild<QWidget*>(QStringLiteral("webPageExtractCard")));
    QTest::mouseClick(bare->findChild<QWidget*>(QStringLiteral("webPageOpen")), Qt::LeftButton);
    EXPECT_EQ(links.last(), "https://example.com/p");
    closeModalDialog(bare);

    auto* full = open<WebPageDetailView>("web_page_content",
                                         Json{{"url", "https://example.com/p"}, {"name", "页面"}, {"purified", "# 标题\n\n正文"}});
    EXPECT_TRUE(textsOf(full).contains("页面标题:"));
    auto* extract = full->findChild<MarkdownView*>(QStringLiteral("webPagePurified"));
    ASSERT_TRUE(extract);
    // The extract follows the report's rule: its links are inert, and the page itself opens
    // through the button clicked above.
    EXPECT_TRUE(extract->linksInert());
    EXPECT_TRUE(textsOf(full).contains(kInsertArticleText));
}

TEST_F(ArtifactDetailViewTest, ASearchWithoutResultsSaysSoOnBothBadges)
{
    auto* view = open<WebSourcesDetailView>("web_source_list", Json{{"query", "春季"}});
    EXPECT_TRUE(textsOf(view).contains("暂无搜索结果"));
    EXPECT_TRUE(textsOf(view).contains("\"春季\""));
    const QList<KnowledgeChip*> badges = view->findChildren<KnowledgeChip*>(QStringLiteral("searchResultBadge"));
    // The count is asserted first, because the loop below would pass without checking anything if
    // no badge were found.
    ASSERT_EQ(badges.size(), 2);
    for (KnowledgeChip* badge : badges)
        EXPECT_EQ(badge->text(), "0 条结果");
}

TEST_F(ArtifactDetailViewTest, AResultCardOpensItsLinkAndOneThatDoesNotParseNothing)
{
    KnowledgeOpenedLinks links;
    auto* view = open<WebSourcesDetailView>(
        "web_source_list",
        Json{{"results", Json::array({Json{{"title", "坏"}, {"url", "http://exa mple.com"}, {"name", "网"}},
                                      Json{{"title", "好"}, {"url", "https://example.com/r"}, {"snippet", "摘要"}}})}});
    EXPECT_TRUE(textsOf(view).contains("来源: 网"));
    const QList<QWidget*> cards = view->findChildren<QWidget*>(QStringLiteral("searchResultCard"));
    ASSERT_EQ(cards.size(), 2);
    // Clicked before the good card for the same reason as in the report test: last() is empty only
    // until a link opens.
    QTest::mouseClick(cards[0], Qt::LeftButton);
    EXPECT_TRUE(links.last().isEmpty());
    QTest::mouseClick(cards[1], Qt::LeftButton);
    EXPECT_EQ(links.last(), "https://example.com/r");
    const QList<KnowledgeChip*> badges = view->findChildren<KnowledgeChip*>(QStringLiteral("searchResultBadge"));
    ASSERT_EQ(badges.size(), 2);
    for (KnowledgeChip* badge : badges)
        EXPECT_EQ(badge->text(), "2 条结果");
}

TEST_F(ArtifactDetailViewTest, DataThatDoesNotFitShowsANotice)
{
    // A string stands where a list belongs. The dialog still opens and says so, whereas
    // buildArtifactCard returns null for data that does not fit.
    auto* view = open<WebSourcesDetailView>("web_source_list", Json{{"results", "x"}});
    EXPECT_TRUE(textsOf(view).contains("此内容的数据无法读取"));
}

} // namespace
