#include "accounts/models/platform_entity.h"

#include "records/json_read.h"

namespace mofan {

PlatformEntity PlatformEntity::fromJson(const Json& json)
{
    if (!json.is_object())
        throw JsonReadError("platform", "is not an object");
    PlatformEntity entity;
    entity.id = requireText(json, "id");
    entity.uuid = requireText(json, "uuid");
    entity.platformUUID = requireText(json, "platform_uuid");
    entity.platform = requireText(json, "platform");
    entity.platformUsername = requireText(json, "platform_username");
    entity.platformAvatar = requireText(json, "platform_avatar");
    entity.cookie = Secret(requireText(json, "cookie"));
    entity.ipAddress = requireText(json, "ip_address");
    entity.createdAt = requireText(json, "created_at");
    entity.expireAt = optionalText(json, "expire_at");
    entity.isInvalid = requireBool(json, "is_invalid");
    entity.userAgent = requireText(json, "user_agent");
    entity.extra = requireText(json, "extra");
    return entity;
}

Json PlatformEntity::toJson() const
{
    return Json{
        {"id", jsonText(id)},
        {"uuid", jsonText(uuid)},
        {"platform_uuid", jsonText(platformUUID)},
        {"platform", jsonText(platform)},
        {"platform_username", jsonText(platformUsername)},
        {"platform_avatar", jsonText(platformAvatar)},
        {"cookie", jsonText(cookie.value())},
        {"ip_address", jsonText(ipAddress)},
        {"created_at", jsonText(createdAt)},
        {"expire_at", jsonNullableText(expireAt)},
        {"is_invalid", isInvalid},
        {"user_agent", jsonText(userAgent)},
        {"extra", jsonText(extra)},
    };
}

} // namespace mofan
