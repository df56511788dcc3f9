#pragma once
// The `data` of a login-state reply of the QR-code login: whether the code
// timed out and, once someone confirmed the scan, that user.
#include "core/user/user_info.h"
#include "records/json.h"
#include "records/maybe.h"
#include "records/ref.h"

namespace mofan {

struct QrLoginInfo {
    Nullable<bool> timeout;
    Ref<UserInfo> user; // null when the reply has none

    // Throws JsonReadError when the value is no object or a member has the wrong kind.
    static QrLoginInfo fromJson(const Json& json);
    // {"timeout": ..., "user": ...}, absent values as null.
    Json toJson() const;
};

} // namespace mofan
