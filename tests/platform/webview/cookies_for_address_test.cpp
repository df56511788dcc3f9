// Which of a store's cookies a view hands out for an address, and in which
// form: the rules a browser sends them by.
#include "platform/webview/web_view.h"

#include <QTimeZone>

#include <gtest/gtest.h>

namespace mofan {
namespace {

// Passed in as the current time, so that the expiry cases give the same result whenever the suite
// runs. A cookie expiring one second before it is out, one expiring 60 seconds after it is in.
const QDateTime kCookiesNow = QDateTime(QDate(2024, 5, 1), QTime(12, 0), QTimeZone::utc());

// The domain's form matters: with a leading dot the cookie also belongs to hosts below that
// domain, without one to that exact host only. No expiry date is set, which makes it a session
// cookie.
QNetworkCookie storedCookie(const char* name, const char* domain, const char* path = "/")
{
    QNetworkCookie cookie(name, "v");
    cookie.setDomain(QString::fromLatin1(domain));
    cookie.setPath(QString::fromLatin1(path));
    return cookie;
}

// Keeps the order in which the cookies are handed out, so the cases check the order as well as the
// selection.
QStringList namesFor(const QList<QNetworkCookie>& cookies, const char* address)
{
    QStringList names;
    for (const Json& cookie : cookiesForAddress(cookies, QUrl(QString::fromLatin1(address)), kCookiesNow))
        names << QString::fromStdString(cookie.value("name", ""));
    return names;
}

TEST(CookiesForAddress, DomainPathSecureAndExpiryDecide)
{
    QNetworkCookie secure = storedCookie("secure", "www.example.com");
    secure.setSecure(true);
    QNetworkCookie expired = storedCookie("expired", "www.example.com");
    expired.setExpirationDate(kCookiesNow.addSecs(-1));
    QNetworkCookie lasting = storedCookie("lasting", "www.example.com");
    lasting.setExpirationDate(kCookiesNow.addSecs(60));
    // The order of this list counts: cookies with longer paths come first, and those with equally
    // long paths keep the order they have here. For /deep/x that gives "/deep/" (6 characters),
    // "/deep" (5), then the "/" cookies as listed.
    const QList<QNetworkCookie> store{
        storedCookie("host", "www.example.com"),
        storedCookie("domain", ".example.com"),
        storedCookie("deep", "www.example.com", "/deep"),
        storedCookie("deepSlash", "www.example.com", "/deep/"),
        secure,
        expired,
        lasting,
        storedCookie("ip", "127.0.0.1"),
        storedCookie("ipDomain", ".0.0.1"),
    };
    struct Case {
        const char* address;
        QStringList names;
    };
    // Hosts compare without regard to case, and the port plays no part. "/deep" covers /deep and
    // /deep/x but not /deeper, while "/deep/" does not cover /deep itself. ".example.com" covers
    // example.com and a.b.example.com, but not badexample.com, which merely ends in the same
    // letters. An IP address matches only as a whole, so ".0.0.1" is not a domain of 127.0.0.1.
    // The secure cookie appears for https alone.
    const Case cases[] = {
        {"http://www.example.com/", {"host", "domain", "lasting"}},
        {"https://www.example.com/", {"host", "domain", "secure", "lasting"}},
        {"http://WWW.Example.com/deep", {"deep", "host", "domain", "lasting"}},
        {"http://www.example.com/deep/x", {"deepSlash", "deep", "host", "domain", "lasting"}},
        {"http://www.example.com/deeper", {"host", "domain", "lasting"}},
        {"http://example.com/", {"domain"}},
        {"http://a.b.example.com/", {"domain"}},
        {"http://badexample.com/", {}},
        {"http://127.0.0.1:8080/", {"ip"}},
        {"http://localhost/", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.address);
        EXPECT_EQ(namesFor(store, c.address), c.names);
    }
}

TEST(CookiesForAddress, EachCookieIsAMapOfTheNineKeys)
{
    QNetworkCookie lasting("lasting", "墨");
    lasting.setDomain(QStringLiteral(".example.com"));
    lasting.setPath(QStringLiteral("/"));
    lasting.setExpirationDate(kCookiesNow.addSecs(60));
    lasting.setHttpOnly(true);
    lasting.setSecure(true);
    lasting.setSameSitePolicy(QNetworkCookie::SameSite::Lax);
    QNetworkCookie session("session", "1");
    session.setDomain(QStringLiteral("example.com"));
    session.setPath(QStringLiteral("/"));
    const Json maps = cookiesForAddress({lasting, session}, QUrl(QStringLiteral("https://example.com/")), kCookiesNow);
    // Comparing the dumped text also fixes the kind of each number, since 60 and 60.0 are equal as
    // Json values but print differently. A session cookie has -1 for its expiry, and a cookie
    // without a SameSite policy has null there.
    EXPECT_EQ(maps.dump(),
              Json::array({Json{{"name", "lasting"}, {"value", "墨"}, {"domain", ".example.com"},
                                {"expires", kCookiesNow.toSecsSinceEpoch() + 60}, {"is_http_only", true},
                                {"is_secure", true}, {"is_session_only", false}, {"path", "/"}, {"same_site", "Lax"}},
                           Json{{"name", "session"}, {"value", "1"}, {"domain", "example.com"}, {"expires", -1},
                                {"is_http_only", false}, {"is_secure", false}, {"is_session_only", true},
                                {"path", "/"}, {"same_site", nullptr}}})
                  .dump());
}

} // namespace
} // namespace mofan
