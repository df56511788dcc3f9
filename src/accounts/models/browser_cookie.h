#pragma once
// One browser cookie of a platform account, and the cookie list JSON: the one
// form in which platform cookies are captured, stored (encrypted, see
// accounts/services/cookie_store.h), synced and read.
//
// A cookie has no printed form, so its value, a login secret, never reaches a
// log line through it.
#include "records/enum.h"
#include "records/json.h"
#include "records/maybe.h"

#include <QList>
#include <QString>

#include <cstdint>

namespace mofan {

// The value names are also the JSON texts ("None" has a trailing '_' only to
// stay clear of a macro of the X11 headers).
enum class CookieSameSite { Lax, None_, Strict };
MOFAN_ENUM(CookieSameSite, Lax, None_, Strict)

struct BrowserCookie {
    Nullable<QString> domain;
    Nullable<std::int64_t> expiresDate;
    Nullable<bool> isHttpOnly;
    Nullable<bool> isSecure;
    Nullable<bool> isSessionOnly;
    QString name;
    Nullable<QString> path;
    Nullable<CookieSameSite> sameSite;
    // Any JSON value; a text in practice.
    Json value;

    // The nine keys in the order above, absent values as null. Reading
    // throws JsonReadError when "name" is no text or another member has the
    // wrong kind; a "sameSite" text other than the three names reads absent.
    Json toJson() const;
    static BrowserCookie fromJson(const Json& json);

    friend bool operator==(const BrowserCookie&, const BrowserCookie&) = default;
};

// The cookie list JSON (an array in the list's order) and back; reading
// throws JsonReadError when the value is no array or an item is no cookie.
Json browserCookiesToJson(const QList<BrowserCookie>& cookies);
QList<BrowserCookie> browserCookiesFromJson(const Json& json);

// The web view's answer to getCookies as records, in its order: "name",
// "value" and "domain" ("" when absent), "path" as it is, "expires" read as a
// whole number (0 when it is none: "12.5" and "1e3" give 0), the three flags
// true for "true" in any case or "1" (as text or as the value itself), and
// "same_site" one of "Lax", "None", "Strict" or absent. Items that are no
// maps are skipped; an answer that is no list gives none.
QList<BrowserCookie> cookiesFromWebView(const Json& cookieMaps);

} // namespace mofan
