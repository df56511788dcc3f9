// What the Douyin, Kuaishou and WeChat Channels statistics take from the
// publishers: the Douyin media user, the Kuaishou creator token and request
// signature, the Channels timestamp and device id; against the loopback
// server standing in for the platforms and the outside signing service.
#include "core/clock/clock.h"
#include "core/clock/fake_clock.h"
#include "core/sites/signing_service.h"
#include "accounts/browser_identity.h"
#include "publishing/services/douyin_media_user.h"
#include "publishing/services/kuaishou_signature.h"
#include "publishing/services/platform_request_values.h"
#include "support/async.h"
#include "support/platform_sites_on_loopback.h"
#include "support/strip_ansi.h"
#include "support/test_server.h"
#include "support/udp_log_listener.h"

#include <QCryptographicHash>

#include <gtest/gtest.h>

#include <set>
#include <stdexcept>

namespace mofan {
namespace {

using test::Reply;
using test::runTask;

// A user as the platform sends it. There is no favoriting_count, which the reading test needs to
// see it become 0, and total_favorited is a text while the other counts are numbers.
Json helpersDouyinUser()
{
    return Json{{"avatar_thumb", Json{{"url_list", Json::array({"https://p/1.jpg"})}}},
                {"aweme_count", 3},
                {"follower_count", 10},
                {"following_count", 2},
                {"nickname", "抖音号"},
                {"region", "CN"},
                {"sec_uid", "sec"},
                {"short_id", "s1"},
                {"total_favorited", "1.2万"},
                {"uid", "u1"},
                {"unique_id", "uq"}};
}

// Upper-case digits are refused. An empty text passes, so callers check the length separately.
bool isLowerHex(const QString& text)
{
    for (const QChar c : text) {
        if (!((c >= QLatin1Char('0') && c <= QLatin1Char('9')) || (c >= QLatin1Char('a') && c <= QLatin1Char('f'))))
            return false;
    }
    return true;
}

// The clock is set for the whole process, so the destructor takes it out again; otherwise later
// tests would run on this fixture's fixed time. The server is declared before sites because sites
// is built from it and, being destroyed in reverse order, must go first.
class StatisticsHelpersTest : public ::testing::Test {
protected:
    StatisticsHelpersTest() { Clock::setInstance(clock); }
    ~StatisticsHelpersTest() override { Clock::setInstance(nullptr); }

    // Colour codes are removed so that whole lines can be compared with plain text.
    QStringList logLines() { return test::stripAnsi(log.lines()); }

