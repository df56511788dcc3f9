// Which cookie shows each platform's login, the cookie lookup, the Cookie
// header of a cookie list and the printed form of a found user.
#include "accounts/connectors/platform_connector.h"

#include "support/platform_sites_on_loopback.h"
#include "support/test_server.h"

#include <gtest/gtest.h>

#include <sstream>

namespace mofan {
namespace {

// The value is Json rather than text so that a case can also pass null, which a cookie with an
// empty text does not cover.
BrowserCookie connectorTestCookie(const char* name, Json value)
{
    BrowserCookie cookie;
    cookie.name = QString::fromUtf8(name);
    cookie.value = std::move(value);
    return cookie;
}

TEST(PlatformConnectors, EachPlatformKeyHasItsLoginCookie)
{
    struct Case {
        const char* key;
        const char* loginCookie;
        bool asksUserInfoAddress;
    };
    // The cookie name does not identify a platform: acfun and miaopai share acPasstoken. The flag
    // marks the connectors that have a user info address; for the others the optional stays empty.
    const Case cases[] = {
        {"douyin", "sessionid_ss", true},      {"toutiao", "toutiao_sso_user", true},
        {"zhihu", "z_c0", true},               {"shipinhao", "sessionid", true},
        {"kuaishou", "userId", true},          {"baijiahao", "BDUSS", true},
        {"xiaohongshu", "access-token-creator.xiaohongshu.com", true},
        {"weixin", "slave_sid", false},        {"bilibili", "SESSDATA", false},
        {"acfun", "acPasstoken", false},       {"miaopai", "acPasstoken", false},
        {"yidianhao", "JSESSIONID", false},    {"weibo", "XSRF-TOKEN", false},
        {"wangyi", "NTES_YD_SESS", false},     {"pinduoduo", "L_PASS_ID", false},
        {"souhuhao", "ppinf", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        const auto connector = connectorFor(QString::fromLatin1(c.key));
        // Stops the test here on an unknown key, since the next lines dereference the connector.
        ASSERT_TRUE(connector);
        EXPECT_EQ(connector->key(), c.key);
        EXPECT_EQ(connector->loginCookieName(), c.loginCookie);
        EXPECT_EQ(connector->userInfoUrl().has_value(), c.asksUserInfoAddress);
    }
    // Keys match exactly: another case, a trailing blank or an empty key gives a null pointer, not
    // an exception and not a near match.
    for (const char* key : {"Douyin", "DOUYIN", "douyin ", "", "twitter"}) {
        SCOPED_TRACE(key);
        EXPECT_EQ(connectorFor(QString::fromLatin1(key)), nullptr);
    }
}

TEST(PlatformConnectors, AddressesFollowTheSiteSettings)
{
    test::TestServer server;
    test::PlatformSitesOnLoopback sites(server);
    // The name is built from the host of the site setting, without the port. The table above
    // expects access-token-creator.xiaohongshu.com for the same connector because no loopback
    // sites are set there.
    EXPECT_EQ(connectorFor(QStringLiteral("xiaohongshu"))->loginCookieName(), "access-token-127.0.0.1");
    EXPECT_EQ(*connectorFor(QStringLiteral("douyin"))->userInfoUrl(), server.url(QStringLiteral("/web/api/media/user/info")));
    EXPECT_EQ(connectorFor(QStringLiteral("zhihu"))->userInfoUrl()->toString(),
              server.baseUrl() + QStringLiteral("/api/v4/me?include=email,is_active,is_bind_phone"));
}

TEST(PlatformConnectors, OnlyTheFirstCookieOfANameCountsAndAnEmptyOneIsNoLogin)
{
    const auto douyin = connectorFor(QStringLiteral("douyin"));
    struct Case {
        const char* what;
        QList<BrowserCookie> cookies;
        std::optional<std::string> found;
    };
    // The search stops at the first cookie with the name, whatever its value. With "" before "s2"
    // the result is therefore no cookie at all, not "s2", and a null value counts as empty too.
    const Case cases[] = {
        {"filled", {connectorTestCookie("a", "1"), connectorTestCookie("sessionid_ss", "s1")}, "s1"},
        {"empty first, filled later",
         {connectorTestCookie("sessionid_ss", ""), connectorTestCookie("sessionid_ss", "s2")},
         std::nullopt},
        {"first of two filled", {connectorTestCookie("sessionid_ss", "s1"), connectorTestCookie("sessionid_ss", "s2")}, "s1"},
        {"null value", {connectorTestCookie("sessionid_ss", nullptr)}, std::nullopt},
        {"other name only", {connectorTestCookie("sessionid", "x")}, std::nullopt},
        {"none", {}, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto found = findCookie(c.cookies, QStringLiteral("sessionid_ss"));
        // Presence is compared first and the values only when both sides have one, so a mismatch
        // is reported without reading an empty optional.
        EXPECT_EQ(found.has_value(), c.found.has_value());
        if (found && c.found) {
            EXPECT_EQ(found->value, Json(*c.found));
        }
        // hasLoginCookie has to agree with findCookie on the same list, as sessionid_ss is
        // Douyin's login cookie.
        EXPECT_EQ(hasLoginCookie(*douyin, c.cookies), c.found.has_value());
    }
}

TEST(PlatformConnectors, TheCookieHeaderJoinsTheWholeListInOrder)
{
    EXPECT_EQ(cookieHeaderOf({}), "");
    // Unlike the lookup, the header drops nothing: the empty cookie and the repeated name both go
    // out, and the "=" inside "s=3" is not escaped.
    EXPECT_EQ(cookieHeaderOf({connectorTestCookie("sessionid_ss", ""), connectorTestCookie("b", "2"),
                              connectorTestCookie("sessionid_ss", "s=3")}),
              "sessionid_ss=; b=2; sessionid_ss=s=3");
}

TEST(PlatformConnectors, AFoundUserPrintsWithoutItsLoginCookie)
{
    PlatformUserInfo user;
    user.name = QStringLiteral("n");
    user.avatar = QStringLiteral("https://a/1.png");
    user.uid = QStringLiteral("42");
    user.coreCookie = connectorTestCookie("sessionid_ss", "secret-session-value");
    // A user without extra data prints the text "null" in quotes, because extra is printed as a
    // text like the other fields.
    EXPECT_EQ(user.toString(), R"({"name": "n", "avatar": "https://a/1.png", "uid": "42", "extra": "null"})");

    // An object prints in its plain text form, {id_str: 7}, without quotes around keys or values,
    // so the printed user cannot be read back as the same JSON.
    Json extra = Json::object();
    extra["id_str"] = "7";
    user.extra = extra;
    std::ostringstream printed;
    printed << user;
    EXPECT_EQ(printed.str(), R"({"name": "n", "avatar": "https://a/1.png", "uid": "42", "extra": "{id_str: 7}"})");
    // Searches the whole text, so the login value may not turn up under another field either.
    EXPECT_EQ(printed.str().find("secret-session-value"), std::string::npos);
}

} // namespace
} // namespace mofan
