// The cookie records: what the web view's maps read as, and the cookie list
// JSON every installation shares.
#include "accounts/models/browser_cookie.h"

#include "records/json_read.h"

#include <gtest/gtest.h>

using namespace mofan;

namespace {

// Covers the two ways a cookie record is read. cookiesFromWebView is lenient: it turns odd values
// into defaults and passes over entries that are not maps. BrowserCookie::fromJson, which reads
// what toJson wrote, is strict and throws JsonReadError for a value of another kind. This helper
// sends a single map through the lenient reader, so that the table tests can look at one cookie at
// a time.
BrowserCookie readFromWebView(const Json& map)
{
    const QList<BrowserCookie> cookies = cookiesFromWebView(Json::array({map}));
    EXPECT_EQ(cookies.size(), 1);
    // value(0) returns a default cookie for an empty list, so a wrong count shows up as failed
    // expectations and not as an access out of range.
    return cookies.value(0);
}

} // namespace

TEST(CookiesFromWebView, FlagsAreTrueForTrueInAnyCaseOrOne)
{
    struct Case {
        Json entry;
        bool expected;
    };
    // Only the integer 1 counts among numbers: 2 is false, and so is 1.0, both as a number and as
    // text. Words such as "yes" are false too, not an error.
    const Case cases[] = {
        {"1", true},    {"TRUE", true}, {"true", true}, {"True", true}, {true, true},  {1, true},
        {"0", false},   {"yes", false}, {"", false},    {false, false}, {nullptr, false}, {2, false},
        {"1.0", false}, {1.0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.entry.dump());
        const BrowserCookie cookie =
            readFromWebView(Json{{"is_secure", c.entry}, {"is_http_only", c.entry}, {"is_session_only", c.entry}});
        // The expected value is always present: an entry that is not understood, or null, reads as
        // false and not as absent.
        EXPECT_EQ(cookie.isSecure, Nullable<bool>(c.expected));
        EXPECT_EQ(cookie.isHttpOnly, Nullable<bool>(c.expected));
        EXPECT_EQ(cookie.isSessionOnly, Nullable<bool>(c.expected));
    }
    // The example of a captured cookie: secure as "1", http-only as "TRUE".
    const BrowserCookie captured = readFromWebView(Json{{"is_secure", "1"}, {"is_http_only", "TRUE"}});
    EXPECT_EQ(captured.isSecure, Nullable<bool>(true));
    EXPECT_EQ(captured.isHttpOnly, Nullable<bool>(true));
    EXPECT_EQ(captured.isSessionOnly, Nullable<bool>(false)) << "absent";
}

TEST(CookiesFromWebView, ExpiresIsAWholeNumberElseZero)
{
    struct Case {
        Json entry;
        std::int64_t expected;
    };
    // Whole numbers count as JSON integers or as plain decimal text, with a sign allowed ("+7"
    // gives 7). A floating-point value gives 0 even when it is whole, as 1e3 does, and so do a
    // leading space and hex digits. The twenty-digit text is beyond the 64-bit maximum of
    // 9223372036854775807 and gives 0 as well.
    const Case cases[] = {
        {"12.5", 0},          {"1e3", 0},  {12.5, 0},   {1e3, 0},   {"1717000000", 1717000000}, {1717000000, 1717000000},
        {"-1", -1},           {-1, -1},    {"+7", 7},   {" 7", 0},  {"0x10", 0},                {"", 0},
        {nullptr, 0},         {"99999999999999999999", 0}, {true, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.entry.dump());
        EXPECT_EQ(readFromWebView(Json{{"expires", c.entry}}).expiresDate, Nullable<std::int64_t>(c.expected));
    }
    EXPECT_EQ(readFromWebView(Json::object()).expiresDate, Nullable<std::int64_t>(0)) << "absent";
}