    std::shared_ptr<FakeClock> clock = std::make_shared<FakeClock>(1741320000123);
    test::TestServer server;
    test::PlatformSitesOnLoopback sites{server};
    test::UdpLogListener log;
};

// In the 8-4-4-4-12 form the dashes stand at 8, 13, 18 and 23. Index 14 opens the third group and
// holds the version, 4; index 19 opens the fourth and holds the variant, one of 8, 9, a or b.
TEST_F(StatisticsHelpersTest, UuidsFollowTheVersionFourTemplate)
{
    std::set<QString> seen;
    for (int i = 0; i < 200; ++i) {
        const QString id = generateUuidV4();
        ASSERT_EQ(id.size(), 36) << id.toStdString();
        for (int dash : {8, 13, 18, 23})
            EXPECT_EQ(id.at(dash), QLatin1Char('-')) << id.toStdString();
        EXPECT_EQ(id.at(14), QLatin1Char('4')) << id.toStdString();
        EXPECT_TRUE(QStringLiteral("89ab").contains(id.at(19))) << id.toStdString();
        // The dashes are removed from a copy, because remove changes the string in place and the
        // id itself is still needed for the set.
        EXPECT_TRUE(isLowerHex(QString(id).remove(QLatin1Char('-')))) << id.toStdString();
        seen.insert(id);
    }
    // A repeated id would be kept once in the set and leave fewer than 200.
    EXPECT_EQ(seen.size(), 200u);
}

TEST_F(StatisticsHelpersTest, TheChannelsTimestampIsTheClocksMilliseconds)
{
    EXPECT_EQ(channelsTimestamp(), QStringLiteral("1741320000123"));
    // 1741320000123 plus 877 is 1741320001000, so the time is read anew at each call and is given
    // in milliseconds, not rounded to seconds.
    clock->advance(877);
    EXPECT_EQ(channelsTimestamp(), QStringLiteral("1741320001000"));
}

TEST_F(StatisticsHelpersTest, TheKuaishouTokenComesFromTheCookieOrIsMadeFresh)
{
    // The token ends at the first character that does not belong to it, so "abc-DEF" gives "abc",
    // and when the key occurs twice the first value wins.
    const std::pair<const char*, const char*> found[] = {
        {"userId=1; kuaishou.web.cp.api_ph=ab12cd; other=x", "ab12cd"},
        {"kuaishou.web.cp.api_ph=first; kuaishou.web.cp.api_ph=second", "first"},
        // Only lower-case letters and digits belong to the token.
        {"kuaishou.web.cp.api_ph=abc-DEF", "abc"},
    };
    for (const auto& [cookie, token] : found)
        EXPECT_EQ(extractKuaishouApiPh(QString::fromLatin1(cookie)), QString::fromLatin1(token)) << cookie;
    // No token is found in an empty cookie, without the key, with an empty value, or with
    // underscores in place of the dots. Then 32 lower-case hex digits are made up, and a second
    // call with the same cookie gives others, so a caller needing one token throughout must keep
    // it.
    for (const char* cookie : {"", "userId=1", "kuaishou.web.cp.api_ph=", "kuaishou_web_cp_api_ph=abc"}) {
        const QString first = extractKuaishouApiPh(QString::fromLatin1(cookie));
        EXPECT_EQ(first.size(), 32) << cookie;
        EXPECT_TRUE(isLowerHex(first)) << cookie;
        EXPECT_NE(first, extractKuaishouApiPh(QString::fromLatin1(cookie))) << cookie;
    }
}

// The second call with the same text is answered from memory: one request is recorded for two
// equal results.
TEST_F(StatisticsHelpersTest, ASignatureIsAskedOnceForTheDigestOfItsText)
{
    server.replyJson("POST", "/Sign/GetSign", Json{{"signature", "sig-1"}});
    const QString text = QStringLiteral(R"({"kuaishou.web.cp.api_ph":"abc"})");
    EXPECT_EQ(runTask(requestKuaishouSignature(text)), QStringLiteral("sig-1"));
    EXPECT_EQ(runTask(requestKuaishouSignature(text)), QStringLiteral("sig-1"));
    const auto asked = server.requestsTo("/Sign/GetSign");
    ASSERT_EQ(asked.size(), 1u);
    // The service is sent the MD5 of the UTF-8 text in hex, in the field named cookie, and not the
    // text itself.
    const std::string digest =
        QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Md5).toHex().toStdString();
    // The body is compared as raw text, so key order and the absence of spaces are fixed too.
    EXPECT_EQ(asked[0].body, R"({"url":"","cookie":")" + digest + R"(","signType":"browser","signCommand":"kuaishou"})");
    EXPECT_EQ(asked[0].header("Content-Type"), "application/json");
    EXPECT_TRUE(logLines().contains(QStringLiteral(R"(快手签名请求结果: {"signature":"sig-1"})")))
        << logLines().join('\n').toStdString();

