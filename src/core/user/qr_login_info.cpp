/*
 * Converts between JSON and QrLoginInfo, treating absent and null members alike.
 */
#include "core/user/qr_login_info.h"

#include "core/user/strict_json_fields.h"

namespace mofan {

QrLoginInfo QrLoginInfo::fromJson(const Json& json)
{
    if (!json.is_object())
        throw JsonReadError("data", "is not an object");
    QrLoginInfo info;
    info.timeout = optionalBool(json, "timeout");
    if (!isAbsent(json, "user"))
        info.user = makeRef<UserInfo>(UserInfo::fromJson(requireObject(json, "user")));
    return info;
}

Json QrLoginInfo::toJson() const
{
    // Missing members are written as explicit nulls, which fromJson reads back as absent.
    return Json{
        {"timeout", timeout ? Json(*timeout) : Json(nullptr)},
        {"user", user ? user->toJson() : Json(nullptr)},
    };
}

} // namespace mofan
