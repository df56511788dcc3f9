// The knowledge download's document: the whole file against a golden copy,
// then each body's rules and the time and file name texts.
#include "studio_tasks/models/knowledge_markdown.h"

#include "studio_tasks/models/artifact_data.h"

#include "core/clock/fake_clock.h"
#include "records/json_read.h"
#include "support/scoped_time_zone.h"

#include <QCoreApplication>
#include <QFile>
#include <QTimeZone>

#include <gtest/gtest.h>

#include <memory>

using namespace mofan;

namespace {

// One artifact of each typed record and one novel chapter, in no order.
constexpr char kKnowledgeFixture[] = R"json([
  {"id": "a1", "type": "requirement_analysis", "name": "创作分析", "final_deduction_power": 3,
   "created_at": "2025-03-07T09:00:00", "data": {
     "topic": "春季养生", "objective": "提升阅读量", "keywords": ["养生", "春季"], "style": "轻松", "audience": "上班族",
     "emotional_tone": {"primary_emotion": "温暖", "intensity_level": 0.7, "emotional_journey": "平静到振奋"},
     "content_structure": {},
     "platform_adaptation": {"platforms": ["知乎", "头条"], "compliance_notes": "避免医疗承诺", "reader_age": "25-35"},
     "sensitivity_assessment": {"risk_level": "低", "risk_points": ["夸大功效"], "compliance_notes": "注明仅供参考"}}},
  {"id": "a2", "type": "collaboration_plan", "name": "协作计划", "final_deduction_power": 5,
   "created_at": "2025-03-07T10:00:00", "data": {
     "summary": "三人接力", "strategy": "sequential", "strategy_display": "顺序协作", "max_rounds": 2, "quality_goal": 0.85,
     "analysis": {"style": "科普", "word_count": 1200, "tone_detail": {"a": 1.0, "b": [true, null]}},
     "participants": [
       {"member_id": 42, "member_name": "小明", "role": "writer", "role_display": "写手", "round": 1,
        "description": "起草", "assigned_role": "drafter", "assigned_role_display": "起草人",
        "specific_tasks": ["写初稿", "列提纲"], "quality_criteria": "通顺", "soft_capabilities": ["写作", "检索"]},
       {"member_id": "m2", "role": "editor", "round": 2}]}},
  {"id": "a3", "type": "web_source_list", "name": "网页搜索", "final_deduction_power": 1,
   "created_at": "2025-03-07T08:00:00", "data": {
     "query": "春季 养生", "results": [
       {"title": "春季养生指南", "url": "https://example.com/a", "snippet": "多喝水", "name": "健康网"},
       {"title": "养生误区", "url": "https://example.org/b"}]}},
  {"id": "a4", "type": "analysis_report", "name": "来源综合", "final_deduction_power": 2,
   "created_at": "2025-03-07T08:30:00", "data": {
     "objective": "综合来源", "synthesis": "## 结论\n\n多喝水，早睡。", "source_count": 1,
     "sources": [{"url": "https://example.com/a", "name": "健康网"}]}},
  {"id": "a5", "type": "article_draft", "name": "初稿", "final_deduction_power": 8,
   "created_at": "2025-03-07T11:00:00", "data": {
     "draft": "# 春季养生\r\n\r\n正文第一段。", "operation": "create", "member_name": "小明", "member_role": "writer",
     "member_role_display": "写手", "assigned_role": "drafter", "current_round": 1, "participants": ["a", "b", "c"],
     "rounds": 2, "quality_score": 8, "collaboration_strategy": "sequential", "strategy_display": "顺序协作",
     "quality_criteria": "通顺", "specific_tasks": ["写初稿"], "review_notes": "结构清晰", "modification_reason": "补充数据"}},
  {"id": "a6", "type": "web_page_content", "name": "网页正文", "final_deduction_power": 0,
   "created_at": "2025-03-07T07:00:00", "data": {
     "url": "https://example.com/a", "name": "春季养生指南", "raw": "<p>原文</p>", "purified": "第一行\n第二行"}},
  {"id": "a7", "type": "scratchpad", "name": "任务日志", "final_deduction_power": 0,
   "created_at": "2025-03-07T12:00:00", "data": {"workflow_log": ["开始任务", "完成草稿"]}},
  {"id": "a8", "type": "novel_chapter", "name": "第一章", "final_deduction_power": 4,
   "created_at": "2025-03-07T06:00:00", "data": {
     "chapter": 1, "title": "第一章 \"开端\"", "tags": [], "meta": {}, "score": 8.5, "nested": {"a": [1, 2]}}}
])json";

