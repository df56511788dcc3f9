#pragma once
// A studio task with its assignments to studios and the knowledge its run
// produced, one page of the task list, the query for it and the body of a
// creation. Readers throw JsonReadError on a member of the wrong kind; ids
// missing or null read as "null", mandatory times as the app clock's now. A
// task holds its assignments and an assignment may hold its task, so the
// assignment list is a std::vector (which may name a type not yet complete).
#include "studio_tasks/models/task_enums.h"

#include "studio/models/studio_records.h"

#include "records/json.h"
#include "records/record.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <vector>

namespace mofan {

struct AssignmentWorkingData {
    Nullable<QString> statusMessage;
    Nullable<QString> statusUpdatedAt; // kept as the server's text
    Nullable<QString> executionStatus;
    Nullable<QString> collaborationMode;

    static AssignmentWorkingData fromJson(const Json& json);
    Json toJson() const;
};
MOFAN_RECORD(AssignmentWorkingData, statusMessage, statusUpdatedAt, executionStatus, collaborationMode)

struct TaskStudioBrief {
    QString id;
    QString name;
    StudioStatus status = StudioStatus::active;
    std::int64_t memberCount = 0;

    Json toJson() const;
};
MOFAN_RECORD(TaskStudioBrief, id, name, status, memberCount)

struct KnowledgeArtifact {
    QString id;
    QString coreId;
    KnowledgeArtifactType type = KnowledgeArtifactType::scratchpad;
    QString name;
    std::int64_t version = 1;
    Json data = Json::object();
    Nullable<QString> contentUrl;
    QString authorMemberId;
    Nullable<QString> authorNickname;
    Nullable<QString> authorRole;
    std::int64_t finalDeductionPower = 0;
    QDateTime createdAt;
    QDateTime updatedAt;

    static KnowledgeArtifact fromJson(const Json& json);
    Json toJson() const;
};
MOFAN_RECORD(KnowledgeArtifact, id, coreId, type, name, version, data, contentUrl, authorMemberId, authorNickname,
             authorRole, finalDeductionPower, createdAt, updatedAt)

struct KnowledgeCore {
    QString id;
    QString taskId;
    QDateTime createdAt;
    QDateTime updatedAt;
    QList<KnowledgeArtifact> artifacts;

    static KnowledgeCore fromJson(const Json& json);
    Json toJson() const;
};
MOFAN_RECORD(KnowledgeCore, id, taskId, createdAt, updatedAt, artifacts)

struct TaskAssignment;

struct GlobalTask {
    QString id;
    QString title;
    QString description;
    QString creatorId;
    TaskType type = TaskType::other;
    TaskPriority priority = TaskPriority::medium;
    TaskComplexity complexity = TaskComplexity::medium;
    GlobalTaskStatus status = GlobalTaskStatus::draft;
    bool requiresInternetAccess = false;
    bool requiresSpecializedKnowledge = false;
    Nullable<QString> executionModel;
    Nullable<bool> isPrimaryModel;
    QStringList expectedDeliverables;
    Json configuration = Json::object();
    Json additionalRequirements = Json::object();
    bool isTemplate = false;
    Nullable<QString> templateCategory;
    Json templateMetadata = Json::object();
    QDateTime createdAt;
    QDateTime updatedAt;
    std::vector<TaskAssignment> assignments;
    Nullable<KnowledgeCore> knowledgeCore;

    static GlobalTask fromJson(const Json& json);
    Json toJson() const;

    // Only the first assignment counts: its progress, 0 without one.
    double progressPercentage() const;
    // The first assignment's studio; none without one.
    Nullable<TaskStudioBrief> executingStudio() const;
};

struct TaskAssignment {
    QString id;
    QString taskId;
    QString studioId;
    Nullable<QString> workflowId;
    QString assignedBy;
    QDateTime assignedAt;
    Nullable<QDateTime> startedAt;
    Nullable<QDateTime> completedAt;
    double progressPercentage = 0.0;
    std::int64_t currentStep = 0;
    std::int64_t totalSteps = 0;
    QStringList assignedMemberIds;
    Json result = Json::object();
    AssignmentWorkingData workingData;
    Nullable<QDateTime> lastActivityAt;
    Nullable<GlobalTask> task;
    Nullable<AIStudio> studio;

    static TaskAssignment fromJson(const Json& json);
    Json toJson() const;
};

MOFAN_RECORD(GlobalTask, id, title, description, creatorId, type, priority, complexity, status,
             requiresInternetAccess, requiresSpecializedKnowledge, executionModel, isPrimaryModel,
             expectedDeliverables, configuration, additionalRequirements, isTemplate, templateCategory,
             templateMetadata, createdAt, updatedAt, assignments, knowledgeCore)
MOFAN_RECORD(TaskAssignment, id, taskId, studioId, workflowId, assignedBy, assignedAt, startedAt, completedAt,
             progressPercentage, currentStep, totalSteps, assignedMemberIds, result, workingData, lastActivityAt,
             task, studio)

struct GlobalTaskPage {
    QList<GlobalTask> tasks;
    std::int64_t totalCount = 0;
    std::int64_t page = 1;
    std::int64_t pageSize = 50;
    bool hasMore = false;
    Json statusCounts = Json::object(); // status wire value -> whole count

    static GlobalTaskPage fromJson(const Json& json);
    Json toJson() const;
};
MOFAN_RECORD(GlobalTaskPage, tasks, totalCount, page, pageSize, hasMore, statusCounts)

struct GlobalTaskQuery {
    static constexpr std::int64_t kPageSize = 50;

    std::int64_t page = 0;
    std::int64_t pageSize = kPageSize;
    Nullable<TaskType> type;
    Nullable<TaskPriority> priority;
    Nullable<TaskComplexity> complexity;
    Nullable<GlobalTaskStatus> status;
    Nullable<QString> search;
    Nullable<QString> assignedStudioId;
    Nullable<bool> isPrimaryModel;

    // The filters kept, the page size back to 50.
    GlobalTaskQuery atPage(std::int64_t next) const;
};
MOFAN_RECORD(GlobalTaskQuery, page, pageSize, type, priority, complexity, status, search, assignedStudioId,
             isPrimaryModel)

struct CreateGlobalTaskRequest {
    QString title;
    QString description;
    QString assignedStudioId; // "" when no studio was chosen
    QDateTime scheduledTime;
    Nullable<QString> workflowId;
    TaskType type = TaskType::other;
    TaskPriority priority = TaskPriority::medium;
    TaskComplexity complexity = TaskComplexity::medium;
    Nullable<QString> executionModel;
    bool isPrimaryModel = false;
    Json configuration = Json::object();

    // The scheduled time goes out in UTC.
    Json toJson() const;
};
MOFAN_RECORD(CreateGlobalTaskRequest, title, description, assignedStudioId, scheduledTime, workflowId, type, priority,
             complexity, executionModel, isPrimaryModel, configuration)

} // namespace mofan
