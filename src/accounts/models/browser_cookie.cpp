#include "accounts/models/browser_cookie.h"

#include "records/json_read.h"

#include <QRegularExpression>

namespace mofan {

namespace {

Json sameSiteJson(const Nullable<CookieSameSite>& sameSite)
{
    return sameSite ? jsonText(enumName(*sameSite)) : Json(nullptr);
}

Nullable<CookieSameSite> sameSiteNamed(const QString& name)
{
    for (const CookieSameSite value : enumValues<CookieSameSite>()) {
        if (enumName(value) == name)
            return value;
    }
    return {};
}

// The text of a web view entry: a text as it is, any other value in its
// printed form; nothing when absent or null.
Nullable<QString> entryText(const Json& map, std::string_view key)
{
    return readNullableTextForm(map, key);
}

std::int64_t wholeNumberOrZero(const Nullable<QString>& text)
{
    static const QRegularExpression whole(QStringLiteral("^[+-]?[0-9]+$"));
    if (!text || !whole.match(*text).hasMatch())
        return 0;
    bool ok = false;
    const qlonglong number = text->toLongLong(&ok);
    return ok ? number : 0;
}

bool flagOf(const Nullable<QString>& text)
{
    return text && (text->toLower() == QLatin1String("true") || *text == QLatin1String("1"));
}

} // namespace

Json BrowserCookie::toJson() const
{
    return Json{
        {"domain", jsonNullableText(domain)},
        {"expiresDate", jsonNullable(expiresDate)},
        {"isHttpOnly", jsonNullable(isHttpOnly)},
        {"isSecure", jsonNullable(isSecure)},
        {"isSessionOnly", jsonNullable(isSessionOnly)},
        {"name", jsonText(name)},
        {"path", jsonNullableText(path)},
        {"sameSite", sameSiteJson(sameSite)},
        {"value", value},
    };
}

BrowserCookie BrowserCookie::fromJson(const Json& json)
{
    if (!json.is_object())
        throw JsonReadError("cookie", "is not an object");
    BrowserCookie cookie;
    cookie.domain = optionalText(json, "domain");
    cookie.expiresDate = optionalInt(json, "expiresDate");
    cookie.isHttpOnly = optionalBool(json, "isHttpOnly");
    cookie.isSecure = optionalBool(json, "isSecure");
    cookie.isSessionOnly = optionalBool(json, "isSessionOnly");
    cookie.name = requireText(json, "name");
    cookie.path = optionalText(json, "path");
    if (const auto sameSite = optionalText(json, "sameSite"))
        cookie.sameSite = sameSiteNamed(*sameSite);
    if (const Json* value = findMember(json, "value"))
        cookie.value = *value;
    return cookie;
}

Json browserCookiesToJson(const QList<BrowserCookie>& cookies)
{
    Json list = Json::array();
    for (const BrowserCookie& cookie : cookies)
        list.push_back(cookie.toJson());
    return list;
}

QList<BrowserCookie> browserCookiesFromJson(const Json& json)
{
    if (!json.is_array())
        throw JsonReadError("cookies", "is not a list");
    QList<BrowserCookie> cookies;
    cookies.reserve(qsizetype(json.size()));
    for (const Json& item : json)
        cookies.append(BrowserCookie::fromJson(item));
    return cookies;
}

QList<BrowserCookie> cookiesFromWebView(const Json& cookieMaps)
{
    QList<BrowserCookie> cookies;
    if (!cookieMaps.is_array())
        return cookies;
    for (const Json& map : cookieMaps) {
        if (!map.is_object())
            continue;
        BrowserCookie cookie;
        cookie.name = entryText(map, "name").valueOr(QString());
        const Json* value = findMember(map, "value");
        cookie.value = value && !value->is_null() ? *value : Json("");
        cookie.domain = entryText(map, "domain").valueOr(QString());
        cookie.path = entryText(map, "path");
        cookie.expiresDate = wholeNumberOrZero(entryText(map, "expires"));
        cookie.isHttpOnly = flagOf(entryText(map, "is_http_only"));
        cookie.isSecure = flagOf(entryText(map, "is_secure"));
        cookie.isSessionOnly = flagOf(entryText(map, "is_session_only"));
        if (const Json* sameSite = findMember(map, "same_site"); sameSite && sameSite->is_string())
            cookie.sameSite = sameSiteNamed(QString::fromStdString(sameSite->get<std::string>()));
        cookies.append(std::move(cookie));
    }
    return cookies;
}

} // namespace mofan
