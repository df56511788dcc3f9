// The collaboration plan and content brief dialogs: which cards and rows they
// show for what the data holds, and the text forms of their values.
#include "studio_tasks/views/knowledge/collaboration_plan_view.h"
#include "studio_tasks/views/knowledge/content_brief_view.h"

#include "studio_tasks/views/knowledge/knowledge_view_env.h"

using namespace mofan;
using namespace mofan::test;

namespace {

// Each test builds a dialog view straight from a piece of JSON, 1000 wide, and reads back the
// texts it shows; no modal dialog is opened. The plan helper returns only texts, while the brief
// helper returns the view, because its tests also count child widgets.
class PlanBriefViewsTest : public KnowledgeViewEnv {
protected:
    // Hosts a new view on each call and reads the texts of that view alone, so a test can call it
    // in a loop without finding the words of an earlier case.
    QStringList planTexts(Json data)
    {
        auto* view = host(new CollaborationPlanView(artifactOf("collaboration_plan", std::move(data)), palette_,
                                                    ArtifactInsertHost{}, 1000));
        return textsOf(view);
    }
    ContentBriefView* brief(Json data)
    {
        return host(new ContentBriefView(artifactOf("requirement_analysis", std::move(data)), palette_,
                                         ArtifactInsertHost{}, 1000));
    }
};

// What the view falls back on for an empty object: the strategy reads sequential and the rounds 0,
// while the type row and the cards for goal, analysis and summary are left out.
TEST_F(PlanBriefViewsTest, PlanWithoutStrategyOrRoundsOrParticipants)
{
    const QStringList texts = planTexts(Json::object());
    EXPECT_TRUE(texts.contains("sequential"));
    // QStringList::contains compares whole entries, so this looks for a label with exactly this
    // text, colon included.
    EXPECT_FALSE(texts.contains("策略类型:"));
    EXPECT_TRUE(texts.contains("0 轮"));
    EXPECT_TRUE(texts.contains("暂无参与者信息"));
    EXPECT_FALSE(texts.contains("质量目标"));
    EXPECT_FALSE(texts.contains("分析详情"));
    EXPECT_FALSE(texts.contains("计划摘要"));
}

TEST_F(PlanBriefViewsTest, PlanDisplayNameStandsInBothPlaces)
{
    const QStringList texts = planTexts(Json{{"strategy", "parallel"}, {"strategy_display", "并行协作"}, {"max_rounds", 3}});
    // Counted rather than just looked for: with a display name given, it has to stand in both
    // places and the raw value in neither.
    EXPECT_EQ(texts.count("并行协作"), 2);
    EXPECT_FALSE(texts.contains("parallel"));
    EXPECT_TRUE(texts.contains("策略类型:"));
    EXPECT_TRUE(texts.contains("3 轮"));
}

TEST_F(PlanBriefViewsTest, QualityGoalPercentAndBadge)
{
    // The percentage is rounded to a whole number and the badge to two decimals. The small goal
    // tests the rounding: 0.005 is 0.5 percent, shown as 1%, and its badge is 0.01 rather than
    // 0.00.
    const struct {
        double goal;
        const char* percent;
        const char* badge;
    } cases[] = {{0.85, "85% 质量标准", "0.85"}, {1.0, "100% 质量标准", "1.00"}, {0.005, "1% 质量标准", "0.01"}};
    for (const auto& c : cases) {
        const QStringList texts = planTexts(Json{{"quality_goal", c.goal}});
        EXPECT_TRUE(texts.contains(QString::fromUtf8(c.percent))) << c.goal;
        EXPECT_TRUE(texts.contains(QString::fromLatin1(c.badge))) << c.goal;
    }
}

TEST_F(PlanBriefViewsTest, ParticipantsInOrderWithTheirRoles)
{
    const QStringList texts = planTexts(Json{
        {"participants",
         Json::array({Json{{"member_id", "m2"}, {"role", "writer"}, {"round", 2}, {"specific_tasks", Json::array({"写初稿"})},
                           {"soft_capabilities", Json::array({"共情"})}},
                      Json{{"member_id", "m1"}, {"member_name", "小红"}, {"role", "editor"}, {"role_display", "编辑"},
                           {"assigned_role", "reviewer"}, {"round", 1}}})}});
    // The round 2 participant comes first in the data and stays first, so entries are not sorted
    // by round. It has no member_name, so its id is shown instead.
    EXPECT_LT(texts.indexOf("m2"), texts.indexOf("小红"));
    EXPECT_TRUE(texts.contains("第2轮"));
    // Comes from the first participant: a bare role of writer, with neither role_display nor
    // assigned_role, still counts as unassigned.
    EXPECT_TRUE(texts.contains("未分配"));
    EXPECT_TRUE(texts.contains("编辑"));
    EXPECT_TRUE(texts.contains("reviewer"));
    EXPECT_TRUE(texts.contains("写初稿"));
    EXPECT_TRUE(texts.contains("共情"));
}

TEST_F(PlanBriefViewsTest, AnalysisLabelsAndValueTexts)
{
    EXPECT_EQ(analysisKeyLabel("style"), "风格");
    EXPECT_EQ(analysisKeyLabel("audience"), "受众");
    // A key without a label of its own comes back unchanged here, whereas briefKeyLabel makes such
    // a key readable.
    EXPECT_EQ(analysisKeyLabel("word_count"), "word_count");
    // A whole number and a float stay apart, 3 against 1.0, and the texts inside a nested value
    // follow the same rules, without quotes around keys.
    const struct {
        Json value;
        const char* text;
    } cases[] = {{Json("科普"), "科普"},
                 {Json(3), "3"},
                 {Json(1.0), "1.0"},
                 {Json(nullptr), "null"},
                 {Json{{"a", 1.0}, {"b", Json::array({true, nullptr})}}, "{a: 1.0, b: [true, null]}"}};
    for (const auto& c : cases)
        EXPECT_EQ(planValueText(c.value), QString::fromUtf8(c.text)) << c.value.dump();
    const QStringList texts = planTexts(Json{{"analysis", Json{{"style", "科普"}, {"word_count", 1200}}}});
    EXPECT_TRUE(texts.contains("风格:"));
    EXPECT_TRUE(texts.contains("word_count:"));
    EXPECT_TRUE(texts.contains("1200"));
}

// Differs from planValueText in two ways: null reads 无, and a list or object at the top level has
// no brackets. Brackets return one level down, so [1, [2, 3], {k: v}] becomes 1, [2, 3], {k: v}.
TEST_F(PlanBriefViewsTest, BriefValueText)
{
    const struct {
        Json value;
        const char* text;
    } cases[] = {{Json(nullptr), "无"},
                 {Json::array({"知乎", "头条"}), "知乎, 头条"},
                 {Json{{"a", 1}, {"b", 2}}, "a: 1; b: 2"},
                 {Json::array({1, Json::array({2, 3}), Json{{"k", "v"}}}), "1, [2, 3], {k: v}"},
                 {Json(0.5), "0.5"},
                 {Json(2.0), "2.0"},
                 {Json(false), "false"},
                 {Json::array(), ""},
                 {Json("文本"), "文本"}};
    for (const auto& c : cases)
        EXPECT_EQ(briefValueText(c.value), QString::fromUtf8(c.text)) << c.value.dump();
}

TEST_F(PlanBriefViewsTest, BriefKeyLabelsByCard)
{
    // The same key has a different label on different cards, so the card must be passed along with
    // the key.
    EXPECT_EQ(briefKeyLabel("compliance_notes", BriefLabels::sensitivity), "合规建议");
    EXPECT_EQ(briefKeyLabel("compliance_notes", BriefLabels::platform), "平台规范注意事项");
    EXPECT_EQ(briefKeyLabel("reader_age", BriefLabels::audience), "Reader age");
    // The audience card has its own label for this key, 用户群体细分, but the emotion card has none. The
    // fallback then turns underscores into spaces and raises the first letter; an empty key, with
    // no letter to raise, stays empty.
    EXPECT_EQ(briefKeyLabel("segments", BriefLabels::emotion), "Segments");
    EXPECT_EQ(briefKeyLabel("", BriefLabels::data), "");
}

TEST_F(PlanBriefViewsTest, BriefWithNothingShowsEightCardsAndTheAllClear)
{
    ContentBriefView* view = brief(Json::object());
    // The cards are there even without data; what changes with the data is the rows and
    // placeholder texts inside them.
    EXPECT_EQ(view->findChildren<QWidget*>(QStringLiteral("briefCard")).size(), 8);
    const QStringList texts = textsOf(view);
    EXPECT_TRUE(texts.contains("恭喜！本次内容策略未发现明显风险因素"));
    EXPECT_TRUE(texts.contains("暂无策略关键词"));
    EXPECT_TRUE(texts.contains("基础要求"));
    EXPECT_FALSE(texts.contains("分析目标"));
    EXPECT_FALSE(texts.contains("核心用户群体"));
    EXPECT_FALSE(texts.contains("内容风格:"));
}

// The entries are compared by their position among the view's texts, which should follow the order
// written in this object.
TEST_F(PlanBriefViewsTest, BriefEntriesInTheObjectsOrderWithEachCardsLabels)
{
    ContentBriefView* view = brief(Json{
        {"topic", "春季养生"},
        {"keywords", Json::array({"养生", "春季"})},
        {"style", "轻松"},
        {"objective", "提升收藏"},
        {"audience", "上班族"},
        {"audience_profile", Json{{"reader_age", "25-35"}, {"segments", nullptr}}},
        {"platform_adaptation", Json{{"compliance_notes", "避免夸大"}, {"platforms", Json::array({"知乎", "头条"})}}},
        {"sensitivity_assessment", Json{{"risk_points", Json{{"a", 1}, {"b", 2}}}, {"compliance_notes", "注明来源"}}}});
    const QStringList texts = textsOf(view);
    EXPECT_FALSE(texts.contains("恭喜！本次内容策略未发现明显风险因素"));
    EXPECT_TRUE(texts.contains("春季养生"));
    EXPECT_FALSE(texts.contains("暂无策略关键词"));
    EXPECT_EQ(view->findChildren<KnowledgeChip*>(QStringLiteral("briefKeyword")).size(), 2);
    EXPECT_TRUE(texts.contains("核心用户群体"));
    EXPECT_TRUE(texts.contains("分析目标"));
    EXPECT_TRUE(texts.contains("内容风格:"));
    EXPECT_LT(texts.indexOf("Reader age"), texts.indexOf("用户群体细分"));
    // From the segments entry, whose value is null: the row is kept and shows 无 instead of being
    // dropped.
    EXPECT_TRUE(texts.contains("无"));
    EXPECT_LT(texts.indexOf("平台规范注意事项"), texts.indexOf("目标平台"));
    EXPECT_TRUE(texts.contains("知乎, 头条"));
    EXPECT_TRUE(texts.contains("a: 1; b: 2"));
    // The one pair here that is not in alphabetical order, risk_points before compliance_notes, so
    // this line would fail if the keys were sorted anywhere between the data and the view.
    EXPECT_LT(texts.indexOf("潜在风险点"), texts.indexOf("合规建议"));
}

} // namespace
