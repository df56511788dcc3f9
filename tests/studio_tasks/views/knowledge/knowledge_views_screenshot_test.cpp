// Renders every artifact card kind, and each detail dialog in a narrow, a
// middle and a wide window, to PNG files in light and dark mode for a person
// to look at (MOFAN_SCREENSHOT_DIR, default "screenshots" under the working
// folder).
#include "studio_tasks/views/knowledge/analysis_report_view.h"
#include "studio_tasks/views/knowledge/artifact_card.h"
#include "studio_tasks/views/knowledge/artifact_detail_views.h"
#include "studio_tasks/views/knowledge/artifact_version_viewer.h"
#include "studio_tasks/views/knowledge/collaboration_plan_view.h"
#include "studio_tasks/views/knowledge/content_brief_view.h"

#include "studio_tasks/views/knowledge/knowledge_view_env.h"

#include "core/state/run_detached.h"
#include "kit/dialogs/show_modal_dialog.h"
#include "support/mode_screenshot.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QTimeZone>

using namespace mofan;
using namespace mofan::test;

namespace {

// One text that holds two heading levels, bold, italic, a link, a quote, a list and inline code,
// so a single picture of the report shows how each of them is drawn.
const char kScreenshotSynthesis[] =
    "## 结论\n\n春季养生的核心是**规律作息**与*适量运动*。多位专家建议每天饮水 1500 毫升以上，"
    "并保持 7 小时睡眠。详见 [健康网](https://example.com/a)。\n\n> 春捂秋冻，不生杂病。\n\n"
    "### 饮食\n\n- 多吃时令蔬菜\n- 少油少盐\n- 早餐不可省略\n\n行内代码 `water_intake` 用于统计。\n";

// Builds n results that differ only in their numbers. The title counts from 1 and the host from 0,
// so for n = 2 the titles say 第1篇 and 第2篇 while the hosts are health0 and health1.
Json screenshotResults(int n)
{
    Json list = Json::array();
    for (int i = 0; i < n; ++i)
        list.push_back(Json{{"title", "春季养生指南第" + std::to_string(i + 1) + "篇：从作息到饮食的全面建议"},
                            {"url", "https://www.health" + std::to_string(i) + ".example.com/spring/guide"},
                            {"snippet", "春天万物复苏，人体阳气升发，应当早睡早起，适度运动，饮食清淡，多喝温水。"},
                            {"name", "健康网"}});
    return list;
}

// Builds n log lines. The minute is i % 10, which keeps the stamp two digits wide: i = 9 gives
// [10:09], and i = 10 would start again at [10:00] while the step number goes on to 11.
Json screenshotLog(int n)
{
    Json list = Json::array();
    for (int i = 0; i < n; ++i)
        list.push_back("[10:0" + std::to_string(i % 10) + "] 成员 小明 完成第 " + std::to_string(i + 1) +
                       " 步：检索资料并整理要点，准备交给下一位成员审阅");
    return list;
}

// The brightness parameter takes two ways: to the environment, which the views are drawn with, and
// to saveModeScreenshot, so both must come from the same GetParam(). The tests check only that
// widgets appear, that pictures are saved and that dialogs go away again; how the pictures look is
// left to the person who opens them.
class KnowledgeViewsScreenshots : public KnowledgeViewEnv, public testing::WithParamInterface<Brightness> {
protected:
    // GetParam() can be called this early because googletest sets the parameter before it
    // constructs the fixture.
    KnowledgeViewsScreenshots() : KnowledgeViewEnv(GetParam()) {}

    // Makes an artifact through artifactOf and then sets its deduction points, which stay 0 when
    // the caller names none, as for the task log and the novel outline.
    static KnowledgeArtifact made(const char* type, Json data, const char* name, int points = 0)
    {
        KnowledgeArtifact a = artifactOf(type, std::move(data), name);
        a.finalDeductionPower = points;
        return a;
    }

