/*
 * Turns knowledge artifacts into markdown, either one artifact's body or a whole export document.
 * The entry points create a MarkdownText and writeBody picks the writer for the artifact's type.
 * That writer reads the loose JSON into a typed record and appends its lines to the shared buffer.
 * Each writer ends with a blank line, and the export relies on this when it sets sections apart.
 * Line ends are normalized once, on the finished text, so the writers can pass server texts
 * through as they come.
 */
#include "studio_tasks/models/knowledge_markdown.h"

#include "studio_tasks/models/artifact_data.h"
#include "studio_tasks/models/task_enums.h"

#include "records/json.h"
#include "records/value.h"

#include <cmath>
#include <string_view>
#include <utility>

namespace mofan {

namespace {

// Number of dashes in the rule line that precedes each artifact of the export.
constexpr int kKnowledgeRuleWidth = 90;

// The document in one buffer: `line` ends its text with a line feed.
class MarkdownText {
public:
    // The appended text may itself hold line feeds; one call can therefore add several lines to
    // the document.
    void line(const QString& text)
    {
        out_ += text;
        out_ += QLatin1Char('\n');
    }
    // Takes plain ASCII literals such as the code fences without building a QString first.
    void line(QLatin1String text)
    {
        out_ += text;
        out_ += QLatin1Char('\n');
    }
    void blank() { out_ += QLatin1Char('\n'); }
    // Moves the buffer out instead of copying it, so this has to be the last call on the object.
    QString take() { return std::move(out_); }

private:
    QString out_;
};

// Wraps the appending number writer so that its result can stand inside a string concatenation.
QString real(double value)
{
    QString out;
    appendReal(out, value);
    return out;
}

// Does the same for a JSON value; brief blocks and plan analysis print their members through it,
// while writeRawData uses dump for whole objects.
QString printed(const Json& value)
{
    QString out;
    printJson(out, value);
    return out;
}

// Passes the length explicitly, so a key is taken whole even if it contains a zero byte.
QString keyText(const std::string& key)
{
    return QString::fromUtf8(key.data(), static_cast<qsizetype>(key.size()));
}

// Prefers the display text whenever it is present, even if it is empty; the plain text is used
// only when there is none.
QString orDisplay(const Nullable<QString>& display, const QString& plain)
{
    return display ? *display : plain;
}

// Both views point at string literals, which live for the whole program, so entries can be copied
// freely.
struct KeyLabel {
    std::u16string_view key;
    std::u16string_view label;
};

// Flat table for keys met outside a particular brief block, read by contentBriefLabel. A key can
// have only one label here: compliance_notes is "合规建议", whereas the platform block gives the same
// key a different label through its own list.
constexpr KeyLabel kBriefLabels[] = {
    {u"style", u"内容风格"},
    {u"topic", u"主题"},
    {u"audience", u"目标受众"},
    {u"keywords", u"关键词"},
    {u"objective", u"目标"},
    {u"primary_emotion", u"主导情感"},
    {u"intensity_level", u"情感强度"},
    {u"emotional_journey", u"情感发展路径"},
    {u"hook_strategy", u"开篇吸引策略"},
    {u"rhythm_control", u"内容节奏设计"},
    {u"call_to_action", u"结尾转化设计"},
    {u"key_metrics", u"关键数据指标"},
    {u"authority_sources", u"权威信息来源"},
    {u"visualization_suggestions", u"可视化建议"},
    {u"primary_channels", u"主要传播渠道"},
    {u"optimal_timing", u"最佳发布时机"},
    {u"engagement_tactics", u"互动引导机制"},
    {u"segments", u"用户群体细分"},
    {u"scenarios", u"使用场景分析"},
    {u"objections", u"潜在异议"},
    {u"counter_suggestions", u"应对策略"},
    {u"platforms", u"目标平台"},
    {u"content_formats", u"内容形式建议"},
    {u"title_strategy", u"标题策略"},
    {u"cover_strategy", u"封面策略"},
    {u"length_guideline", u"内容长度建议"},
    {u"compliance_notes", u"合规建议"},
    {u"risk_level", u"敏感度等级"},
    {u"risk_points", u"潜在风险点"},
};

// Works on a copy because replace changes the string in place. "cover_image_size" becomes "cover
// image size" before humanizeKey sees it.
QString fallbackLabel(const QString& key)
{
    QString spaced = key;
    spaced.replace(QLatin1Char('_'), QLatin1Char(' '));
    return humanizeKey(spaced);
}

// Compares keys exactly, including case, and the first match wins. A key the block does not list
// still gets a readable label from fallbackLabel, so new server members appear without a change
// here.
QString labelIn(std::initializer_list<KeyLabel> labels, const QString& key)
{
    for (const KeyLabel& entry : labels)
        if (QStringView(entry.key) == key)
            return QString::fromUtf16(entry.label.data(), static_cast<qsizetype>(entry.label.size()));
    return fallbackLabel(key);
}

// One block of the brief: its members by the block's own labels, one key skipped.
struct BriefBlock {
    // A null-terminated literal, already carrying its bold marks and colon.
    const char16_t* heading;
    // Refers to a member of the caller's brief, which must outlive the block.
    const Nullable<Json>& object;
    // The array behind this list is a temporary of the calling expression, so a BriefBlock must
    // not be kept after writeBriefBlock returns.
    std::initializer_list<KeyLabel> labels;
    // An empty view means that no member is skipped.
    std::u16string_view skipped;
};

// Writes the heading and then one bullet per member, in the order the object iterates. The skip
// test comes before the label lookup, so a skipped key stays out even when the block lists a label
// for it.
void writeBriefBlock(MarkdownText& md, const BriefBlock& block)
{
    // An absent or empty object writes nothing at all, not even its heading, so the brief shows no
    // empty sections.
    if (!block.object || block.object->empty())
        return;
    md.line(QString::fromUtf16(block.heading));
    for (const auto& [key, value] : block.object->items()) {
        const QString name = keyText(key);
        // The emptiness test matters: without it, a block that skips nothing would still drop a
        // member whose key is the empty string.
        if (!block.skipped.empty() && QStringView(block.skipped) == name)
            continue;
        // In the sensitivity block, the key risk_points gives "- **潜在风险点**: " followed by its
        // printed value.
        md.line(QStringLiteral("- **") + labelIn(block.labels, name) + QStringLiteral("**: ") + printed(value));
    }
    md.blank();
}

// Writes the page as a markdown link followed by its purified text. The placeholder name replaces
// only a missing name; an empty one is kept as it is.
void writeWebPage(MarkdownText& md, const Json& data)
{
    const WebPageContentData page = WebPageContentData::fromJson(data);
    md.line(QStringLiteral("### 网页内容"));
    md.blank();
    md.line(QStringLiteral("**来源**: [") + page.name.valueOr(QStringLiteral("未知页面")) + QStringLiteral("](") + page.url
            + QLatin1Char(')'));
    md.blank();
    // Missing and empty content are treated alike and get a placeholder on the label's own line.
    // Real content starts on a new line, so that a heading or list at its beginning still counts
    // as markdown.
    if (page.purified && !page.purified->isEmpty()) {
        md.line(QStringLiteral("**净化内容**:"));
        md.line(*page.purified);
    } else {
        md.line(QStringLiteral("**净化内容**: *暂无净化内容*"));
    }
    md.blank();
}

// Writes the draft text first, then what is known about the collaboration. Optional members are
// tested for presence rather than value, so a round of 0 is still written, while an absent one
// leaves no line.
void writeDraft(MarkdownText& md, const Json& data)
{
    const ArticleDraftData d = ArticleDraftData::fromJson(data);
    md.line(QStringLiteral("### 文章草稿内容"));
    md.blank();
    md.line(d.draft.isEmpty() ? QStringLiteral("*草稿内容为空*") : d.draft);
    md.blank();
    // This label is written even if none of the bullets below it applies.
    md.line(QStringLiteral("**协作信息**:"));
    if (d.operation)
        md.line(QStringLiteral("- 操作: ") + *d.operation);
    if (d.memberName)
        md.line(QStringLiteral("- 协作成员: ") + *d.memberName);
    // The plain role decides whether the line appears; a display text without a plain role is not
    // shown.
    if (d.memberRole)
        md.line(QStringLiteral("- 成员角色: ") + orDisplay(d.memberRoleDisplay, *d.memberRole));
    if (d.assignedRole)
        md.line(QStringLiteral("- 分配角色: ") + orDisplay(d.assignedRoleDisplay, *d.assignedRole));
    if (d.currentRound)
        md.line(QStringLiteral("- 当前轮次: ") + QString::number(*d.currentRound));
    if (d.participants)
        md.line(QStringLiteral("- 参与者: ") + QString::number(*d.participants) + QStringLiteral(" 人"));
    if (d.rounds)
        md.line(QStringLiteral("- 协作轮次: ") + QString::number(*d.rounds) + QStringLiteral(" 轮"));
    // The score is written as the number it is, unlike the plan's quality goal, which is turned
    // into a percentage.
    if (d.qualityScore)
        md.line(QStringLiteral("- 质量评分: ") + real(*d.qualityScore));
    if (d.collaborationStrategy)
        md.line(QStringLiteral("- 协作策略: ") + orDisplay(d.strategyDisplay, *d.collaborationStrategy));
    md.blank();
    if (d.qualityCriteria) {
        md.line(QStringLiteral("**质量标准**: ") + *d.qualityCriteria);
        md.blank();
    }
    // A list that is present but empty is left out too, since it would leave a label with nothing
    // under it.
    if (d.specificTasks && !d.specificTasks->isEmpty()) {
        md.line(QStringLiteral("**具体任务**:"));
        for (const QString& task : *d.specificTasks)
            md.line(QStringLiteral("- ") + task);
        md.blank();
    }
    if (d.reviewNotes) {
        md.line(QStringLiteral("**审查笔记**: ") + *d.reviewNotes);
        md.blank();
    }
    if (d.modificationReason) {
        md.line(QStringLiteral("**修改原因**: ") + *d.modificationReason);
        md.blank();
    }
}

// Writes one bullet per log entry in the record's order, or a placeholder line when there are
// none.
void writeTaskLog(MarkdownText& md, const Json& data)
{
    const TaskLogData log = TaskLogData::fromJson(data);
    md.line(QStringLiteral("### 任务日志"));
    md.blank();
    if (log.workflowLog.isEmpty()) {
        md.line(QStringLiteral("**任务日志**: *暂无日志记录*"));
    } else {
        for (const QString& entry : log.workflowLog)
            md.line(QStringLiteral("- ") + entry);
    }
    md.blank();
}

// Writes one top-level bullet with nested ones below it. Without a name and role display, member
// "m7" with role "editor" in round 2 reads "- **m7** (editor, 第2轮)".
void writeParticipant(MarkdownText& md, const PlanParticipant& p)
{
    md.line(QStringLiteral("- **") + p.memberName.valueOr(p.memberId) + QStringLiteral("** (")
            + orDisplay(p.roleDisplay, p.role) + QStringLiteral(", 第") + QString::number(p.round)
            + QStringLiteral("轮)"));
    // The two leading spaces nest this bullet under the member, and the tasks below use four to
    // nest once more. Without the indent they would become siblings of the member.
    if (p.description)
        md.line(QStringLiteral("  - 描述: ") + *p.description);
    if (p.assignedRole)
        md.line(QStringLiteral("  - 分配角色: ") + orDisplay(p.assignedRoleDisplay, *p.assignedRole));
    if (p.specificTasks && !p.specificTasks->isEmpty()) {
        md.line(QStringLiteral("  - 具体任务:"));
        for (const QString& task : *p.specificTasks)
            md.line(QStringLiteral("    - ") + task);
    }
    if (p.qualityCriteria)
        md.line(QStringLiteral("  - 质量标准: ") + *p.qualityCriteria);
    // Kept on one line, as in "a, b", unlike the tasks, which get a bullet each.
    if (p.softCapabilities && !p.softCapabilities->isEmpty())
        md.line(QStringLiteral("  - 软技能: ") + p.softCapabilities->join(QStringLiteral(", ")));
}

// Strategy and round limit are always written; summary, quality goal, analysis and members appear
// only when there is something to show.
void writePlan(MarkdownText& md, const Json& data)
{
    const CollaborationPlanData plan = CollaborationPlanData::fromJson(data);
    md.line(QStringLiteral("### 协作计划内容"));
    md.blank();
    if (plan.summary) {
        md.line(QStringLiteral("**计划摘要**: ") + *plan.summary);
        md.blank();
    }
    md.line(QStringLiteral("**协作策略**: ") + orDisplay(plan.strategyDisplay, plan.strategy));
    md.line(QStringLiteral("**最大轮次**: ") + QString::number(plan.maxRounds));
    // Rounds the fraction to a whole per cent. Rounding matters because 0.29 * 100 is slightly
    // below 29 in binary floating point: llround gives 29, where a plain cast would give 28.
    if (plan.qualityGoal)
        md.line(QStringLiteral("**质量目标**: ") + QString::number(std::llround(*plan.qualityGoal * 100))
                + QLatin1Char('%'));
    md.blank();
    if (plan.analysis && !plan.analysis->empty()) {
        md.line(QStringLiteral("**分析详情**:"));
        // Analysis members come without a block of their own, so their labels are taken from the
        // flat table.
        for (const auto& [key, value] : plan.analysis->items())
            md.line(QStringLiteral("- **") + contentBriefLabel(keyText(key)) + QStringLiteral("**: ") + printed(value));
        md.blank();
    }
    // Returning here is fine for the caller, because a blank line has already been written on
    // either path above.
    if (plan.participants.isEmpty())
        return;
    md.line(QStringLiteral("**参与成员**:"));
    for (const PlanParticipant& participant : plan.participants)
        writeParticipant(md, participant);
    md.blank();
}

// Writes the plain text fields first and then seven object blocks in a fixed order. Each block
// passes its own labels, because one key can need different wording in different blocks.
void writeBrief(MarkdownText& md, const Json& data)
{
    const ContentBriefData brief = ContentBriefData::fromJson(data);
    md.line(QStringLiteral("### 创作分析报告"));
    md.blank();
    md.line(QStringLiteral("**主题**: ") + brief.topic);
    if (brief.objective)
        md.line(QStringLiteral("**目标**: ") + *brief.objective);
    md.blank();
    if (!brief.keywords.isEmpty()) {
        md.line(QStringLiteral("**关键词**: ") + brief.keywords.join(QStringLiteral(", ")));
        md.blank();
    }
    if (brief.style)
        md.line(QStringLiteral("**内容风格**: ") + *brief.style);
    if (brief.audience)
        md.line(QStringLiteral("**目标受众**: ") + *brief.audience);
    // Written even when style and audience are both absent; extra blank lines between blocks make
    // no difference to rendered markdown.
    md.blank();
    // The intensity_level member is kept out of the document by the last argument.
    writeBriefBlock(md, {u"**情感语调**:",
                         brief.emotionalTone,
                         {{u"primary_emotion", u"主导情感"},
                          {u"intensity_level", u"情感强度"},
                          {u"emotional_journey", u"情感发展路径"}},
                         u"intensity_level"});
    writeBriefBlock(md, {u"**内容结构**:",
                         brief.contentStructure,
                         {{u"hook_strategy", u"开篇吸引策略"},
                          {u"rhythm_control", u"内容节奏设计"},
                          {u"call_to_action", u"结尾转化设计"}},
                         {}});
    writeBriefBlock(md, {u"**数据需求**:",
                         brief.dataRequirements,
                         {{u"key_metrics", u"关键数据指标"},
                          {u"authority_sources", u"权威信息来源"},
                          {u"visualization_suggestions", u"可视化建议"}},
                         {}});
    writeBriefBlock(md, {u"**分发策略**:",
                         brief.distributionStrategy,
                         {{u"primary_channels", u"主要传播渠道"},
                          {u"optimal_timing", u"最佳发布时机"},
                          {u"engagement_tactics", u"互动引导机制"}},
                         {}});
    writeBriefBlock(md, {u"**受众画像**:",
                         brief.audienceProfile,
                         {{u"segments", u"用户群体细分"},
                          {u"scenarios", u"使用场景分析"},
                          {u"objections", u"潜在异议"},
                          {u"counter_suggestions", u"应对策略"}},
                         {}});
    // Here compliance_notes means the platform's rules and is labelled "平台规范注意事项"; the sensitivity
    // block below labels the same key "合规建议".
    writeBriefBlock(md, {u"**平台适配**:",
                         brief.platformAdaptation,
                         {{u"platforms", u"目标平台"},
                          {u"content_formats", u"内容形式建议"},
                          {u"title_strategy", u"标题策略"},
                          {u"cover_strategy", u"封面策略"},
                          {u"length_guideline", u"内容长度建议"},
                          {u"compliance_notes", u"平台规范注意事项"}},
                         {}});
    // The risk_level member is kept out, so this block shows the risk points, the compliance notes
    // and any unlisted members.
    writeBriefBlock(md, {u"**敏感性评估**:",
                         brief.sensitivityAssessment,
                         {{u"risk_level", u"敏感度等级"}, {u"risk_points", u"潜在风险点"}, {u"compliance_notes", u"合规建议"}},
                         u"risk_level"});
}

// Writes the objective if there is one, then the synthesis or a placeholder, then the sources.
void writeReport(MarkdownText& md, const Json& data)
{
    const SourceSynthesisData report = SourceSynthesisData::fromJson(data);
    md.line(QStringLiteral("### 分析报告内容"));
    md.blank();
    if (report.objective) {
        md.line(QStringLiteral("**分析目标**: ") + *report.objective);
        md.blank();
    }
    md.line(QStringLiteral("**分析内容**:"));
    md.line(report.synthesis.isEmpty() ? QStringLiteral("*分析内容为空*") : report.synthesis);
    md.blank();
    // The count is the record's own number, not the length of the list below, so the two can
    // differ. A count of 0 is left out like a missing one.
    if (report.sourceCount && *report.sourceCount > 0) {
        md.line(QStringLiteral("**参考来源数量**: ") + QString::number(*report.sourceCount) + QStringLiteral(" 个"));
        md.blank();
    }
    if (!report.sources.isEmpty()) {
        md.line(QStringLiteral("**参考来源**:"));
        for (const SynthesisSource& source : report.sources)
            md.line(QStringLiteral("- [") + source.name + QStringLiteral("](") + source.url + QLatin1Char(')'));
        md.blank();
    }
}

// Writes the query and the number of results, then one link per result with its snippet nested
// under it.
void writeSearch(MarkdownText& md, const Json& data)
{
    const WebSearchData search = WebSearchData::fromJson(data);
    md.line(QStringLiteral("### 网页来源列表"));
    md.blank();
    md.line(QStringLiteral("**搜索关键词**: ") + search.query);
    // Counted from the list itself, so an empty search reads 0 and the body ends right after this
    // header.
    md.line(QStringLiteral("**结果数量**: ") + QString::number(search.results.size()));
    md.blank();
    if (search.results.isEmpty())
        return;
    md.line(QStringLiteral("**来源列表**:"));
    for (const WebSearchResult& result : search.results) {
        // The title stands in only when the name is absent.
        md.line(QStringLiteral("- [") + result.name.valueOr(result.title) + QStringLiteral("](") + result.url
                + QLatin1Char(')'));
        if (result.snippet)
            md.line(QStringLiteral("  - ") + *result.snippet);
    }
    md.blank();
}

// Fallback for types that have no writer of their own. It shows the data as it is instead of
// reading it into a record, so it does not depend on which members are there; an empty object
// prints as {}.
void writeRawData(MarkdownText& md, const Json& data)
{
    md.line(QStringLiteral("### 内容数据"));
    md.blank();
    md.line(QLatin1String("```json"));
    // Indents by two spaces and keeps non-ASCII characters readable instead of escaping them. The
    // replace handler puts U+FFFD in place of invalid UTF-8, where the default handler would throw
    // and end the whole export.
    md.line(QString::fromStdString(data.dump(2, ' ', false, Json::error_handler_t::replace)));
    md.line(QLatin1String("```"));
    md.blank();
}

// Both entry points go through this switch, so an artifact's body reads the same alone and in the
// export.
void writeBody(MarkdownText& md, const KnowledgeArtifact& artifact)
{
    switch (artifact.type) {
    case KnowledgeArtifactType::webPageContent:
        return writeWebPage(md, artifact.data);
    case KnowledgeArtifactType::articleDraft:
        return writeDraft(md, artifact.data);
    case KnowledgeArtifactType::scratchpad:
        return writeTaskLog(md, artifact.data);
    case KnowledgeArtifactType::collaborationPlan:
        return writePlan(md, artifact.data);
    case KnowledgeArtifactType::requirementAnalysis:
        return writeBrief(md, artifact.data);
    case KnowledgeArtifactType::analysisReport:
        return writeReport(md, artifact.data);
    case KnowledgeArtifactType::webSourceList:
        return writeSearch(md, artifact.data);
    // Because of this default, a new artifact type compiles without a case and is exported as raw
    // JSON until it gets one.
    default:
        return writeRawData(md, artifact.data);
    }
}

// Server texts may carry CR LF or CR; the file has LF only.
void toLineFeeds(QString& text)
{
    if (!text.contains(QLatin1Char('\r')))
        return;
    // CR LF pairs have to go first. In the other order "a\r\nb" would become "a\n\nb", which adds
    // an empty line. A CR inside a string of the raw JSON body was already escaped by dump, so
    // neither replacement touches it.
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
}

} // namespace

// Pads every field but the year to two digits. The result has no colons or slashes, which is what
// lets knowledgeExportFileName put it into a file name.
QString formatKnowledgeTime(const QDateTime& time)
{
    const QDate date = time.date();
    const QTime clock = time.time();
    // Field width 2, base 10, filled with zeros: 7 gives "07" and 12 stays "12".
    auto two = [](int value) { return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0')); };
    return QString::number(date.year()) + QStringLiteral("年") + two(date.month()) + QStringLiteral("月")
           + two(date.day()) + QStringLiteral("日 ") + two(clock.hour()) + QStringLiteral("时") + two(clock.minute())
           + QStringLiteral("分") + two(clock.second()) + QStringLiteral("秒");
}

// Searches the flat table from the top with an exact comparison, without regard to the block a key
// came from.
QString contentBriefLabel(const QString& key)
{
    for (const KeyLabel& entry : kBriefLabels)
        if (QStringView(entry.key) == key)
            return QString::fromUtf16(entry.label.data(), static_cast<qsizetype>(entry.label.size()));
    return fallbackLabel(key);
}

// Gives the body only: the name, type, time and points that the export writes above each body are
// not included.
QString buildArtifactMarkdown(const KnowledgeArtifact& artifact)
{
    MarkdownText md;
    writeBody(md, artifact);
    QString text = md.take();
    toLineFeeds(text);
    return text;
}

// Writes the task header with totals over all artifacts, then one section per artifact. With no
// artifacts the result is the header alone, with count and points both 0.
QString buildKnowledgeMarkdown(const Nullable<QString>& taskTitle, const QList<KnowledgeArtifact>& artifacts,
                               const QDateTime& exportTime)
{
    // Sorting gives a separate list, so the caller's order stays as it was.
    const QList<KnowledgeArtifact> ordered = newestFirst(artifacts);
    std::int64_t points = 0;
    for (const KnowledgeArtifact& artifact : ordered)
        points += artifact.finalDeductionPower;

    MarkdownText md;
    md.line(QStringLiteral("# 知识库数据导出"));
    md.blank();
    const bool titled = taskTitle && !taskTitle->isEmpty();
    md.line(QStringLiteral("**任务标题**: ") + (titled ? *taskTitle : QStringLiteral("未知任务")));
    md.line(QStringLiteral("**导出时间**: ") + formatKnowledgeTime(exportTime));
    md.line(QStringLiteral("**内容数量**: ") + QString::number(ordered.size()));
    md.line(QStringLiteral("**总积分消耗**: ") + QString::number(points));
    md.blank();
    const QString rule(kKnowledgeRuleWidth, QLatin1Char('-'));
    for (const KnowledgeArtifact& artifact : ordered) {
        // The rule must follow a blank line, which the header and the end of each section provide.
        // Directly under text, markdown would take the dashes as a heading underline for that
        // text.
        md.line(rule);
        md.blank();
        md.line(QStringLiteral("## ") + artifact.name);
        md.blank();
        md.line(QStringLiteral("- **类型**: ") + knowledgeArtifactTypeLabel(artifact.type));
        md.line(QStringLiteral("- **创建时间**: ") + formatKnowledgeTime(artifact.createdAt));
        md.line(QStringLiteral("- **积分消耗**: ") + QString::number(artifact.finalDeductionPower));
        md.blank();
        writeBody(md, artifact);
        md.blank();
    }
    QString text = md.take();
    // Done once here rather than per field, so names, titles and bodies are all covered.
    toLineFeeds(text);
    return text;
}

QString knowledgeExportFileName(const QDateTime& time)
{
    return QStringLiteral("知识库数据_") + formatKnowledgeTime(time) + QStringLiteral(".md");
}

} // namespace mofan