// Each test runs with a fake clock and the Shanghai time zone in place. Both members are built
// before the constructor body installs the clock, and the destructor body takes it out while
// clock_ still exists, so no test leaves its fake behind for the next.
class KnowledgeMarkdownTest : public ::testing::Test {
protected:
    KnowledgeMarkdownTest() { Clock::setInstance(clock_); }
    ~KnowledgeMarkdownTest() override { Clock::setInstance(nullptr); }

    // Each call parses the text again, so a test gets a list of its own and cannot change what
    // another test reads.
    static QList<KnowledgeArtifact> fixture() { return knowledgeArtifactsFromJson(Json::parse(kKnowledgeFixture)); }

    // A time without a zone of its own, so it is local time under zone_. The one-digit month, day,
    // hour, minute and second show that each field is padded to two digits.
    static QDateTime exportTime() { return QDateTime(QDate(2025, 3, 7), QTime(9, 5, 2)); }

    // Wraps the data in an artifact that has just a type, so the data goes through the same
    // reading as a stored artifact. The result is one artifact's body, without the document's
    // header or its rules.
    static QString body(const char* type, const Json& data)
    {
        return buildArtifactMarkdown(KnowledgeArtifact::fromJson(Json{{"type", type}, {"data", data}}));
    }

    // Holds the local zone for the length of a test. Declared before clock_, it is set first and
    // released last.
    test::ScopedTimeZone zone_{"Asia/Shanghai"};
    std::shared_ptr<FakeClock> clock_ = std::make_shared<FakeClock>();
};

TEST_F(KnowledgeMarkdownTest, TheDocumentMatchesItsGoldenFile)
{
    // Kept in a variable, not passed as a temporary, so that its order can be checked after the
    // document is built.
    const QList<KnowledgeArtifact> given = fixture();
    const QByteArray written = buildKnowledgeMarkdown(QStringLiteral("春季养生专题"), given, exportTime()).toUtf8();

    // The golden copy is looked up beside the test program, so the test does not depend on the
    // folder it is started from. It is opened without text mode, so line ends are compared as the
    // bytes they are.
    QFile golden(QCoreApplication::applicationDirPath() + QStringLiteral("/knowledge_export.md"));
    ASSERT_TRUE(golden.open(QIODevice::ReadOnly)) << "copied beside the test program by its CMakeLists";
    const QByteArray expected = golden.readAll();
    // The file is written just on a mismatch and does not decide the result: if it cannot be
    // opened, the comparison below still reports the difference.
    if (written != expected) {
        // Left in the working folder for a diff against the golden copy.
        QFile actual(QStringLiteral("knowledge_export.actual.md"));
        if (actual.open(QIODevice::WriteOnly))
            actual.write(written);
    }
    EXPECT_EQ(written.toStdString(), expected.toStdString());
    // The article draft in the fixture has CR LF line ends, so this holds only when the writer
    // turns them into plain line feeds.
    EXPECT_FALSE(written.contains('\r'));
    // These three bytes are the UTF-8 byte order mark, which the document must not start with.
    EXPECT_FALSE(written.startsWith("\xEF\xBB\xBF"));
    // The document puts the latest creation first, which is a7 at 12:00, while the given list
    // starts with a1 at 09:00. Sorting the caller's list in place would change this first id.
    EXPECT_EQ(given.first().id, "a1") << "the caller's list keeps its order";
}

