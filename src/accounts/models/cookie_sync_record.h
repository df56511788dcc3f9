#pragma once
// What one authorisation of a platform login saves: the platform user, the
// browser identity it was found with and the whole cookie list.
#include "accounts/models/browser_cookie.h"

#include <QList>
#include <QString>

#include <cstdint>

namespace mofan {

struct CookieSyncRecord {
    QString platform;
    QString platform_uuid;
    QString platform_username;
    QString platform_avatar;
    QString user_agent;
    // The login cookie's expiresDate, 0 when it has none.
    std::int64_t expire_at = 0;
    QList<BrowserCookie> cookies;
    // The JSON text of the user's extra map.
    QString extra;

    friend bool operator==(const CookieSyncRecord&, const CookieSyncRecord&) = default;
};

} // namespace mofan