TEST(CookiesFromWebView, TextsSameSiteAndOrder)
{
    // Five entries give four cookies, because the plain string is skipped; from there on indexes
    // shift, and answer[3] is cookies[2]. Same-site names are matched with their case, so "Lax" is
    // known and "lax" is not.
    const Json answer = Json::array({
        Json{{"name", "z_c0"}, {"value", "v1"}, {"domain", ".zhihu.com"}, {"path", "/"}, {"same_site", "Lax"}},
        Json{{"same_site", "lax"}},
        "not a map",
        Json{{"name", "n"}, {"value", nullptr}, {"same_site", "Strict"}, {"path", nullptr}},
        Json{{"same_site", "None"}, {"value", 5}},
    });
    const QList<BrowserCookie> cookies = cookiesFromWebView(answer);
    ASSERT_EQ(cookies.size(), 4);

    EXPECT_EQ(cookies[0].name, QStringLiteral("z_c0"));
    EXPECT_EQ(cookies[0].value, Json("v1"));
    EXPECT_EQ(cookies[0].domain, Nullable<QString>(QStringLiteral(".zhihu.com")));
    EXPECT_EQ(cookies[0].path, Nullable<QString>(QStringLiteral("/")));
    EXPECT_EQ(cookies[0].sameSite, Nullable<CookieSameSite>(CookieSameSite::Lax));

    // Absent texts are empty; an unknown same-site reads absent.
    EXPECT_EQ(cookies[1].name, QString());
    EXPECT_EQ(cookies[1].value, Json(""));
    // Absent texts are not all treated alike: a missing domain reads as an empty text, while a
    // missing path stays absent.
    EXPECT_EQ(cookies[1].domain, Nullable<QString>(QString()));
    EXPECT_FALSE(cookies[1].path);
    EXPECT_FALSE(cookies[1].sameSite);

    EXPECT_EQ(cookies[2].name, QStringLiteral("n"));
    EXPECT_EQ(cookies[2].value, Json(""));
    EXPECT_FALSE(cookies[2].path);
    EXPECT_EQ(cookies[2].sameSite, Nullable<CookieSameSite>(CookieSameSite::Strict));

    EXPECT_EQ(cookies[3].sameSite, Nullable<CookieSameSite>(CookieSameSite::None_));
    // A value that is not text keeps its JSON kind; only null or a missing value becomes "".
    EXPECT_EQ(cookies[3].value, Json(5));

    // An answer that is not an array yields no cookies and no error, unlike
    // browserCookiesFromJson, which throws for an object.
    EXPECT_TRUE(cookiesFromWebView(Json::object()).isEmpty());
    EXPECT_TRUE(cookiesFromWebView(Json()).isEmpty());
}

TEST(BrowserCookieJson, NineKeysInOrderAbsentAsNullAndBack)
{
    BrowserCookie full;
    full.domain = QStringLiteral(".zhihu.com");
    full.expiresDate = 1717000000;
    full.isHttpOnly = true;
    full.isSecure = false;
    full.isSessionOnly = false;
    full.name = QStringLiteral("z_c0");
    full.path = QStringLiteral("/");
    full.sameSite = CookieSameSite::None_;
    full.value = "墨帆";
    // Compared as text, because this also fixes the order of the keys and that non-ASCII
    // characters are written unescaped.
    EXPECT_EQ(jsonToText(full.toJson()),
              QStringLiteral(R"({"domain":".zhihu.com","expiresDate":1717000000,"isHttpOnly":true,"isSecure":false,)"
                             R"("isSessionOnly":false,"name":"z_c0","path":"/","sameSite":"None","value":"墨帆"})"));

    // Only name and value are set, which shows that the other seven keys are still written, as
    // null.
    BrowserCookie bare;
    bare.name = QStringLiteral("a");
    bare.value = "1";
    EXPECT_EQ(jsonToText(bare.toJson()),
              QStringLiteral(R"({"domain":null,"expiresDate":null,"isHttpOnly":null,"isSecure":null,)"
                             R"("isSessionOnly":null,"name":"a","path":null,"sameSite":null,"value":"1"})"));

    const QList<BrowserCookie> list{full, bare};
    EXPECT_EQ(browserCookiesFromJson(browserCookiesToJson(list)), list);
    // Leaving a key out reads the same as giving it as null: this short object equals bare, whose
    // own JSON spells out the nulls.
    EXPECT_EQ(browserCookiesFromJson(Json::parse(R"([{"name":"a","value":"1"}])")), QList<BrowserCookie>{bare});
}

TEST(BrowserCookieJson, AValueOfAnotherKindFailsTheRead)
{
    // Nothing is converted here: "true" for isSecure and 1 for isHttpOnly are refused, though the
    // web view reader takes both as true. The first row fails for its missing name.
    const char* refused[] = {
        R"({"value":"1"})",
        R"({"name":1})",
        R"({"name":"a","domain":1})",
        R"({"name":"a","expiresDate":1.5})",
        R"({"name":"a","expiresDate":"1"})",
        R"({"name":"a","isSecure":"true"})",
        R"({"name":"a","isHttpOnly":1})",
        R"({"name":"a","path":[]})",
        R"({"name":"a","sameSite":1})",
        R"([])",
    };
    for (const char* text : refused) {
        SCOPED_TRACE(text);
        EXPECT_THROW(BrowserCookie::fromJson(Json::parse(text)), JsonReadError);
    }
    // A same-site text that is not known reads as absent, whereas the number 1 above is refused.
    // The object has no value key either, so a missing value does not fail the read.
    EXPECT_FALSE(BrowserCookie::fromJson(Json::parse(R"({"name":"a","sameSite":"lax"})")).sameSite);
    EXPECT_THROW(browserCookiesFromJson(Json::object()), JsonReadError);
}