TEST_F(KnowledgeMarkdownTest, TheHeaderCountsAndSumsAndNamesAnUntitledTask)
{
    // The fixture's eight artifacts cost 3 + 5 + 1 + 2 + 8 + 0 + 0 + 4 = 23 points. The two that
    // cost nothing still count towards the 8.
    const QString text = buildKnowledgeMarkdown({}, fixture(), exportTime());
    EXPECT_TRUE(text.startsWith(QStringLiteral("# 知识库数据导出\n\n**任务标题**: 未知任务\n"
                                               "**导出时间**: 2025年03月07日 09时05分02秒\n**内容数量**: 8\n"
                                               "**总积分消耗**: 23\n\n")))
        << text.left(200).toStdString();
    // An empty title is treated like the empty braces above: both give the text for an unknown
    // task.
    EXPECT_TRUE(buildKnowledgeMarkdown(QString(), fixture(), exportTime()).contains(QStringLiteral("未知任务")));
    // A rule is a line of exactly 90 dashes, one for each of the eight artifacts. The line feeds
    // on both sides make the count match whole lines, and the last check rules out a run of 91.
    const QString rule(90, QLatin1Char('-'));
    EXPECT_EQ(text.count(QLatin1Char('\n') + rule + QLatin1Char('\n')), 8);
    EXPECT_FALSE(text.contains(rule + QLatin1Char('-')));
}

TEST_F(KnowledgeMarkdownTest, TheLaterCreationIsWrittenFirst)
{
    // The earlier artifact is listed first, so a writer that kept the given order would fail.
    const QList<KnowledgeArtifact> two = knowledgeArtifactsFromJson(Json::parse(
        R"([{"name": "早", "type": "scratchpad", "created_at": "2025-03-07T09:00:00"},
            {"name": "晚", "type": "scratchpad", "created_at": "2025-03-07T10:00:00"}])"));
    const QString text = buildKnowledgeMarkdown({}, two, exportTime());
    EXPECT_LT(text.indexOf(QStringLiteral("## 晚")), text.indexOf(QStringLiteral("## 早")));
}

TEST_F(KnowledgeMarkdownTest, AWebPageWithoutNameOrPurifiedTextSaysSo)
{
    // The name is missing while the purified text is present but empty, so the expected text
    // covers the fallback for each: a placeholder as the link's text and a note in place of the
    // content.
    EXPECT_EQ(body("web_page_content", Json{{"url", "https://e.com/x"}, {"purified", ""}}),
              "### 网页内容\n\n**来源**: [未知页面](https://e.com/x)\n\n**净化内容**: *暂无净化内容*\n\n");
}

TEST_F(KnowledgeMarkdownTest, TheMemberRoleLineNeedsTheRoleAndPrefersItsDisplayForm)
{
    // The role decides whether the line is written and the display form just replaces its text.
    // The third case has a display form without a role and so gets no line.
    const struct {
        Json data;
        const char* line; // "" when no role line is written
    } cases[] = {
        {Json{{"member_role", "writer"}, {"member_role_display", "写手"}}, "- 成员角色: 写手\n"},
        {Json{{"member_role", "writer"}}, "- 成员角色: writer\n"},
        {Json{{"member_role_display", "写手"}}, ""},
    };
    for (const auto& c : cases) {
        const QString text = body("article_draft", c.data);
        // An empty expected line starts with the terminating zero, which selects the other branch.
        // There the label itself must be missing, not just one spelling of the line.
        if (*c.line)
            EXPECT_TRUE(text.contains(QString::fromUtf8(c.line))) << text.toStdString();
        else
            EXPECT_FALSE(text.contains(QStringLiteral("成员角色"))) << text.toStdString();
    }
}

TEST_F(KnowledgeMarkdownTest, AWholeQualityScoreKeepsItsFraction)
{
    // The score is a whole number in the JSON here and must still print as 8.0, in the same form
    // as the fractional 8.5 below.
    EXPECT_TRUE(body("article_draft", Json{{"quality_score", 8}}).contains(QStringLiteral("- 质量评分: 8.0\n")));
    EXPECT_TRUE(body("article_draft", Json{{"quality_score", 8.5}}).contains(QStringLiteral("- 质量评分: 8.5\n")));
    // With no data at all the collaboration heading is still written, but no line follows it, so
    // missing values leave out their lines and not the block.
    EXPECT_EQ(body("article_draft", Json::object()), "### 文章草稿内容\n\n*草稿内容为空*\n\n**协作信息**:\n\n");
}

