#include "notifications/models/notification_task_brief.h"

#include "core/clock/clock.h"
#include "records/json_read.h"

namespace mofan {

NotificationTaskBrief NotificationTaskBrief::fromJson(const Json& json)
{
    const auto text = [&json](std::string_view key) { return optionalText(json, key).valueOr(QString()); };
    NotificationTaskBrief task;
    task.id = readTextForm(json, "id");
    task.title = text("title");
    task.description = text("description");
    task.type = text("type");
    task.status = text("status");
    task.creatorId = readTextForm(json, "creator_id");
    task.complexity = text("complexity");
    task.priority = text("priority");
    task.createdAt = optionalDateTime(json, "created_at").valueOr(Clock::instance().now());
    task.updatedAt = optionalDateTime(json, "updated_at").valueOr(Clock::instance().now());
    task.deadline = optionalText(json, "deadline");
    return task;
}

Json NotificationTaskBrief::toJson() const
{
    return Json{
        {"id", jsonText(id)},
        {"title", jsonText(title)},
        {"description", jsonText(description)},
        {"type", jsonText(type)},
        {"status", jsonText(status)},
        {"creator_id", jsonText(creatorId)},
        {"complexity", jsonText(complexity)},
        {"priority", jsonText(priority)},
        {"created_at", jsonDateTime(createdAt)},
        {"updated_at", jsonDateTime(updatedAt)},
        {"deadline", jsonNullableText(deadline)},
    };
}

} // namespace mofan
