/*
 * Regroups an account's stored cookies by domain and writes the grouping as JSON. The conversion
 * walks the raw JSON entries instead of BrowserCookie records, which lets it keep what came before
 * a bad entry.
 */
#include "accounts/services/cookies_by_domain.h"

#include "accounts/services/cookie_store.h"
#include "records/json.h"
#include "records/json_parse.h"
#include "records/json_read.h"

namespace mofan {

QCoro::Task<CookiesByDomain> cookiesByDomain(QString storedText, std::shared_ptr<CookieStore> store)
{
    CookiesByDomain byDomain;
    const Result<QString> opened = co_await store->decryptCookies(storedText);
    if (opened.isLeft())
        co_return byDomain;
    const std::optional<Json> list = parseJson(opened.value().toUtf8());
    if (!list || !list->is_array())
        co_return byDomain;
    for (const Json& cookie : *list) {
        if (!cookie.is_object())
            break;
        const auto domain = cookie.find("domain");
        // Tested before name and value, so a cookie without a domain is skipped even when its
        // other fields are unusable.
        if (domain == cookie.end() || domain->is_null())
            continue;
        const auto name = cookie.find("name");
        const auto value = cookie.find("value");
        // This ends the loop, where a missing domain only skips. If the second of three cookies
        // has a number as its value, only the first is returned.
        if (!domain->is_string() || name == cookie.end() || !name->is_string() || value == cookie.end()
            || !value->is_string())
            break;
        byDomain[QString::fromStdString(domain->get<std::string>())][QString::fromStdString(name->get<std::string>())] =
            QString::fromStdString(value->get<std::string>());
    }
    co_return byDomain;
}

Json cookiesByDomainToJson(const CookiesByDomain& cookies)
{
    // Starting from an object makes an empty map come out as {} and not as null.
    Json byDomain = Json::object();
    for (auto domain = cookies.constBegin(); domain != cookies.constEnd(); ++domain) {
        Json named = Json::object();
        for (auto cookie = domain->constBegin(); cookie != domain->constEnd(); ++cookie)
            named[cookie.key().toStdString()] = jsonText(cookie.value());
        byDomain[domain.key().toStdString()] = std::move(named);
    }
    return byDomain;
}

} // namespace mofan
