/*
 * Converts task records between the server's JSON and typed values. Each fromJson fills gaps with
 * a fixed default or leaves the field null, and each toJson writes every member, using null where
 * there is no value. Writing a record back can therefore add members the server had left out.
 * Tasks and assignments nest in each other, so their conversions call one another as deep as the
 * JSON goes. The remaining methods derive a task's progress and studio from its first assignment
 * and prepare outgoing requests.
 */
#include "studio_tasks/models/task_records.h"

#include "studio/models/studio_json.h"

#include <cmath>

namespace mofan {

using namespace studio_json;

namespace {

// A default-made Json is null, so a missing time stays in the output as an explicit null.
Json timeOrNull(const Nullable<QDateTime>& time)
{
    return time ? jsonDateTime(*time) : Json();
}

// A count from whatever the server sent: texts parsed, reals truncated, anything else 0.
std::int64_t countOf(const Json& value)
{
    // The branches give 12 for 12, 3 for 3.9, -2 for -2.7 and 12 for "12". The text "3.9" is not a
    // whole number and gives 0, as do null, booleans, arrays and objects.
    if (value.is_number_integer())
        return value.get<std::int64_t>();
    if (value.is_number_float())
        return static_cast<std::int64_t>(std::trunc(value.get<double>()));
    if (value.is_string()) {
        bool ok = false;
        const qlonglong parsed = QString::fromStdString(value.get<std::string>()).toLongLong(&ok);
        return ok ? parsed : 0;
    }
    return 0;
}

// Rebuilds the counts so that each value is an integer, whatever form it arrived in. Keys are
// copied as they are, without a check against the known statuses.
Json readStatusCounts(const Json& json)
{
    const Json* member = findMember(json, "status_counts");
    Json counts = Json::object();
    // A missing or wrongly typed member gives an empty object, so callers can look up counts
    // without testing for null.
    if (!member || !member->is_object())
        return counts;
    for (auto it = member->begin(); it != member->end(); ++it)
        counts[it.key()] = countOf(it.value());
    return counts;
}

} // namespace

// Keeps four members as optional texts and drops any others. The update time stays text as well
// and is not parsed.
AssignmentWorkingData AssignmentWorkingData::fromJson(const Json& json)
{
    AssignmentWorkingData d;
    d.statusMessage = optionalText(json, "status_message");
    d.statusUpdatedAt = optionalText(json, "status_updated_at");
    d.executionStatus = optionalText(json, "execution_status");
    d.collaborationMode = optionalText(json, "collaboration_mode");
    return d;
}

Json AssignmentWorkingData::toJson() const
{
    return Json{
        {"status_message", jsonNullableText(statusMessage)},
        {"status_updated_at", jsonNullableText(statusUpdatedAt)},
        {"execution_status", jsonNullableText(executionStatus)},
        {"collaboration_mode", jsonNullableText(collaborationMode)},
    };
}

// The status is written as its wire text, and the members appear only as a number.
Json TaskStudioBrief::toJson() const
{
    return Json{
        {"id", jsonText(id)},
        {"name", jsonText(name)},
        {"status", wireJson(kStudioStatusWire, status)},
        {"member_count", memberCount},
    };
}

KnowledgeArtifact KnowledgeArtifact::fromJson(const Json& json)
{
    KnowledgeArtifact a;
    a.id = textFormOrNull(json, "id");
    a.coreId = textFormOrNull(json, "core_id");
    // An unknown type reads as scratchpad instead of failing, so one new server type does not stop
    // the whole list from loading.
    a.type = readWireEnum(json, "type", kKnowledgeArtifactTypeWire, KnowledgeArtifactType::scratchpad);
    a.name = text(json, "name");
    // An artifact without a version counts as its first.
    a.version = optionalInt(json, "version").valueOr(1);
    a.data = objectOrEmpty(json, "data");
    a.contentUrl = optionalText(json, "content_url");
    a.authorMemberId = textFormOrNull(json, "author_member_id");
    a.authorNickname = optionalText(json, "author_nickname");
    a.authorRole = optionalText(json, "author_role");
    // Without a cost the artifact adds 0 to the points totals, but it still counts as an output.
    a.finalDeductionPower = optionalInt(json, "final_deduction_power").valueOr(0);
    a.createdAt = timeOrNow(json, "created_at");
    a.updatedAt = timeOrNow(json, "updated_at");
    return a;
}

// Writes the values after defaulting: an artifact read without a version is written with version
// 1.
Json KnowledgeArtifact::toJson() const
{
    return Json{
        {"id", jsonText(id)},
        {"core_id", jsonText(coreId)},
        {"type", wireJson(kKnowledgeArtifactTypeWire, type)},
        {"name", jsonText(name)},
        {"version", version},
        {"data", data},
        {"content_url", jsonNullableText(contentUrl)},
        {"author_member_id", jsonText(authorMemberId)},
        {"author_nickname", jsonNullableText(authorNickname)},
        {"author_role", jsonNullableText(authorRole)},
        {"final_deduction_power", finalDeductionPower},
        {"created_at", jsonDateTime(createdAt)},
        {"updated_at", jsonDateTime(updatedAt)},
    };
}

KnowledgeCore KnowledgeCore::fromJson(const Json& json)
{
    KnowledgeCore c;
    c.id = textFormOrNull(json, "id");
    c.taskId = textFormOrNull(json, "task_id");
    c.createdAt = timeOrNow(json, "created_at");
    c.updatedAt = timeOrNow(json, "updated_at");
    c.artifacts = recordList(json, "artifacts", &KnowledgeArtifact::fromJson);
    return c;
}

Json KnowledgeCore::toJson() const
{
    // Started as an array on purpose; a plain Json would stay null when there are no artifacts,
    // and the member would be null instead of [].
    Json list = Json::array();
    for (const KnowledgeArtifact& artifact : artifacts)
        list.push_back(artifact.toJson());
    return Json{
        {"id", jsonText(id)},
        {"task_id", jsonText(taskId)},
        {"created_at", jsonDateTime(createdAt)},
        {"updated_at", jsonDateTime(updatedAt)},
        {"artifacts", std::move(list)},
    };
}

// Unknown or missing enumeration texts get a middle or neutral value, so a task can be shown even
// if the server knows values this program does not.
GlobalTask GlobalTask::fromJson(const Json& json)
{
    GlobalTask t;
    t.id = textFormOrNull(json, "id");
    t.title = text(json, "title");
    t.description = text(json, "description");
    t.creatorId = textFormOrNull(json, "creator_id");
    t.type = readWireEnum(json, "type", kTaskTypeWire, TaskType::other);
    t.priority = readWireEnum(json, "priority", kTaskPriorityWire, TaskPriority::medium);
    t.complexity = readWireEnum(json, "complexity", kTaskComplexityWire, TaskComplexity::medium);
    t.status = readWireEnum(json, "status", kGlobalTaskStatusWire, GlobalTaskStatus::draft);
    t.requiresInternetAccess = optionalBool(json, "requires_internet_access").valueOr(false);
    t.requiresSpecializedKnowledge = optionalBool(json, "requires_specialized_knowledge").valueOr(false);
    t.executionModel = optionalText(json, "execution_model");
    // Stays nullable, unlike the flags around it, so that "not said" can be told from false and is
    // written back as null.
    t.isPrimaryModel = optionalBool(json, "is_primary_model");
    t.expectedDeliverables = textList(json, "expected_deliverables");
    t.configuration = objectOrEmpty(json, "configuration");
    t.additionalRequirements = objectOrEmpty(json, "additional_requirements");
    t.isTemplate = optionalBool(json, "is_template").valueOr(false);
    t.templateCategory = optionalText(json, "template_category");
    t.templateMetadata = objectOrEmpty(json, "template_metadata");
    t.createdAt = timeOrNow(json, "created_at");
    t.updatedAt = timeOrNow(json, "updated_at");
    // Read into a list first and then copied element by element into the record's own container.
    // Each assignment may hold a task, which leads back to this function one level deeper.
    const QList<TaskAssignment> assignments = recordList(json, "assignments", &TaskAssignment::fromJson);
    t.assignments.assign(assignments.begin(), assignments.end());
    // Without this object the core stays null, and taskPointsSummary then reports zero outputs and
    // points.
    if (const Json* core = optionalObject(json, "knowledge_core"))
        t.knowledgeCore = KnowledgeCore::fromJson(*core);
    return t;
}

// Nested assignments and the knowledge core are written in full, not as ids.
Json GlobalTask::toJson() const
{
    Json list = Json::array();
    for (const TaskAssignment& assignment : assignments)
        list.push_back(assignment.toJson());
    return Json{
        {"id", jsonText(id)},
        {"title", jsonText(title)},
        {"description", jsonText(description)},
        {"creator_id", jsonText(creatorId)},
        {"type", wireJson(kTaskTypeWire, type)},
        {"priority", wireJson(kTaskPriorityWire, priority)},
        {"complexity", wireJson(kTaskComplexityWire, complexity)},
        {"status", wireJson(kGlobalTaskStatusWire, status)},
        {"requires_internet_access", requiresInternetAccess},
        {"requires_specialized_knowledge", requiresSpecializedKnowledge},
        {"execution_model", jsonNullableText(executionModel)},
        {"is_primary_model", jsonNullable(isPrimaryModel)},
        {"expected_deliverables", jsonTextList(expectedDeliverables)},
        {"configuration", configuration},
        {"additional_requirements", additionalRequirements},
        {"is_template", isTemplate},
        {"template_category", jsonNullableText(templateCategory)},
        {"template_metadata", templateMetadata},
        {"created_at", jsonDateTime(createdAt)},
        {"updated_at", jsonDateTime(updatedAt)},
        {"assignments", std::move(list)},
        {"knowledge_core", knowledgeCore ? knowledgeCore->toJson() : Json()},
    };
}

// Only the first assignment counts; progress in later ones is not averaged in. A task without
// assignments is at 0.
double GlobalTask::progressPercentage() const
{
    return assignments.empty() ? 0.0 : assignments.front().progressPercentage;
}

// Makes a small copy of the first assignment's studio, taken at the time of the call. If that
// assignment has no studio the result is null, even when a later one has.
Nullable<TaskStudioBrief> GlobalTask::executingStudio() const
{
    if (assignments.empty() || !assignments.front().studio)
        return {};
    const AIStudio& studio = *assignments.front().studio;
    // The member list is reduced to its size here; the cast gives it the record's 64-bit type, as
    // brace initialization rejects narrowing.
    return TaskStudioBrief{studio.id, studio.name, studio.status, static_cast<std::int64_t>(studio.members.size())};
}

// Progress and step numbers default to 0, while start, completion and last activity stay null, so
// an assignment that has not started can be told from one with a time.
TaskAssignment TaskAssignment::fromJson(const Json& json)
{
    TaskAssignment a;
    a.id = textFormOrNull(json, "id");
    a.taskId = textFormOrNull(json, "task_id");
    a.studioId = textFormOrNull(json, "studio_id");
    a.workflowId = optionalText(json, "workflow_id");
    a.assignedBy = textFormOrNull(json, "assigned_by");
    a.assignedAt = timeOrNow(json, "assigned_at");
    a.startedAt = optionalDateTime(json, "started_at");
    a.completedAt = optionalDateTime(json, "completed_at");
    a.progressPercentage = optionalDouble(json, "progress_percentage").valueOr(0.0);
    a.currentStep = optionalInt(json, "current_step").valueOr(0);
    a.totalSteps = optionalInt(json, "total_steps").valueOr(0);
    a.assignedMemberIds = textList(json, "assigned_member_ids");
    a.result = objectOrEmpty(json, "result");
    // A missing object leaves the default-made working data in place, so toJson can write it
    // without a null test.
    if (const Json* working = optionalObject(json, "working_data"))
        a.workingData = AssignmentWorkingData::fromJson(*working);
    a.lastActivityAt = optionalDateTime(json, "last_activity_at");
    if (const Json* task = optionalObject(json, "task"))
        a.task = GlobalTask::fromJson(*task);
    if (const Json* studio = optionalObject(json, "studio"))
        a.studio = AIStudio::fromJson(*studio);
    return a;
}

// Task and studio are written whole when present and as null otherwise; working_data is always an
// object.
Json TaskAssignment::toJson() const
{
    return Json{
        {"id", jsonText(id)},
        {"task_id", jsonText(taskId)},
        {"studio_id", jsonText(studioId)},
        {"workflow_id", jsonNullableText(workflowId)},
        {"assigned_by", jsonText(assignedBy)},
        {"assigned_at", jsonDateTime(assignedAt)},
        {"started_at", timeOrNull(startedAt)},
        {"completed_at", timeOrNull(completedAt)},
        {"progress_percentage", jsonReal(progressPercentage)},
        {"current_step", currentStep},
        {"total_steps", totalSteps},
        {"assigned_member_ids", jsonTextList(assignedMemberIds)},
        {"result", result},
        {"working_data", workingData.toJson()},
        {"last_activity_at", timeOrNull(lastActivityAt)},
        {"task", task ? task->toJson() : Json()},
        {"studio", studio ? studio->toJson() : Json()},
    };
}

// Missing paging members read as page 1 with 50 tasks a page, and a missing has_more reads as the
// last page.
GlobalTaskPage GlobalTaskPage::fromJson(const Json& json)
{
    GlobalTaskPage p;
    p.tasks = recordList(json, "tasks", &GlobalTask::fromJson);
    p.totalCount = optionalInt(json, "total_count").valueOr(0);
    p.page = optionalInt(json, "page").valueOr(1);
    p.pageSize = optionalInt(json, "page_size").valueOr(50);
    p.hasMore = optionalBool(json, "has_more").valueOr(false);
    p.statusCounts = readStatusCounts(json);
    return p;
}

// Statuses are written as the cleaned integer counts, not in the form they arrived in.
Json GlobalTaskPage::toJson() const
{
    Json list = Json::array();
    for (const GlobalTask& task : tasks)
        list.push_back(task.toJson());
    return Json{
        {"tasks", std::move(list)},
        {"total_count", totalCount},
        {"page", page},
        {"page_size", pageSize},
        {"has_more", hasMore},
        {"status_counts", statusCounts},
    };
}

// Returns a copy with the same filters, and this query stays unchanged. The page size is reset
// too, since page numbers only line up when all pages have one size: page 2 starts at item 21 with
// 20 a page, but at item 51 with 50.
GlobalTaskQuery GlobalTaskQuery::atPage(std::int64_t next) const
{
    GlobalTaskQuery q = *this;
    q.page = next;
    q.pageSize = kPageSize;
    return q;
}

// Builds the body for creating a task. A missing workflow or model is sent as null rather than
// left out, and the three enumerations go out as their wire texts.
Json CreateGlobalTaskRequest::toJson() const
{
    return Json{
        {"title", jsonText(title)},
        {"description", jsonText(description)},
        {"assigned_studio_id", jsonText(assignedStudioId)},
        {"scheduled_time", jsonDateTime(scheduledTime.toUTC())},
        {"workflow_id", jsonNullableText(workflowId)},
        {"type", wireJson(kTaskTypeWire, type)},
        {"priority", wireJson(kTaskPriorityWire, priority)},
        {"complexity", wireJson(kTaskComplexityWire, complexity)},
        {"execution_model", jsonNullableText(executionModel)},
        {"is_primary_model", isPrimaryModel},
        {"configuration", configuration},
    };
}

} // namespace mofan
