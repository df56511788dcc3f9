#include "notifications/models/notification_studio_brief.h"

#include "records/json_read.h"

namespace mofan {

NotificationStudioBrief NotificationStudioBrief::fromJson(const Json& json)
{
    NotificationStudioBrief studio;
    studio.id = readTextForm(json, "id");
    studio.name = optionalText(json, "name").valueOr(QString());
    studio.status = optionalText(json, "status").valueOr(QString());
    studio.memberCount = optionalInt(json, "member_count").valueOr(0);
    return studio;
}

Json NotificationStudioBrief::toJson() const
{
    return Json{
        {"id", jsonText(id)},
        {"name", jsonText(name)},
        {"status", jsonText(status)},
        {"member_count", memberCount},
    };
}

} // namespace mofan