    // The dialog tests pick from this list by position: 0 is the requirement analysis, 1 the plan,
    // 2 the web sources, 3 the report, 4 the web page and 5 the task log. Add a new kind at the
    // end, since one put in earlier would hand those tests the wrong artifact.
    static QList<KnowledgeArtifact> everyKind()
    {
        Json participants = Json::array();
        // All five take part in round 1 and carry nothing but a name. ThePlanAndBriefDialogs adds
        // tasks and a description to the first of them.
        for (const char* name : {"小明", "小红", "老王", "阿杰", "莉莉"})
            participants.push_back(Json{{"member_id", name}, {"member_name", name}, {"round", 1}});
        return {
            made("requirement_analysis",
                 Json{{"topic", "春季养生：上班族如何在忙碌中保持健康"}, {"keywords", Json::array({"养生", "春季", "上班族", "作息", "饮食", "运动", "睡眠"})},
                      {"style", "轻松实用"}, {"audience", "二十五到三十五岁的城市上班族"}, {"objective", "提升文章阅读量与收藏率"}},
                 "创作分析", 12),
            made("collaboration_plan",
                 Json{{"strategy", "sequential"}, {"strategy_display", "顺序协作"}, {"max_rounds", 3}, {"quality_goal", 0.85},
                      {"participants", participants}},
                 "协作计划", 5),
            made("web_source_list", Json{{"query", "春季养生 上班族 作息建议"}, {"results", screenshotResults(5)}}, "网页搜索", 3),
            made("analysis_report",
                 Json{{"objective", "综合五篇来源，提炼上班族可执行的春季养生建议"}, {"synthesis", kScreenshotSynthesis},
                      {"source_count", 5}},
                 "来源综合分析", 20),
            made("web_page_content",
                 Json{{"url", "https://www.health0.example.com/spring/guide"}, {"name", "春季养生指南：从作息到饮食"},
                      {"purified", "春天万物复苏，人体阳气升发。\n\n应当早睡早起，适度运动，饮食清淡，多喝温水。上班族尤其要注意久坐带来的问题。"},
                      {"stats", Json{{"word_count", 1320}}}},
                 "网页正文", 2),
            made("scratchpad", Json{{"workflow_log", screenshotLog(10)}}, "任务日志"),
            made("article_draft",
                 Json{{"draft", "# 春季养生\n\n春天来了，城市里的咖啡馆纷纷把座位搬到街边。上班族的作息也该跟着季节调整。\n\n"
                                "第一，早睡早起。第二，适量运动。第三，清淡饮食。"},
                      {"member_name", "小明"}, {"rounds", 2}, {"quality_score", 8.6}},
                 "初稿 v1", 30),
            made("novel_outline", Json::object(), "小说大纲"),
        };
    }

    QString mode() const { return GetParam() == Brightness::dark ? "dark" : "light"; }

