/*
 * Converts the login state from and to JSON, leaving the user's own members to UserInfo.
 */
#include "core/account/qr_login_info.h"

#include "records/json_read.h"

namespace mofan {

QrLoginInfo QrLoginInfo::fromJson(const Json& json)
{
    // Checked first, so a null or a list is reported as "data" and not as a faulty member.
    if (!json.is_object())
        throw JsonReadError("data", "is not an object");
    QrLoginInfo info;
    info.timeout = optionalBool(json, "timeout");
    if (const Json* user = optionalObject(json, "user"))
        info.user = makeRef<UserInfo>(UserInfo::fromJson(*user));
    return info;
}

Json QrLoginInfo::toJson() const
{
    return Json{
        {"timeout", jsonNullable(timeout)},
        {"user", user ? user->toJson() : Json(nullptr)},
    };
}

} // namespace mofan
