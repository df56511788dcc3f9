// An account's stored cookies by domain, as the login dialog presets them.
#include "accounts/services/cookies_by_domain.h"

#include "accounts/services/cookie_store.h"
#include "core/storage/key_value_store.h"
#include "records/json_read.h"
#include "support/api_env.h"
#include "support/async.h"

#include <gtest/gtest.h>

namespace mofan {
namespace {

using test::runTask;

class CookiesByDomainTest : public ::testing::Test, protected test::ApiEnv {
protected:
    // Runs after `store_` has been made. That order is fine because the store looks for the user
    // when it seals or opens a text, not when it is constructed.
    CookiesByDomainTest() { signIn(Json{{"uuid", "1888081167047983104"}, {"token", "tok-1"}}); }

    QString sealed(const Json& list)
    {
        const Result<QString> text = runTask(store_->encryptCookies(jsonToText(list)));
        EXPECT_TRUE(text.isRight());
        return text.isRight() ? text.value() : QString();
    }

    // Has all the fields of a stored cookie, with null in those that play no part here. The three
    // parameters are Json and not text, so that a test can pass null or a number where a text
    // belongs.
    static Json cookie(Json domain, Json name, Json value)
    {
        return Json{{"domain", std::move(domain)}, {"expiresDate", nullptr}, {"isHttpOnly", nullptr},
                    {"isSecure", nullptr},         {"isSessionOnly", nullptr}, {"name", std::move(name)},
                    {"path", nullptr},             {"sameSite", nullptr},      {"value", std::move(value)}};
    }

    std::shared_ptr<CookieStore> store_ =
        std::make_shared<CookieStore>(registry_->get<KeyValueStore>(), QByteArray("0123456789abc"));
};

TEST_F(CookiesByDomainTest, ALaterCookieOfTheSameDomainAndNameWinsAndOneWithoutDomainIsLeftOut)
{
    const Json list = Json::array({cookie(".zhihu.com", "z_c0", "1"), cookie(nullptr, "lost", "x"),
                                   cookie(".zhihu.com", "z_c0", "2")});
    // One cookie above has null as its domain and this one lacks the key altogether. Both are
    // passed over, and neither ends the conversion: the cookie between them still replaces the
    // value 1 by 2.
    Json withoutDomain = cookie(nullptr, "gone", "y");
    withoutDomain.erase("domain");
    Json more = list;
    more.push_back(withoutDomain);
    const CookiesByDomain expected{{QStringLiteral(".zhihu.com"), {{QStringLiteral("z_c0"), QStringLiteral("2")}}}};
    EXPECT_EQ(runTask(cookiesByDomain(sealed(more), store_)), expected);
}

TEST_F(CookiesByDomainTest, DomainsKeepTheirOwnNames)
{
    // The two cookies of a.com are apart in the list but end up under one domain. The leading dot
    // of the other domain is kept, and the name x exists once under each without a clash.
    const Json list = Json::array({cookie("a.com", "x", "1"), cookie(".b.com", "x", "2"), cookie("a.com", "y", "3")});
    const CookiesByDomain expected{
        {QStringLiteral("a.com"), {{QStringLiteral("x"), QStringLiteral("1")}, {QStringLiteral("y"), QStringLiteral("3")}}},
        {QStringLiteral(".b.com"), {{QStringLiteral("x"), QStringLiteral("2")}}}};
    const CookiesByDomain byDomain = runTask(cookiesByDomain(sealed(list), store_));
    EXPECT_EQ(byDomain, expected);
    EXPECT_EQ(cookiesByDomainToJson(byDomain),
              (Json{{".b.com", {{"x", "2"}}}, {"a.com", {{"x", "1"}, {"y", "3"}}}}));
}

TEST_F(CookiesByDomainTest, AFailureEndsTheConversionWithWhatWasGathered)
{
    struct Case {
        const char* what;
        QString text;
        CookiesByDomain expected;
    };
    // What is left when the second of three cookies cannot be read: the first stays and the third,
    // of b.com, is no longer reached. A missing domain merely skips its cookie; a name or value
    // that is no text stops the loop.
    const CookiesByDomain first{{QStringLiteral("a.com"), {{QStringLiteral("x"), QStringLiteral("1")}}}};
    const Case cases[] = {
        {"not a stored text", QStringLiteral("not base64 ~~"), {}},
        {"empty", QString(), {}},
        {"no list", sealed(Json::object({{"a", 1}})), {}},
        {"a value that is no text",
         sealed(Json::array({cookie("a.com", "x", "1"), cookie("a.com", "n", 5), cookie("b.com", "y", "2")})), first},
        {"a name that is no text",
         sealed(Json::array({cookie("a.com", "x", "1"), cookie("a.com", 7, "v"), cookie("b.com", "y", "2")})), first},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(runTask(cookiesByDomain(c.text, store_)), c.expected);
    }
}

TEST_F(CookiesByDomainTest, ATextSealedForAnotherUserGivesNothing)
{
    // Sealed before the sign-in changes. The two ids differ in their last digit only, and the same
    // store then makes its key from the new user, so the text no longer opens and the map stays
    // empty.
    const QString text = sealed(Json::array({cookie("a.com", "x", "1")}));
    signIn(Json{{"uuid", "1888081167047983105"}, {"token", "tok-1"}});
    EXPECT_EQ(runTask(cookiesByDomain(text, store_)), CookiesByDomain());
}

} // namespace
} // namespace mofan
