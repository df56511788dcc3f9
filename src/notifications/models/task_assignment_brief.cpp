#include "notifications/models/task_assignment_brief.h"

#include "core/clock/clock.h"
#include "records/json_read.h"

namespace mofan {

TaskAssignmentBrief TaskAssignmentBrief::fromJson(const Json& json)
{
    TaskAssignmentBrief assignment;
    assignment.id = readTextForm(json, "id");
    assignment.taskId = readTextForm(json, "task_id");
    assignment.studioId = readTextForm(json, "studio_id");
    assignment.assignedBy = readTextForm(json, "assigned_by");
    assignment.assignedAt = optionalDateTime(json, "assigned_at").valueOr(Clock::instance().now());
    assignment.startedAt = optionalDateTime(json, "started_at");
    assignment.completedAt = optionalDateTime(json, "completed_at");
    assignment.deadline = optionalText(json, "deadline");
    assignment.progressPercentage = optionalDouble(json, "progress_percentage").valueOr(0.0);
    assignment.currentStep = optionalInt(json, "current_step").valueOr(0);
    assignment.totalSteps = optionalInt(json, "total_steps").valueOr(0);
    assignment.assignedMemberIds = optionalTextList(json, "assigned_member_ids").valueOr(QStringList());
    if (const Json* result = optionalObject(json, "result"))
        assignment.result = *result;
    assignment.lastActivityAt = optionalDateTime(json, "last_activity_at");
    return assignment;
}

Json TaskAssignmentBrief::toJson() const
{
    return Json{
        {"id", jsonText(id)},
        {"task_id", jsonText(taskId)},
        {"studio_id", jsonText(studioId)},
        {"assigned_by", jsonText(assignedBy)},
        {"assigned_at", jsonDateTime(assignedAt)},
        {"started_at", jsonNullable(startedAt)},
        {"completed_at", jsonNullable(completedAt)},
        {"deadline", jsonNullableText(deadline)},
        {"progress_percentage", jsonReal(progressPercentage)},
        {"current_step", currentStep},
        {"total_steps", totalSteps},
        {"assigned_member_ids", jsonTextList(assignedMemberIds)},
        {"result", result.valueOr(Json())},
        {"last_activity_at", jsonNullable(lastActivityAt)},
    };
}

} // namespace mofan
