#pragma once
// The user a platform connector found behind a login.
#include "accounts/models/browser_cookie.h"
#include "records/json.h"

#include <QString>

#include <iosfwd>
#include <optional>

namespace mofan {

struct PlatformUserInfo {
    QString name;
    // Address of the user's avatar image.
    QString avatar;
    // The user's id on the platform.
    QString uid;
    // The connector's login cookie, taken from the cookie list.
    BrowserCookie coreCookie;
    // Platform data kept with the account (a map); only Toutiao has some.
    std::optional<Json> extra;

    // {"name": "…", "avatar": "…", "uid": "…", "extra": "…"}, the extra map
    // in its printed form ("null" when absent). The login cookie is never
    // printed: it is the session's secret.
    QString toString() const;

    friend bool operator==(const PlatformUserInfo&, const PlatformUserInfo&) = default;
};

std::ostream& operator<<(std::ostream& out, const PlatformUserInfo& user);

} // namespace mofan
