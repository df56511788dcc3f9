// The knowledge overview's figures, sentence, buttons, distribution and
// layouts, and the sections by type.
#include "studio_tasks/views/knowledge/artifact_card.h"
#include "studio_tasks/views/knowledge/artifact_detail_view.h"
#include "studio_tasks/views/knowledge/knowledge_overview.h"

#include "studio_tasks/views/knowledge/knowledge_view_env.h"

#include "kit/theme/contrast.h"

#include <QTest>

using namespace mofan;
using namespace mofan::test;

namespace {

// Checks the knowledge overview on two levels: the figures, sentences and sections computed from a
// list of artifacts, and the widgets that show them in the shared window. made() and draft() build
// artifacts whose points, dates and lengths give results that can be worked out by hand. Widget
// tests find their parts by object name, and those that depend on width resize the overview
// themselves. A second fixture at the end paints the section headers in the light and the dark
// theme and measures the titles' contrast.
class KnowledgeOverviewTest : public KnowledgeViewEnv {
protected:
    // The creation time doubles as the id, so a test can name an artifact by its date. Artifacts
    // made with the default date share one id.
    static KnowledgeArtifact made(const char* type, int points = 0, const char* created = "2024-01-01T00:00:00Z",
                                  Json data = Json::object())
    {
        KnowledgeArtifact a = artifactOf(type, std::move(data));
        a.finalDeductionPower = points;
        a.createdAt = QDateTime::fromString(QString::fromLatin1(created), Qt::ISODate);
        a.id = QString::fromLatin1(created);
        return a;
    }
    // The text is `characters` times the letter x, so the draft's length is exactly that number.
    static KnowledgeArtifact draft(int characters, int points = 0, const char* created = "2024-01-01T00:00:00Z")
    {
        return made("article_draft", points, created, Json{{"draft", std::string(characters, 'x')}});
    }
};

TEST_F(KnowledgeOverviewTest, FormatMetricNumber)
{
    // The unit is picked before rounding: 999999 is below a million, so it is divided by 1000 and
    // 999.999 rounds to "1000.0k". 12345 gives 12.345 and so "12.3k".
    const struct {
        std::int64_t n;
        const char* text;
    } cases[] = {{0, "0"},       {999, "999"},         {1000, "1.0k"},      {1500, "1.5k"},
                 {12345, "12.3k"}, {999999, "1000.0k"}, {1000000, "1.0M"}, {2500000, "2.5M"}};
    for (const auto& c : cases) {
        EXPECT_EQ(formatMetricNumber(c.n), QString::fromLatin1(c.text)) << c.n;
        // Both formatters have to agree on these numbers.
        EXPECT_EQ(formatCompactNumber(c.n), QString::fromLatin1(c.text)) << c.n;
    }
}

TEST_F(KnowledgeOverviewTest, SummaryWithoutDraftsAndWithDrafts)
{
    // Three times 500 points make 1500, shown as 1.5k. Without drafts the sentence leaves out
    // versions and characters.
    const KnowledgeFigures none = knowledgeFigures(
        {made("analysis_report", 500), made("collaboration_plan", 500), made("scratchpad", 500)});
    EXPECT_EQ(knowledgeSummaryText(none),
              QStringLiteral("已累计创作 3 个专业内容，消耗 1.5k 积分，涵盖分析报告、协作计划等多种类型"));
    EXPECT_EQ(none.draftCharacters, 0);
    EXPECT_EQ(none.averageCharacters, 0);

    // 12000 and 345 characters add up to 12345, shown as 12.3k, and 1000 and 500 points to 1.5k.
    // Five artifacts are counted, two of them drafts.
    const KnowledgeFigures some = knowledgeFigures({draft(12000, 1000), draft(345, 500), made("scratchpad"),
                                                    made("scratchpad"), made("analysis_report")});
    EXPECT_EQ(knowledgeSummaryText(some),
              QStringLiteral("已累计创作 5 个内容，其中包含 2 个稿件版本，消耗 1.5k 积分，12.3k 字符的丰富内容"));
}

TEST_F(KnowledgeOverviewTest, AveragesDivideByAllArtifacts)
{
    // 4 points over 3 artifacts are 1.33, given as the whole number 1.
    const KnowledgeFigures points = knowledgeFigures({made("scratchpad", 1), made("scratchpad", 1), made("scratchpad", 2)});
    EXPECT_EQ(points.totalPoints, 4);
    EXPECT_EQ(points.averagePoints, 1);
    // The one draft's 1000 characters are divided by all four artifacts, giving 250, and not by
    // the number of drafts.
    const KnowledgeFigures chars =
        knowledgeFigures({draft(1000), made("scratchpad"), made("scratchpad"), made("analysis_report")});
    EXPECT_EQ(formatMetricNumber(chars.draftCharacters), "1.0k");
    EXPECT_EQ(chars.averageCharacters, 250);
    // An empty list must not divide by zero: the average is 0 and the dominant type is 未知.
    EXPECT_EQ(knowledgeFigures({}).averagePoints, 0);
    EXPECT_EQ(knowledgeFigures({}).dominantLabel, "未知");
}

TEST_F(KnowledgeOverviewTest, DraftCharactersCountUtf16UnitsAndSkipUnreadableDrafts)
{
    KnowledgeArtifact broken = made("article_draft");
    // A number where the text should be adds no characters, but the artifact still counts as a
    // draft.
    broken.data = Json{{"draft", 5}};
    // 春天 takes two UTF-16 units and the emoji a surrogate pair, so the three visible characters
    // count as 4.
    const KnowledgeFigures f = knowledgeFigures({made("article_draft", 0, "2024-01-02T00:00:00Z", Json{{"draft", "春天😀"}}), broken});
    EXPECT_EQ(f.draftCharacters, 4);
    EXPECT_EQ(f.drafts.size(), 2);
}

TEST_F(KnowledgeOverviewTest, DistributionSortsByCountKeepingTiesAndTheLaterTieDominates)
{
    // Three reports, three logs and one source list. The two types with three keep the order in
    // which they first appear, so the reports lead the rows, while the dominant label goes to the
    // later one, the logs.
    QList<KnowledgeArtifact> list{made("analysis_report"), made("scratchpad"), made("analysis_report"),
                                  made("scratchpad"), made("web_source_list"), made("analysis_report"),
                                  made("scratchpad")};
    const KnowledgeFigures f = knowledgeFigures(list);
    const QList<KnowledgeTypeCount> rows = knowledgeDistribution(f);
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(rows[0].label, "分析报告");
    EXPECT_EQ(rows[1].label, "任务日志");
    EXPECT_EQ(rows[2].label, "网页来源列表");
    EXPECT_EQ(f.dominantLabel, "任务日志");
    // 3 of 7 is 42.857 percent, rounded to one decimal.
    EXPECT_EQ(knowledgeShareText(3, 7), "42.9%");
}

TEST_F(KnowledgeOverviewTest, ButtonsFollowTheDraftCount)
{
    int latest = 0;
    int compare = 0;
    // No draft, one draft and two drafts: viewing the latest needs one, comparing needs two.
    const struct {
        QList<KnowledgeArtifact> artifacts;
        bool latest, compare;
    } cases[] = {{{made("scratchpad")}, false, false},
                 {{draft(10), made("scratchpad")}, true, false},
                 {{draft(10), draft(20)}, true, true}};
    for (const auto& c : cases) {
        auto* overview = host(new KnowledgeOverview(c.artifacts, palette_, [&] { ++latest; }, [&] { ++compare; }));
        auto* latestButton = overview->findChild<QWidget*>(QStringLiteral("viewLatestDraft"));
        auto* compareButton = overview->findChild<QWidget*>(QStringLiteral("compareVersions"));
        EXPECT_EQ(latestButton != nullptr, c.latest);
        EXPECT_EQ(compareButton != nullptr, c.compare);
        // Both buttons are clicked just in the case with two drafts, which is why each counter
        // ends at 1 after three rounds.
        if (compareButton) {
            QTest::mouseClick(latestButton, Qt::LeftButton);
            QTest::mouseClick(compareButton, Qt::LeftButton);
        }
        // Removes the overview from the shared column before the next case adds its own.
        delete overview;
    }
    EXPECT_EQ(latest, 1);
    EXPECT_EQ(compare, 1);
}

TEST_F(KnowledgeOverviewTest, WebSourceRowGetsTheGenericIconAndPrimaryBlue)
{
    // One artifact of each type is a tie, so the rows keep the list's order and the web sources
    // come first.
    auto* overview = host(new KnowledgeOverview({made("web_source_list"), made("analysis_report")}, palette_, {}, {}));
    const QList<QWidget*> rows = overview->findChildren<QWidget*>(QStringLiteral("distributionRow"));
    ASSERT_EQ(rows.size(), 2);
    const QStringList texts = textsOf(rows[0]);
    ASSERT_TRUE(texts.contains("网页来源列表"));
    // The icon of initialTaskGoal serves as the generic one. The last check shows that a report
    // has an icon of its own.
    EXPECT_EQ(rows[0]->property("iconCodePoint").toInt(), artifactTypeIcon(KnowledgeArtifactType::initialTaskGoal));
    EXPECT_EQ(rows[0]->property("colour").value<QColor>(), palette_.information);
    EXPECT_NE(rows[1]->property("iconCodePoint").toInt(), artifactTypeIcon(KnowledgeArtifactType::initialTaskGoal));
}

TEST_F(KnowledgeOverviewTest, StackedBelow1280AndTwoColumnsFrom1280)
{
    auto* overview = new KnowledgeOverview({draft(10), made("scratchpad")}, palette_, {}, {});
    // Parented directly instead of through host(), so that no layout overrides the widths set with
    // resize().
    overview->setParent(&window_);
    showActive(&window_);
    // 1279 and 1280 are the two sides of the switch, so a limit that is off by one fails.
    overview->resize(1279, 600);
    processPendingEvents();
    EXPECT_FALSE(overview->isWideLayout());
    EXPECT_TRUE(overview->findChild<QWidget*>(QStringLiteral("overviewStacked")));
    overview->resize(1280, 600);
    processPendingEvents();
    EXPECT_TRUE(overview->isWideLayout());
    auto* metrics = overview->findChild<QWidget*>(QStringLiteral("overviewMetrics"));
    ASSERT_TRUE(metrics);
    // The metrics take exactly half of the 1280.
    EXPECT_EQ(metrics->width(), 640);
    // Going back below the limit has to undo the two columns.
    overview->resize(1279, 600);
    processPendingEvents();
    EXPECT_FALSE(overview->isWideLayout());
}

TEST_F(KnowledgeOverviewTest, SummaryIsCutAtFourLinesOnlyWhenStacked)
{
    auto* overview = new KnowledgeOverview({draft(10), made("scratchpad")}, palette_, {}, {});
    overview->setParent(&window_);
    showActive(&window_);
    // Without this, the overview's own minimum width could keep it from shrinking to 200.
    overview->setMinimumWidth(0);
    overview->resize(200, 900);
    processPendingEvents();
    auto* summary = overview->findChild<KnowledgeText*>(QStringLiteral("overviewSummary"));
    ASSERT_TRUE(summary);
    // Measures one line in the summary's text style. A width of 1000 keeps these few characters
    // from wrapping.
    KnowledgeText oneLine(QStringLiteral("已累计"), {.format = {studioTaskRole::knowledgeText, typeStep::kBody}});
    const int lineHeight = oneLine.heightForWidth(1000);
    EXPECT_LE(summary->heightForWidth(summary->width()), lineHeight * 4);
    // Together with the check above this places the height in the fourth line: the text is cut
    // there and not earlier.
    EXPECT_GT(summary->heightForWidth(summary->width()), lineHeight * 3);
    EXPECT_NE(summary->text(), summary->fullText());
    overview->resize(1400, 900);
    processPendingEvents();
    // Looked up afresh, because the change of layout may have replaced the label found before.
    summary = overview->findChild<KnowledgeText*>(QStringLiteral("overviewSummary"));
    EXPECT_EQ(summary->text(), summary->fullText());
}

TEST_F(KnowledgeOverviewTest, SectionsByFirstAppearanceNewestFirstInside)
{
    // The log appears first, so its section leads although the report is newer. Within that
    // section the artifact of 3 January comes before the one of 1 January.
    const QList<KnowledgeArtifact> list{made("scratchpad", 0, "2024-01-01T00:00:00Z"),
                                        made("analysis_report", 0, "2024-01-05T00:00:00Z"),
                                        made("scratchpad", 0, "2024-01-03T00:00:00Z"),
                                        made("novel_chapter", 0, "2024-01-02T00:00:00Z")};
    const QList<ArtifactSection> sections = artifactSections(list);
    ASSERT_EQ(sections.size(), 3);
    EXPECT_EQ(sections[0].type, KnowledgeArtifactType::scratchpad);
    EXPECT_EQ(sections[0].artifacts[0].id, "2024-01-03T00:00:00Z");
    EXPECT_EQ(sections[1].type, KnowledgeArtifactType::analysisReport);
    EXPECT_EQ(sections[2].type, KnowledgeArtifactType::novelChapter);

    QList<KnowledgeArtifact> tapped;
    auto* view = host(new ArtifactSectionList(list, palette_, [&](const KnowledgeArtifact& a) { tapped.append(a); }));
    EXPECT_EQ(view->findChild<KnowledgeChip*>(QStringLiteral("sectionListCount"))->text(), "4 个内容");
    const QList<QWidget*> shown = view->findChildren<QWidget*>(QStringLiteral("artifactSection"));
    ASSERT_EQ(shown.size(), 3);
    EXPECT_TRUE(textsOf(shown[0]).contains("共 2 个内容"));
    // A type outside the seven: its own label, draft cards and the generic icon.
    EXPECT_TRUE(textsOf(shown[2]).contains(knowledgeArtifactTypeLabel(KnowledgeArtifactType::novelChapter)));
    EXPECT_EQ(shown[2]->findChild<QWidget*>(QStringLiteral("sectionIcon"))->property("iconCodePoint").toInt(),
              artifactTypeIcon(KnowledgeArtifactType::initialTaskGoal));
    // The cards should follow the section's order, so the first one is the newer log, which the
    // tapped id confirms.
    const QList<ArtifactCard*> cards = shown[0]->findChildren<ArtifactCard*>();
    ASSERT_EQ(cards.size(), 2);
    QTest::mouseClick(cards[0], Qt::LeftButton, {}, QPoint(5, 5));
    // The tap may be reported some events after the click, so the test waits for it.
    ASSERT_TRUE(pumpUntil([&] { return !tapped.isEmpty(); }));
    EXPECT_EQ(tapped[0].id, "2024-01-03T00:00:00Z");
}

TEST_F(KnowledgeOverviewTest, NoArtifactsShowTheEmptySection)
{
    auto* view = host(new ArtifactSectionList({}, palette_, {}));
    EXPECT_TRUE(textsOf(view).contains("此分区暂无相关内容"));
}

} // namespace