    // Opens the dialog once for each width and saves it under a name such as knowledge-report-500.
    // View has to be a widget that can be built from an artifact, the palette, an insert host and
    // a width. A failed ASSERT_TRUE in here ends only this call, so the calling test still goes on
    // to its next dialog.
    template <class View> void shootDialog(const char* name, const KnowledgeArtifact& artifact)
    {
        for (const int width : {500, 1000, 1300}) {
            window_.resize(width, 800);
            showActive(&window_);
            processPendingEvents();
            // The view is given the same width as the window it opens in, so its layout and the
            // picture agree.
            auto* view = new View(artifact, palette_, ArtifactInsertHost{}, width);
            // The pointer turns null when the view is destroyed, which is how the end of the loop
            // can tell that the dialog is gone without touching the view again.
            QPointer<QWidget> dialog(view);
            // Run detached, so that control comes back here while the dialog is still open; the
            // picture and the closing below depend on that.
            runDetached(showArtifactDetail(view, &window_));
            processPendingEvents();
            // Events run both before and after the step in time, so that whatever the step makes
            // due has been handled before the picture is taken.
            advance(400);
            processPendingEvents();
            EXPECT_TRUE(saveModeScreenshot(&window_, QStringLiteral("knowledge-%1-%2").arg(QString::fromLatin1(name)).arg(width),
                                           GetParam()));
            closeModalDialog(view);
            // The next width may only start once this dialog is gone, or the old one could still
            // be in the next picture.
            ASSERT_TRUE(pumpUntil([&] { return !dialog; }));
        }
    }
};

TEST_P(KnowledgeViewsScreenshots, EveryCardKind)
{
    window_.resize(1100, 1900);
    auto* columns = new QHBoxLayout;
    columns->setSpacing(8);
    // These layouts have no parent yet. They pass to columns through addLayout below, and columns
    // passes to column_, which is also when the cards get their parent widget.
    QVBoxLayout* sides[2] = {new QVBoxLayout, new QVBoxLayout};
    const QList<KnowledgeArtifact> artifacts = everyKind();
    for (qsizetype i = 0; i < artifacts.size(); ++i) {
        ArtifactCard* card = buildArtifactCard(artifacts[i], {}, palette_);
        ASSERT_TRUE(card) << i;
        // Even positions go left and odd ones right, so the eight kinds make four cards a side: 0,
        // 2, 4, 6 and 1, 3, 5, 7.
        sides[i % 2]->addWidget(card);
    }
    for (QVBoxLayout* side : sides) {
        // The stretch takes up the height left over, so the cards in the shorter column stay at
        // the top instead of being spread out.
        side->addStretch(1);
        columns->addLayout(side, 1);
    }
    column_->addLayout(columns);
    showActive(&window_);
    processPendingEvents();
    EXPECT_TRUE(saveModeScreenshot(&window_, QStringLiteral("knowledge-cards"), GetParam()));
}

TEST_P(KnowledgeViewsScreenshots, EachDetailDialogAtThreeWidths)
{
    // The clock is set before any view is built, so text worked out from the current time is the
    // same on every run.
    clock->setNow(QDateTime(QDate(2024, 1, 1), QTime(3, 20), QTimeZone::utc()));
    const QList<KnowledgeArtifact> artifacts = everyKind();
    // A copy, because the shared report has no sources; the two added here belong to the dialog
    // picture alone.
    KnowledgeArtifact report = artifacts[3];
    report.data["sources"] = Json::array({Json{{"name", "春季养生指南：从作息到饮食的全面建议"}, {"url", "https://example.com/a"}},
                                          Json{{"name", "上班族的十个健康习惯"}, {"url", "https://example.com/b"}}});
    shootDialog<AnalysisReportView>("report", report);
    shootDialog<TaskLogDetailView>("log", artifacts[5]);
    shootDialog<WebPageDetailView>("page", artifacts[4]);
    shootDialog<WebSourcesDetailView>("sources", artifacts[2]);
}

TEST_P(KnowledgeViewsScreenshots, ThePlanAndBriefDialogs)
{
    clock->setNow(QDateTime(QDate(2024, 1, 1), QTime(3, 20), QTimeZone::utc()));
    const QList<KnowledgeArtifact> artifacts = everyKind();
    KnowledgeArtifact plan = artifacts[1];
    // The nested object under "extra" is the one PlanBriefViewsTest expects to read {a: 1.0, b:
    // [true, null]}, so this picture shows the long form of a value.
    plan.data["analysis"] = Json{{"style", "科普"}, {"word_count", 1200}, {"extra", Json{{"a", 1.0}, {"b", Json::array({true, nullptr})}}}};
    plan.data["summary"] = "三轮协作：先调研，再写作，最后审校。";
    // Only the first participant gets tasks, capabilities and a description, so one picture shows
    // a full entry beside four bare ones.
    plan.data["participants"][0]["specific_tasks"] = Json::array({"检索资料", "整理要点"});
    plan.data["participants"][0]["soft_capabilities"] = Json::array({"共情", "结构化表达"});
    plan.data["participants"][0]["description"] = "负责资料检索与要点整理";
    shootDialog<CollaborationPlanView>("plan", plan);
    KnowledgeArtifact brief = artifacts[0];
    brief.data["audience_profile"] = Json{{"segments", Json::array({"新手", "进阶"})}, {"reader_age", "25-35"}};
    brief.data["emotional_tone"] = Json{{"primary_emotion", "温暖"}, {"intensity_level", 0.7}};
    brief.data["platform_adaptation"] = Json{{"platforms", Json::array({"知乎", "头条"})}, {"compliance_notes", "避免夸大"}};
    // The key is there but its value is null, which briefValueText turns into 无.
    brief.data["distribution_strategy"] = Json{{"optimal_timing", nullptr}};
    shootDialog<ContentBriefView>("brief", brief);
}

TEST_P(KnowledgeViewsScreenshots, TheVersionsViewerNarrowWideAndSingle)
{
    clock->setNow(QDateTime(QDate(2024, 1, 1), QTime(3, 20), QTimeZone::utc()));
    const std::string text = "# 春季养生\n\n春天来了，城市里的咖啡馆纷纷把座位搬到街边。上班族的作息也该跟着季节调整。\n\n"
                             "## 作息\n\n- 早睡早起\n- 午间小憩二十分钟\n\n> 春捂秋冻，不生杂病。\n\n"
                             "```\nwater_intake = 1500\n```\n\n详见 [健康网](https://example.com/a)，行内 `代码`。\n";
    QList<KnowledgeArtifact> drafts;
    // Counts down so that the newest draft comes first: drafts[0] is d3 with 30 points and
    // drafts[2] is d1 with 10.
    for (int i = 3; i >= 1; --i) {
        KnowledgeArtifact d = made("article_draft",
                                   Json{{"draft", text}, {"member_name", "小明"}, {"rounds", i}, {"quality_score", 7.86 + i}},
                                   ("初稿 v" + std::to_string(i)).c_str(), 10 * i);
        d.id = QStringLiteral("d%1").arg(i);
        d.authorNickname = QStringLiteral("作者%1").arg(i);
        drafts.append(d);
    }
    const struct {
        const char* name;
        int width;
        // The versions handed to the viewer. The last shot has just one, for the picture of a
        // viewer with nothing to choose between.
        QList<KnowledgeArtifact> all;
    } shots[] = {{"versions-narrow", 500, drafts}, {"versions-wide", 1300, drafts}, {"versions-single", 1000, {drafts[0]}}};
    for (const auto& shot : shots) {
        window_.resize(shot.width, 800);
        showActive(&window_);
        processPendingEvents();
        // With three drafts the middle one, d2, is opened, so the picture shows a selection with a
        // neighbour on both sides. A list of one has no index 1 and falls back to its only entry.
        const KnowledgeArtifact opened = shot.all.size() > 1 ? shot.all[1] : shot.all[0];
        auto* viewer = new ArtifactVersionViewer(opened, shot.all, true, palette_, ArtifactInsertHost{}, shot.width);
        QPointer<QWidget> dialog(viewer);
        // The same order as in shootDialog: open detached, let time pass, take the picture, close,
        // and wait until the viewer is destroyed.
        runDetached(showVersionViewer(viewer, &window_));
        processPendingEvents();
        advance(600);
        processPendingEvents();
        EXPECT_TRUE(saveModeScreenshot(&window_, QStringLiteral("knowledge-%1").arg(QString::fromLatin1(shot.name)), GetParam()));
        closeModalDialog(viewer);
        ASSERT_TRUE(pumpUntil([&] { return !dialog; }));
    }
}

// Runs each of the tests above twice, once in light and once in dark mode.
INSTANTIATE_TEST_SUITE_P(Modes, KnowledgeViewsScreenshots, testing::Values(Brightness::light, Brightness::dark));

} // namespace