TEST_F(KnowledgeMarkdownTest, APlanGoalIsARoundedPercentageAndNoParticipantsEndAfterTheAnalysis)
{
    // 0.126 is 12.6 percent and rounds up to 13, where cutting off the fraction would give 12.
    EXPECT_TRUE(body("collaboration_plan", Json{{"quality_goal", 0.126}}).contains(QStringLiteral("**质量目标**: 13%\n")));
    EXPECT_TRUE(body("collaboration_plan", Json{{"quality_goal", 0.9}}).contains(QStringLiteral("**质量目标**: 90%\n")));
    // The whole text is compared to show what missing keys do: the strategy falls back to
    // sequential and the rounds to 0, the quality goal has no line, and nothing follows the
    // analysis.
    EXPECT_EQ(body("collaboration_plan", Json{{"analysis", Json{{"tone_detail", "x"}}}}),
              "### 协作计划内容\n\n**协作策略**: sequential\n**最大轮次**: 0\n\n**分析详情**:\n- **Tone detail**: x\n\n");
}

TEST_F(KnowledgeMarkdownTest, ABriefBlockOfOnlySkippedKeysKeepsItsHeading)
{
    // The intensity is the block's single key and is skipped in the output. The heading depends on
    // the block having keys, not on a line having been written, so it stays with nothing under it.
    const QString text = body("requirement_analysis", Json{{"emotional_tone", Json{{"intensity_level", 0.5}}}});
    EXPECT_TRUE(text.endsWith(QStringLiteral("\n\n**情感语调**:\n\n"))) << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("情感强度")));
}

TEST_F(KnowledgeMarkdownTest, AnEmptyLogSaysSo)
{
    EXPECT_EQ(body("scratchpad", Json::object()), "### 任务日志\n\n**任务日志**: *暂无日志记录*\n\n");
}

TEST_F(KnowledgeMarkdownTest, KeysWithoutLabelsAreHumanized)
{
    // A key without a label has its underscore turned into a space and its first letter made a
    // capital.
    EXPECT_EQ(contentBriefLabel("tone_detail"), "Tone detail");
    EXPECT_EQ(contentBriefLabel("style"), "内容风格");
    // The capital S misses the label for "style", so the key falls through to the humanized form,
    // which leaves it as it is.
    EXPECT_EQ(contentBriefLabel("Style"), "Style") << "keys compare exactly";
    EXPECT_EQ(contentBriefLabel(""), "");
}

TEST_F(KnowledgeMarkdownTest, DataThatDoesNotFitItsRecordFailsTheDocument)
{
    // Making the artifact with 2.5 rounds happens outside the expected throw, so it must succeed.
    // The data is read as a draft record, where rounds must be whole, just when the document is
    // built.
    const QList<KnowledgeArtifact> artifacts{
        KnowledgeArtifact::fromJson(Json{{"type", "article_draft"}, {"data", Json{{"rounds", 2.5}}}})};
    EXPECT_THROW(buildKnowledgeMarkdown({}, artifacts, exportTime()), JsonReadError);
}

TEST_F(KnowledgeMarkdownTest, TimesWriteTheirOwnFields)
{
    EXPECT_EQ(formatKnowledgeTime(exportTime()), "2025年03月07日 09时05分02秒");
    // The file name holds the same time text as the document, so a change to the time format also
    // renames the downloads.
    EXPECT_EQ(knowledgeExportFileName(exportTime()), "知识库数据_2025年03月07日 09时05分02秒.md");
    // 23:00 UTC is 07:00 on 8 March in Shanghai, so a conversion to local time would change both
    // the hour and the day.
    const QDateTime utc(QDate(2025, 3, 7), QTime(23, 0, 0), QTimeZone::utc());
    EXPECT_EQ(formatKnowledgeTime(utc), "2025年03月07日 23时00分00秒") << "not turned into Shanghai time";
}

} // namespace