namespace {

class KnowledgeSectionTitleTest : public KnowledgeViewEnv, public testing::WithParamInterface<Brightness> {
protected:
    // GetParam() is static in GoogleTest, so it can be used here while the bases are still being
    // built.
    KnowledgeSectionTitleTest() : KnowledgeViewEnv(GetParam()) {}
};

TEST_P(KnowledgeSectionTitleTest, EveryTypesTitleReadsAsBodyTextOnItsHeadersTint)
{
    // One artifact of each listed type, so each should get a section of its own.
    const char* types[] = {"initial_task_goal", "requirement_analysis", "author_selection", "collaboration_plan",
                           "novel_outline", "character_profile", "novel_chapter", "news_persona", "web_source_list",
                           "analysis_report", "article_draft", "web_page_content", "source_extract", "planner_error",
                           "error_observation", "final_output", "scratchpad"};
    QList<KnowledgeArtifact> list;
    for (const char* type : types)
        list.append(artifactOf(type, Json::object()));
    // Tall enough for every section to be painted.
    window_.resize(1000, 8000);
    auto* view = host(new ArtifactSectionList(list, palette_, {}));
    const QList<QWidget*> headers = view->findChildren<QWidget*>(QStringLiteral("sectionHeader"));
    // Fails when two of the types end up in one section or one of them is dropped, which would
    // leave a tint unmeasured.
    ASSERT_EQ(headers.size(), qsizetype(std::size(types)));
    // The lower edge of the last header must lie inside the window, or its probe point would fall
    // outside the picture.
    ASSERT_LE(headers.last()->mapTo(&window_, QPoint(0, headers.last()->height())).y(), window_.height());
    const QImage shot = window_.grab().toImage();
    for (QWidget* header : headers) {
        auto* title = header->findChild<KnowledgeText*>(QStringLiteral("sectionTitle"));
        ASSERT_NE(title, nullptr);
        SCOPED_TRACE(title->fullText().toStdString());
        // The tint as painted, at the header's empty right end.
        const QPoint probe = header->mapTo(&window_, QPoint(header->width() - 6, header->height() / 2));
        // Widget positions are in logical pixels and the picture is in device pixels, so the point
        // is scaled: on a display with ratio 2, x = 500 is read at 1000.
        const QColor ground = shot.pixelColor(probe * shot.devicePixelRatio());
        // Taken from the palette, since painted glyph pixels are blended with the ground at their
        // edges.
        const QColor ink = title->palette().color(QPalette::WindowText);
        // A ratio of 4.5 to 1 is what WCAG level AA asks of normal-sized text.
        EXPECT_GE(contrastRatio(ink, ground), 4.5) << ink.name().toStdString() << " on " << ground.name().toStdString();
    }
}

// Runs the check once per theme, as the tints and the text colour depend on the brightness.
INSTANTIATE_TEST_SUITE_P(Modes, KnowledgeSectionTitleTest, testing::Values(Brightness::light, Brightness::dark));

} // namespace
