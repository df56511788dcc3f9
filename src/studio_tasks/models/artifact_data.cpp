/*
 * Turns the free-form JSON of an artifact into typed records. Each fromJson takes one JSON object
 * and pulls its members out by snake_case key through the studio_json readers, and records that
 * hold lists hand the nested record's own fromJson to recordList. The functions share no state, so
 * they can be called in any order. The rest works on whole artifacts: reading the reply's list,
 * ordering it by creation time, and capitalising a key for display.
 */
#include "studio_tasks/models/artifact_data.h"

#include "studio/models/studio_json.h"

#include <algorithm>

namespace mofan {

using namespace studio_json;

namespace {

// Copies the member into the result, so the record holds its own Json rather than a pointer into
// data. No object under the key gives an empty Nullable.
Nullable<Json> objectMember(const Json& data, std::string_view key)
{
    const Json* member = optionalObject(data, key);
    return member ? Nullable<Json>(*member) : Nullable<Json>();
}

// A participants member may be the list of them: its length counts.
Nullable<std::int64_t> countOrLength(const Json& data, std::string_view key)
{
    // The array test has to come before optionalInt, which expects a number. A list of three gives
    // 3 and an empty list gives 0, not an empty Nullable; the items themselves are not checked
    // here.
    const Json* member = findMember(data, key);
    if (member && member->is_array())
        return static_cast<std::int64_t>(member->size());
    return optionalInt(data, key);
}

} // namespace

TaskLogData TaskLogData::fromJson(const Json& data)
{
    return TaskLogData{textList(data, "workflow_log")};
}

WebPageContentData WebPageContentData::fromJson(const Json& data)
{
    WebPageContentData d;
    d.url = text(data, "url");
    d.name = optionalText(data, "name");
    d.raw = optionalText(data, "raw");
    d.cleaned = optionalText(data, "cleaned");
    d.purified = optionalText(data, "purified");
    d.stats = objectMember(data, "stats");
    d.meta = objectMember(data, "meta");
    return d;
}

ArticleDraftData ArticleDraftData::fromJson(const Json& data)
{
    ArticleDraftData d;
    d.draft = text(data, "draft");
    d.collaborationStrategy = optionalText(data, "collaboration_strategy");
    d.participants = countOrLength(data, "participants");
    d.rounds = optionalInt(data, "rounds");
    d.qualityScore = optionalDouble(data, "quality_score");
    d.modified = optionalBool(data, "modified");
    d.modificationReason = optionalText(data, "modification_reason");
    d.reviewNotes = optionalText(data, "review_notes");
    d.memberId = optionalText(data, "member_id");
    d.operation = optionalText(data, "operation");
    d.memberName = optionalText(data, "member_name");
    d.memberRole = optionalText(data, "member_role");
    d.assignedRole = optionalText(data, "assigned_role");
    d.currentRound = optionalInt(data, "current_round");
    d.specificTasks = optionalTextList(data, "specific_tasks");
    d.qualityCriteria = optionalText(data, "quality_criteria");
    d.strategyDisplay = optionalText(data, "strategy_display");
    d.memberRoleDisplay = optionalText(data, "member_role_display");
    d.assignedRoleDisplay = optionalText(data, "assigned_role_display");
    return d;
}

SynthesisSource SynthesisSource::fromJson(const Json& json)
{
    // Filled by position: both fields are QString, so swapping them in the struct would still
    // compile and would exchange url and name.
    return SynthesisSource{text(json, "url"), text(json, "name")};
}

SourceSynthesisData SourceSynthesisData::fromJson(const Json& data)
{
    SourceSynthesisData d;
    d.synthesis = text(data, "synthesis");
    d.sources = recordList(data, "sources", &SynthesisSource::fromJson);
    d.objective = optionalText(data, "objective");
    // Read as sent and not compared with the length of sources, so the two can differ.
    d.sourceCount = optionalInt(data, "source_count");
    return d;
}

WebSearchResult WebSearchResult::fromJson(const Json& json)
{
    WebSearchResult r;
    r.title = text(json, "title");
    r.url = text(json, "url");
    r.snippet = optionalText(json, "snippet");
    r.name = optionalText(json, "name");
    return r;
}

WebSearchData WebSearchData::fromJson(const Json& data)
{
    return WebSearchData{text(data, "query"), recordList(data, "results", &WebSearchResult::fromJson)};
}

PlanParticipant PlanParticipant::fromJson(const Json& json)
{
    PlanParticipant p;
    // Goes through readTextForm, unlike the member_id of ArticleDraftData, which optionalText
    // reads.
    p.memberId = readTextForm(json, "member_id");
    p.role = text(json, "role");
    // A missing round becomes 0, so afterwards it can't be told from a round sent as 0.
    p.round = optionalInt(json, "round").valueOr(0);
    p.description = optionalText(json, "description");
    p.memberName = optionalText(json, "member_name");
    p.roleDisplay = optionalText(json, "role_display");
    p.assignedRole = optionalText(json, "assigned_role");
    p.specificTasks = optionalTextList(json, "specific_tasks");
    p.useMemberRole = optionalBool(json, "use_member_role");
    p.qualityCriteria = optionalText(json, "quality_criteria");
    p.softCapabilities = optionalTextList(json, "soft_capabilities");
    p.assignedRoleDisplay = optionalText(json, "assigned_role_display");
    return p;
}

CollaborationPlanData CollaborationPlanData::fromJson(const Json& data)
{
    CollaborationPlanData d;
    // The fallback repeats the field's default in the struct; change both together.
    d.strategy = text(data, "strategy", QStringLiteral("sequential"));
    d.participants = recordList(data, "participants", &PlanParticipant::fromJson);
    d.maxRounds = optionalInt(data, "max_rounds").valueOr(0);
    d.qualityGoal = optionalDouble(data, "quality_goal");
    d.analysis = objectMember(data, "analysis");
    d.summary = optionalText(data, "summary");
    d.strategyDisplay = optionalText(data, "strategy_display");
    return d;
}

ContentBriefData ContentBriefData::fromJson(const Json& data)
{
    ContentBriefData d;
    d.topic = text(data, "topic");
    d.keywords = textList(data, "keywords");
    d.style = optionalText(data, "style");
    d.audience = optionalText(data, "audience");
    d.objective = optionalText(data, "objective");
    d.emotionalTone = objectMember(data, "emotional_tone");
    d.contentStructure = objectMember(data, "content_structure");
    d.sensitivityAssessment = objectMember(data, "sensitivity_assessment");
    d.dataRequirements = objectMember(data, "data_requirements");
    d.distributionStrategy = objectMember(data, "distribution_strategy");
    d.audienceProfile = objectMember(data, "audience_profile");
    d.platformAdaptation = objectMember(data, "platform_adaptation");
    return d;
}

QList<KnowledgeArtifact> knowledgeArtifactsFromJson(const Json& data)
{
    // A null reply counts as no artifacts; any other value that is not a list throws.
    if (data.is_null())
        return {};
    if (!data.is_array())
        throw JsonReadError("data", "is not a list");
    QList<KnowledgeArtifact> artifacts;
    artifacts.reserve(static_cast<qsizetype>(data.size()));
    for (const Json& item : data) {
        // One bad item fails the whole read: the exception drops the artifacts already collected,
        // so callers never get a partial list.
        if (!item.is_object())
            throw JsonReadError("data", "item is not an object");
        artifacts.append(KnowledgeArtifact::fromJson(item));
    }
    return artifacts;
}

bool compareByCreatedDesc(const KnowledgeArtifact& a, const KnowledgeArtifact& b)
{
    // The comparison must stay strict. With >=, two equal times would each come before the other,
    // which breaks the ordering std::stable_sort requires.
    return a.createdAt > b.createdAt;
}

QList<KnowledgeArtifact> newestFirst(QList<KnowledgeArtifact> artifacts)
{
    // Sorts the by-value parameter, so the caller's list keeps its order. Creation times 1, 3a, 3b
    // come out as 3a, 3b, 1; std::sort could swap the two equal ones.
    std::stable_sort(artifacts.begin(), artifacts.end(), compareByCreatedDesc);
    return artifacts;
}

QString humanizeKey(const QString& text)
{
    if (text.isEmpty())
        return text;
    // Only the first UTF-16 unit changes. The rest keeps its case and its underscores, so
    // "tone_detail" becomes "Tone_detail".
    return text.left(1).toUpper() + text.mid(1);
}

} // namespace mofan
