// The artifact cards: the two preview cuts, what each card kind shows and
// cuts, the card chosen for a type, links that take their click and data
// that does not fit.
#include "studio_tasks/views/knowledge/artifact_card.h"

#include "studio_tasks/views/knowledge/knowledge_view_env.h"
#include "studio_tasks/views/knowledge/knowledge_widgets.h"

#include "kit/links/link_host_chip.h"

#include <QTest>

using namespace mofan;
using namespace mofan::test;

namespace {

// Builds artifact cards from small JSON objects and checks them through what a user would see:
// widgets counted by object name, chip texts and label texts. A fixture test makes its card with
// card(), which hosts it in the test window, then reads it with count(), chipTexts() or textsOf().
// The two preview tests need no widgets, so they stand outside the fixture and call the cutting
// functions on generated strings. Object names tie the checks to the card code: renaming one there
// makes a lookup here come back empty.
class ArtifactCardTest : public KnowledgeViewEnv {
protected:
    // A failed build is recorded with the type's name and handed back as null. EXPECT is used
    // because ASSERT_TRUE can't be used in a function that returns a value. Tests that expect no
    // card call buildArtifactCard themselves.
    ArtifactCard* card(const char* type, Json data, std::function<void()> onTap = {})
    {
        ArtifactCard* made = buildArtifactCard(artifactOf(type, std::move(data)), std::move(onTap), palette_);
        EXPECT_TRUE(made) << type;
        return made ? host(made) : nullptr;
    }
    // The search goes through all descendants and matches the whole object name, so nested rows
    // count and hidden ones do too.
    static int count(const QWidget* widget, const char* name)
    {
        return static_cast<int>(widget->findChildren<QWidget*>(QString::fromLatin1(name)).size());
    }
    // Takes the chips named artifactChip, in child order, so the expected lists also fix the
    // order. Keyword and points chips carry other object names and stay out of the list.
    static QStringList chipTexts(const QWidget* widget)
    {
        QStringList texts;
        for (const KnowledgeChip* chip : widget->findChildren<KnowledgeChip*>(QStringLiteral("artifactChip")))
            texts << chip->text();
        return texts;
    }
    // Gives members m0, m1 and so on with rounds 1 to n. They have ids but no names.
    static Json participants(int n)
    {
        Json list = Json::array();
        for (int i = 0; i < n; ++i)
            list.push_back(Json{{"member_id", "m" + std::to_string(i)}, {"round", i + 1}});
        return list;
    }
    // lines(3, "步骤") gives 步骤0, 步骤1 and 步骤2.
    static Json lines(int n, const char* prefix)
    {
        Json list = Json::array();
        for (int i = 0; i < n; ++i)
            list.push_back(std::string(prefix) + std::to_string(i));
        return list;
    }
};

// `length` characters of "字" with `mark` at `at` (no other sentence end).
QString textWith(int length, int at = -1, const QString& mark = QString())
{
    // The filler is a single UTF-16 unit, so lengths and indexes in the tests are plain character
    // counts.
    QString text(length, u'字');
    if (at >= 0)
        text.replace(at, mark.size(), mark);
    return text;
}

TEST(ArtifactPreviewTest, TheSynthesisIsCutAtASentenceEndPastEightyOrAtOneHundredTwenty)
{
    // 120 characters still fit, so the sentence end at 50 cuts nothing.
    const QString exact = textWith(120, 50, QStringLiteral("。"));
    EXPECT_EQ(synthesisPreviewText(exact), exact);
    // One character over the limit. The mark at index 90 is kept, which makes 91 characters, and
    // no dots follow a cut at a sentence end.
    const QString at90 = textWith(121, 90, QStringLiteral("。"));
    EXPECT_EQ(synthesisPreviewText(at90), at90.left(91));
    // A sentence end at 50 comes too early to be used, so the text is cut hard at 120 and gets the
    // dots.
    const QString at50 = textWith(200, 50, QStringLiteral("。"));
    EXPECT_EQ(synthesisPreviewText(at50), at50.left(120) + "...");
    // The ASCII full stop ends a sentence as well: index 100 gives 101 characters.
    const QString dot = textWith(200, 100, QStringLiteral("."));
    EXPECT_EQ(synthesisPreviewText(dot), dot.left(101));
}

TEST(ArtifactPreviewTest, TheDraftIsCutAtABlankLineThenASentenceEndPastOneHundred)
{
    // 151 is one over the draft's limit of 150. A cut at a blank line leaves the line breaks out,
    // hence 120 and not 122.
    const QString blank120 = textWith(151, 120, QStringLiteral("\n\n"));
    EXPECT_EQ(draftPreviewText(blank120), blank120.left(120));
    // A blank line at exactly 100 is not past 100 and is passed over. The sentence ends at 130 and
    // 140 then compete, and the Chinese one wins although the ASCII one stands later.
    QString blank100 = textWith(151, 100, QStringLiteral("\n\n"));
    blank100[130] = u'。';
    blank100[140] = u'.';
    EXPECT_EQ(draftPreviewText(blank100), blank100.left(131)) << "the last 。 past 100 decides";
    // Without a Chinese full stop the ASCII one decides: index 110 gives 111 characters.
    QString onlyDot = textWith(151, 100, QStringLiteral("\n\n"));
    onlyDot[110] = u'.';
    EXPECT_EQ(draftPreviewText(onlyDot), onlyDot.left(111));
    // With no usable break the cut is at 150, and only here are dots added.
    const QString none = textWith(151, 100, QStringLiteral("\n\n"));
    EXPECT_EQ(draftPreviewText(none), none.left(150) + "...");
    EXPECT_EQ(draftPreviewText(textWith(150)), textWith(150));
}

TEST_F(ArtifactCardTest, APlanListsTwoMembersAndCountsTheRest)
{
    // Five members leave three for the rest line, 5 - 2.
    ArtifactCard* five = card("collaboration_plan", Json{{"participants", participants(5)}, {"quality_goal", 0.85}});
    EXPECT_EQ(count(five, "planMemberRow"), 2);
    const QStringList texts = textsOf(five);
    EXPECT_TRUE(texts.contains("协作成员 (5)"));
    EXPECT_TRUE(texts.contains("... 还有 3 位成员"));
    EXPECT_TRUE(texts.contains("85% 质量标准"));
    // QStringList::contains compares whole entries, so the raw goal must stand as a text of its
    // own beside the percentage.
    EXPECT_TRUE(texts.contains("0.85"));
    // The data names neither a strategy nor a maximum, so the first and third chips show defaults.
    // The participants' own rounds, up to 5, do not feed the maximum.
    EXPECT_EQ(chipTexts(five), (QStringList{"sequential", "5 位成员", "0 轮最大", "85% 质量"}));

    ArtifactCard* none = card("collaboration_plan", Json::object());
    EXPECT_TRUE(textsOf(none).contains("协作成员 (0)"));
    EXPECT_EQ(count(none, "planMemberRow"), 0);
    // The texts are joined to search for a part of a text; contains() on the list would miss "还有"
    // inside a longer line.
    EXPECT_FALSE(textsOf(none).join('|').contains("还有"));
}

TEST_F(ArtifactCardTest, DraftMetricsShowOnlyTheirPresentValues)
{
    // A strategy is enough to bring up the block but adds no chip to it, so the block is there
    // with no label inside.
    ArtifactCard* strategyOnly = card("article_draft", Json{{"collaboration_strategy", "sequential"}});
    auto* block = strategyOnly->findChild<QWidget*>(QStringLiteral("draftMetricsBlock"));
    ASSERT_TRUE(block) << "the block stands without chips";
    EXPECT_TRUE(block->findChildren<QLabel*>().isEmpty());

    // The score is printed with one decimal, 8 as "8.0分", and the draft's two characters are
    // counted in the last chip.
    ArtifactCard* scored = card("article_draft", Json{{"quality_score", 8}, {"rounds", 3}, {"member_name", "小明"},
                                                      {"draft", "正文"}});
    EXPECT_EQ(chipTexts(scored), (QStringList{"小明协作", "3轮协作", "8.0分", "2 字符"}));

    // Rounds of 0 are present, which keeps the block, but give no chip. What is left is the
    // character count of the missing draft.
    ArtifactCard* noRounds = card("article_draft", Json{{"rounds", 0}});
    EXPECT_TRUE(noRounds->findChild<QWidget*>(QStringLiteral("draftMetricsBlock")));
    EXPECT_EQ(chipTexts(noRounds), QStringList{"0 字符"});
}

TEST_F(ArtifactCardTest, ALogShowsFourLinesAndCountsTheRest)
{
    ArtifactCard* ten = card("scratchpad", Json{{"workflow_log", lines(10, "步骤")}});
    EXPECT_EQ(count(ten, "cardLogLine"), 4);
    // A line gets a separator unless it is the last of the whole log, not the last one shown: 4 of
    // 10 lines have 4 separators, while all 3 of 3 have 2.
    EXPECT_EQ(count(ten, "cardLogSeparator"), 4) << "the fourth line is not the log's last";
    EXPECT_TRUE(textsOf(ten).contains("... 还有 6 条日志"));
    EXPECT_EQ(chipTexts(ten), QStringList{"10 条日志"});

    ArtifactCard* three = card("scratchpad", Json{{"workflow_log", lines(3, "步骤")}});
    EXPECT_EQ(count(three, "cardLogLine"), 3);
    EXPECT_EQ(count(three, "cardLogSeparator"), 2);
    EXPECT_FALSE(textsOf(three).join('|').contains("还有"));
}

TEST_F(ArtifactCardTest, ASearchShowsThreeTilesAndTheFirstResultsHost)
{
    Json results = Json::array();
    for (int i = 0; i < 5; ++i)
        results.push_back(Json{{"title", "结果" + std::to_string(i)}, {"url", "https://www.site" + std::to_string(i) + ".com/a"}});
    // The query has 13 characters, one over the chip's limit of 12, so it is cut to 12 and gets
    // dots. Five results fill three tiles and leave two.
    ArtifactCard* five = card("web_source_list", Json{{"query", "一二三四五六七八九十甲乙丙"}, {"results", results}});
    EXPECT_EQ(count(five, "searchResultTile"), 3);
    EXPECT_TRUE(textsOf(five).contains("... 还有 2 个结果"));
    EXPECT_EQ(chipTexts(five), (QStringList{"一二三四五六七八九十甲乙...", "5 个结果"}));
    auto* host = five->findChild<LinkHostChip*>();
    ASSERT_TRUE(host);
    EXPECT_EQ(host->label(), "site0.com");

    // Exactly 12 characters stay whole. Without a results key the card counts 0 and has no host to
    // show.
    ArtifactCard* twelve = card("web_source_list", Json{{"query", "一二三四五六七八九十甲乙"}});
    EXPECT_EQ(chipTexts(twelve), (QStringList{"一二三四五六七八九十甲乙", "0 个结果"}));
    EXPECT_TRUE(textsOf(twelve).contains("搜索结果 (0)"));
    EXPECT_FALSE(twelve->findChild<LinkHostChip*>());
}

TEST_F(ArtifactCardTest, AWebPageWithAnEmptyPurifiedTextHasNoPreview)
{
    // The purified text is there but empty: it is still counted, as 0 characters, yet gets no
    // preview.
    ArtifactCard* page = card("web_page_content", Json{{"url", "https://news.example.com/a"}, {"purified", ""},
                                                       {"stats", Json{{"word_count", 320}}}});
    EXPECT_FALSE(page->findChild<QWidget*>(QStringLiteral("artifactPreview")));
    EXPECT_EQ(chipTexts(page), (QStringList{"0 字符", "320 词"}));
    ASSERT_TRUE(page->findChild<LinkHostChip*>());
    // The host news.example.com is cut to 10 characters plus dots; site0.com, with 9, fits whole
    // in the search test.
    EXPECT_EQ(page->findChild<LinkHostChip*>()->label(), "news.examp...");
    EXPECT_TRUE(textsOf(page).contains("打开页面"));
    EXPECT_FALSE(textsOf(page).contains("标题:")) << "no name, no title row";
}

TEST_F(ArtifactCardTest, ABriefShowsThreeKeywordsAndCountsAll)
{
    // The limits differ by chip: the objective's 13 characters are cut at 12, while the audience's
    // 12 are already too long and are cut at 10.
    ArtifactCard* brief = card("requirement_analysis",
                               Json{{"topic", "养生"}, {"keywords", lines(7, "词")}, {"objective", "一二三四五六七八九十甲乙丙"},
                                    {"audience", "二十五到三十五岁的上班族"}, {"style", "轻松"}});
    // Three keywords are drawn, but the first chip below counts all seven.
    EXPECT_EQ(brief->findChildren<KnowledgeChip*>(QStringLiteral("briefKeywordChip")).size(), 3);
    EXPECT_EQ(chipTexts(brief), (QStringList{"7 个关键词", "一二三四五六七八九十甲乙...", "轻松", "二十五到三十五岁的上..."}));
    for (const char* label : {"风格:", "受众:", "目标:", "分析主题", "核心关键词", "创作分析报告"})
        EXPECT_TRUE(textsOf(brief).contains(QString::fromUtf8(label))) << label;
}

TEST_F(ArtifactCardTest, TypesWithoutACardOfTheirOwnGetTheDraftCard)
{
    ArtifactCard* outline = card("novel_outline", Json::object());
    EXPECT_EQ(chipTexts(outline), QStringList{"0 字符"});
    // The draft card keeps its preview even without text, unlike the web page card.
    EXPECT_TRUE(outline->findChild<QWidget*>(QStringLiteral("artifactPreview")));
    auto* points = outline->findChild<KnowledgeChip*>(QStringLiteral("artifactPointsChip"));
    ASSERT_TRUE(points);
    EXPECT_EQ(points->text(), "0 积分");
}

TEST_F(ArtifactCardTest, LinksTakeTheirClickAndTheRestOfTheCardTaps)
{
    KnowledgeOpenedLinks links;
    // Both cards count into this one number, so it also shows whether the second card's tap ran.
    int taps = 0;
    ArtifactCard* page = card("web_page_content", Json{{"url", "https://example.com/p"}}, [&] { ++taps; });
    QTest::mouseClick(page->findChild<QWidget*>(QStringLiteral("cardOpenLink")), Qt::LeftButton);
    EXPECT_EQ(links.last(), "https://example.com/p");
    EXPECT_EQ(taps, 0);
    // The title does not take the click itself, so it reaches the card and counts as a tap.
    QTest::mouseClick(page->findChild<QWidget*>(QStringLiteral("artifactCardTitle")), Qt::LeftButton);
    EXPECT_EQ(taps, 1);

    ArtifactCard* search = card("web_source_list",
                                Json{{"results", Json::array({Json{{"title", "甲"}, {"url", "https://example.com/r"}}})}},
                                [&] { ++taps; });
    QTest::mouseClick(search->findChild<QWidget*>(QStringLiteral("searchResultTile")), Qt::LeftButton);
    EXPECT_EQ(links.last(), "https://example.com/r");
    // Still 1: the tile opened its link and kept the click from the card.
    EXPECT_EQ(taps, 1);
}

TEST_F(ArtifactCardTest, ACardWhoseDataDoesNotFitIsLeftOut)
{
    // Built directly, since card() would report the expected null as a failure. Rounds must be a
    // whole number and the log a list; a log that is missing altogether fits and gives a card.
    EXPECT_FALSE(buildArtifactCard(artifactOf("article_draft", Json{{"rounds", 2.5}}), {}, palette_));
    EXPECT_FALSE(buildArtifactCard(artifactOf("scratchpad", Json{{"workflow_log", "x"}}), {}, palette_));
    EXPECT_TRUE(buildArtifactCard(artifactOf("scratchpad", Json::object()), {}, palette_));
}

} // namespace
