#pragma once
// What an artifact's free "data" object holds, read by its type: a record per
// kind of content, built again at every use and never kept. A member of
// another JSON kind than its field's (a number for a text, a real for an
// integer, a list item that is no text or object) throws JsonReadError; a
// missing member and a null one read the same. Object members keep the
// server's member order.
#include "studio_tasks/models/task_records.h"

#include "records/json.h"
#include "records/record.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <cstdint>

namespace mofan {

// Type scratchpad.
struct TaskLogData {
    QStringList workflowLog;

    static TaskLogData fromJson(const Json& data);
};
MOFAN_RECORD(TaskLogData, workflowLog)

// Type webPageContent.
struct WebPageContentData {
    QString url;
    Nullable<QString> name;
    Nullable<QString> raw;
    Nullable<QString> cleaned;
    Nullable<QString> purified; // the markdown the AI extracted
    Nullable<Json> stats;
    Nullable<Json> meta;

    static WebPageContentData fromJson(const Json& data);
};
MOFAN_RECORD(WebPageContentData, url, name, raw, cleaned, purified, stats, meta)

// Type articleDraft, and every type without a record of its own.
struct ArticleDraftData {
    QString draft;
    Nullable<QString> collaborationStrategy;
    Nullable<std::int64_t> participants; // a list's length when the server sends the list
    Nullable<std::int64_t> rounds;
    Nullable<double> qualityScore;
    Nullable<bool> modified;
    Nullable<QString> modificationReason;
    Nullable<QString> reviewNotes;
    Nullable<QString> memberId;
    Nullable<QString> operation;
    Nullable<QString> memberName;
    Nullable<QString> memberRole;
    Nullable<QString> assignedRole;
    Nullable<std::int64_t> currentRound;
    Nullable<QStringList> specificTasks;
    Nullable<QString> qualityCriteria;
    Nullable<QString> strategyDisplay;
    Nullable<QString> memberRoleDisplay;
    Nullable<QString> assignedRoleDisplay;

    static ArticleDraftData fromJson(const Json& data);
};
MOFAN_RECORD(ArticleDraftData, draft, collaborationStrategy, participants, rounds, qualityScore, modified,
             modificationReason, reviewNotes, memberId, operation, memberName, memberRole, assignedRole, currentRound,
             specificTasks, qualityCriteria, strategyDisplay, memberRoleDisplay, assignedRoleDisplay)

struct SynthesisSource {
    QString url;
    QString name;

    static SynthesisSource fromJson(const Json& json);
};
MOFAN_RECORD(SynthesisSource, url, name)

// Type analysisReport.
struct SourceSynthesisData {
    QString synthesis; // markdown
    QList<SynthesisSource> sources;
    Nullable<QString> objective;
    Nullable<std::int64_t> sourceCount;

    static SourceSynthesisData fromJson(const Json& data);
};
MOFAN_RECORD(SourceSynthesisData, synthesis, sources, objective, sourceCount)

struct WebSearchResult {
    QString title;
    QString url;
    Nullable<QString> snippet;
    Nullable<QString> name; // the source site

    static WebSearchResult fromJson(const Json& json);
};
MOFAN_RECORD(WebSearchResult, title, url, snippet, name)

// Type webSourceList.
struct WebSearchData {
    QString query;
    QList<WebSearchResult> results;

    static WebSearchData fromJson(const Json& data);
};
MOFAN_RECORD(WebSearchData, query, results)

struct PlanParticipant {
    QString memberId; // the text form of whatever the server sent
    QString role;
    std::int64_t round = 0;
    Nullable<QString> description;
    Nullable<QString> memberName;
    Nullable<QString> roleDisplay;
    Nullable<QString> assignedRole;
    Nullable<QStringList> specificTasks;
    Nullable<bool> useMemberRole;
    Nullable<QString> qualityCriteria;
    Nullable<QStringList> softCapabilities;
    Nullable<QString> assignedRoleDisplay;

    static PlanParticipant fromJson(const Json& json);
};
MOFAN_RECORD(PlanParticipant, memberId, role, round, description, memberName, roleDisplay, assignedRole,
             specificTasks, useMemberRole, qualityCriteria, softCapabilities, assignedRoleDisplay)

// Type collaborationPlan.
struct CollaborationPlanData {
    QString strategy = QStringLiteral("sequential");
    QList<PlanParticipant> participants;
    std::int64_t maxRounds = 0;
    Nullable<double> qualityGoal; // a fraction of 1
    Nullable<Json> analysis;
    Nullable<QString> summary;
    Nullable<QString> strategyDisplay;

    static CollaborationPlanData fromJson(const Json& data);
};
MOFAN_RECORD(CollaborationPlanData, strategy, participants, maxRounds, qualityGoal, analysis, summary, strategyDisplay)

// Type requirementAnalysis.
struct ContentBriefData {
    QString topic;
    QStringList keywords;
    Nullable<QString> style;
    Nullable<QString> audience;
    Nullable<QString> objective;
    Nullable<Json> emotionalTone;
    Nullable<Json> contentStructure;
    Nullable<Json> sensitivityAssessment;
    Nullable<Json> dataRequirements;
    Nullable<Json> distributionStrategy;
    Nullable<Json> audienceProfile;
    Nullable<Json> platformAdaptation;

    static ContentBriefData fromJson(const Json& data);
};
MOFAN_RECORD(ContentBriefData, topic, keywords, style, audience, objective, emotionalTone, contentStructure,
             sensitivityAssessment, dataRequirements, distributionStrategy, audienceProfile, platformAdaptation)

// The reply's data of a task's artifacts: a list of objects, in its order.
QList<KnowledgeArtifact> knowledgeArtifactsFromJson(const Json& data);

// The later creation first; equal times keep no particular order.
bool compareByCreatedDesc(const KnowledgeArtifact& a, const KnowledgeArtifact& b);
// A copy ordered by compareByCreatedDesc, equal times in their given order.
QList<KnowledgeArtifact> newestFirst(QList<KnowledgeArtifact> artifacts);

// The first character upper-cased ("tone detail" -> "Tone detail").
QString humanizeKey(const QString& text);

} // namespace mofan
