/*
 * Checks that a record's JSON is an object, and carries the bound account between its JSON object
 * and a Nullable, with none written as an explicit null.
 */
#include "publishing/models/publish_record_json.h"

#include <string>

namespace mofan {

void requirePublishRecordObject(const Json& json, std::string_view what)
{
    if (!json.is_object())
        throw JsonReadError(std::string(what), "is not an object");
}

Nullable<PlatformEntity> readBoundPlatformEntity(const Json& json)
{
    const Json* account = optionalObject(json, "from_cookie");
    if (!account)
        return {};
    return PlatformEntity::fromJson(*account);
}

Json writeBoundPlatformEntity(const Nullable<PlatformEntity>& entity)
{
    return entity ? entity->toJson() : Json(nullptr);
}

} // namespace mofan