    // Another text is asked for anew.
    server.replyJson("POST", "/Sign/GetSign", Json{{"signature", "sig-2"}});
    EXPECT_EQ(runTask(requestKuaishouSignature(QStringLiteral("{}"))), QStringLiteral("sig-2"));
    EXPECT_EQ(server.requestCount("/Sign/GetSign"), 2u);
}

// An empty signature is given to the caller but not stored, so the same text is asked for again
// and gets the later answer; that makes two requests.
TEST_F(StatisticsHelpersTest, AnEmptySignatureIsNotRemembered)
{
    server.replyJson("POST", "/Sign/GetSign", Json{{"signature", ""}});
    const QString text = QStringLiteral("{\"a\":1}");
    EXPECT_EQ(runTask(requestKuaishouSignature(text)), QString());
    server.replyJson("POST", "/Sign/GetSign", Json{{"signature", "late"}});
    EXPECT_EQ(runTask(requestKuaishouSignature(text)), QStringLiteral("late"));
    EXPECT_EQ(server.requestCount("/Sign/GetSign"), 2u);
}

TEST_F(StatisticsHelpersTest, AFailingServiceGivesTheEmptySignatureAndSaysWhy)
{
    struct Case {
        const char* label;
        std::function<void()> arrange;
    };
    // The three ways to fail are an address that refuses the connection, no service set at all,
    // and a 503 reply whose body is not JSON. None of them throws to the caller.
    const Case cases[] = {
        {"down", [] { SigningService::set(test::refusedBaseUrl()); }},
        {"not set", [] { SigningService::reset(); }},
        {"no JSON", [this] { server.reply("POST", "/Sign/GetSign", Reply::text("busy", 503)); }},
    };
    for (const Case& c : cases) {
        // Points the service back at the loopback server before each case, since the earlier cases
        // leave it refused or unset and the last one needs it reachable.
        SigningService::set(server.baseUrl());
        c.arrange();
        // Cleared so that the one line counted below belongs to this case. The text is the same in
        // all three cases, so a remembered failure would show as a missing line.
        log.clear();
        EXPECT_EQ(runTask(requestKuaishouSignature(QStringLiteral("{\"n\":1}"))), QString()) << c.label;
        EXPECT_EQ(logLines().filter(QStringLiteral("快手签名异常: ")).size(), 1) << c.label;
    }
}

// With two ports the requests take turns: "a" goes to the first, "b" to the second, and "c" wraps
// round to the first.
TEST_F(StatisticsHelpersTest, EachSignatureGoesToTheNextPortAndAChangedServiceSignsAfresh)
{
    test::TestServer second;
    server.replyJson("POST", "/Sign/GetSign", Json{{"signature", "first"}});
    second.replyJson("POST", "/Sign/GetSign", Json{{"signature", "second"}});
    SigningService::set(QStringLiteral("http://127.0.0.1"), {quint16(server.port()), quint16(second.port())});
    EXPECT_EQ(runTask(requestKuaishouSignature(QStringLiteral("a"))), QStringLiteral("first"));
    EXPECT_EQ(runTask(requestKuaishouSignature(QStringLiteral("b"))), QStringLiteral("second"));
    EXPECT_EQ(runTask(requestKuaishouSignature(QStringLiteral("c"))), QStringLiteral("first"));
    // The next turn would be the second port's, so "first" shows that this signature came from
    // memory and used no turn.
    EXPECT_EQ(runTask(requestKuaishouSignature(QStringLiteral("a"))), QStringLiteral("first"));

    // Setting another service makes the remembered signatures void: the same text "a" is now
    // signed by the second server.
    SigningService::set(second.baseUrl());
    EXPECT_EQ(runTask(requestKuaishouSignature(QStringLiteral("a"))), QStringLiteral("second"));
}

TEST_F(StatisticsHelpersTest, TheDouyinMediaUserIsReadFromA200Answer)
{
    server.replyJson("GET", "/web/api/media/user/info",
                     Json{{"is_commerce_user", false}, {"roles", Json::array()}, {"status_code", 0},
                          {"status_msg", "ok"}, {"user", helpersDouyinUser()}});
    const DouyinMediaUserInfo info = runTask(fetchDouyinMediaUser(QStringLiteral("sessionid=abc")));
    EXPECT_EQ(info.statusCode, 0);
    EXPECT_EQ(info.statusMsg.valueOr(QString()), QStringLiteral("ok"));
    EXPECT_EQ(info.user.followerCount, 10);
    EXPECT_EQ(info.user.totalFavorited, QStringLiteral("1.2万"));
    // Written back with the platform's keys; a favoriting count it left out is 0.
    EXPECT_EQ(info.user.toJson().dump(),
              R"({"avatar_thumb":{"url_list":["https://p/1.jpg"]},"aweme_count":3,"favoriting_count":0,)"
              R"("follower_count":10,"following_count":2,"nickname":"抖音号","region":"CN","sec_uid":"sec",)"
              R"("short_id":"s1","total_favorited":"1.2万","uid":"u1","unique_id":"uq"})");
    const auto request = server.lastRequest();
    // The cookie goes out just as it was passed in, together with the app's own browser user
    // agent.
    EXPECT_EQ(request.header("cookie"), "sessionid=abc");
    EXPECT_EQ(request.header("user-agent"), BrowserIdentity::userAgent().toStdString());
}

// A missing user, roles given as a text, a commerce flag given as the number 1 and a missing
// status_code each make the whole answer unusable, even with status 200; no partly filled user is
// given back.
TEST_F(StatisticsHelpersTest, ADouyinMediaUserAnswerThatIsNotUsableRaises)
{
    Json withoutUser{{"status_code", 0}};
    Json wrongRoles{{"status_code", 0}, {"user", helpersDouyinUser()}, {"roles", "admin"}};
    Json wrongCommerce{{"status_code", 0}, {"user", helpersDouyinUser()}, {"is_commerce_user", 1}};
    Json noCode{{"user", helpersDouyinUser()}};
    for (const Json& answer : {withoutUser, wrongRoles, wrongCommerce, noCode}) {
        server.replyJson("GET", "/web/api/media/user/info", answer);
        EXPECT_THROW(runTask(fetchDouyinMediaUser(QString())), std::runtime_error) << answer.dump();
    }
    // The body alone would have the user and the code, but the status is 500, and that is reported
    // with a fixed message.
    server.replyJson("GET", "/web/api/media/user/info", Json{{"status_code", 0}, {"user", helpersDouyinUser()}}, 500);
    // Caught by hand because the message is checked as well as the type. The failure after the
    // call is reached only when nothing was thrown.
    try {
        runTask(fetchDouyinMediaUser(QString()));
        ADD_FAILURE() << "no error";
    } catch (const std::runtime_error& error) {
        EXPECT_STREQ(error.what(), "Failed to load media user info");
    }
}

} // namespace
} // namespace mofan
