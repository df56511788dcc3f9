// The user lookups of the seven platforms the app publishes to, against the
// loopback server standing in for every platform site: the headers each
// platform sees, the request bodies, and what each kind of reply gives.
#include "accounts/connectors/platform_connector.h"

#include "accounts/browser_identity.h"
#include "core/clock/clock.h"
#include "core/clock/fake_clock.h"
#include "core/logging/log.h"
#include "support/async.h"
#include "support/header_order_server.h"
#include "support/platform_sites_on_loopback.h"
#include "support/strip_ansi.h"
#include "support/test_server.h"
#include "support/udp_log_listener.h"

#include <gtest/gtest.h>

#include <zlib.h>

namespace mofan {
namespace {

using test::Reply;
using test::runTask;

constexpr const char* kFetchTestSecret = "secret-login-value";

// Takes the value as plain text, since the lookups here need only filled cookies.
BrowserCookie fetchTestCookie(const char* name, const char* value)
{
    BrowserCookie cookie;
    cookie.name = QString::fromUtf8(name);
    cookie.value = value;
    return cookie;
}

// Packs a text the way a server with Content-Encoding gzip sends it, in one deflate call with no
// loop, which works only because the output buffer is large enough from the start.
std::string gzipForFetchTest(const std::string& plain)
{
    z_stream stream{};
    // Adding 16 to the window bits makes zlib write a gzip header and trailer in place of its own
    // zlib wrapper.
    deflateInit2(&stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, 16 + MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
    // compressBound reckons with the smaller zlib wrapper, so the extra 64 bytes leave room for
    // the gzip one and Z_FINISH can end in a single call.
    std::string out(compressBound(uLong(plain.size())) + 64, '\0');
    // zlib declares its input pointer without const, but deflate only reads from it.
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(plain.data()));
    stream.avail_in = uInt(plain.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = uInt(out.size());
    deflate(&stream, Z_FINISH);
    // Cuts the buffer to the bytes written; the zeros left over would otherwise follow the gzip
    // trailer in the reply.
    out.resize(stream.total_out);
    deflateEnd(&stream);
    return out;
}

// Gives each test its own loopback server, log listener and fixed clock. A test sets replies on
// server_, calls lookUp with a platform key and compares the outcome text and the log lines.
class PublishingFetchTest : public ::testing::Test {
protected:
    // clock_ has an initializer at its declaration, so it is already made when this body runs.
    PublishingFetchTest() { Clock::setInstance(clock_); }
    // The clock instance is global; without this the fake one would stay installed for later tests
    // in the process.
    ~PublishingFetchTest() override { Clock::setInstance(nullptr); }

    // Every login cookie of the seven, the secret one among them.
    QList<BrowserCookie> loggedInCookies() const
    {
        // The order matters: the Cookie header is joined in list order, and the header test spells
        // that text out. The cookie "a" is no platform's login and shows that the whole list is
        // sent.
        return {fetchTestCookie("a", "1"),
                fetchTestCookie("sessionid_ss", kFetchTestSecret),
                fetchTestCookie("toutiao_sso_user", "t"),
                fetchTestCookie("z_c0", "z"),
                fetchTestCookie("sessionid", "s"),
                fetchTestCookie("userId", "k"),
                fetchTestCookie("BDUSS", "b")};
    }

    // The user found ("nothing" or "throws") and the log lines it wrote.
    std::pair<std::string, QStringList> lookUp(const char* key)
    {
        // One test looks up many platforms in turn, so lines of the lookup before must not count
        // for this one.
        logs_.clear();
        std::string outcome;
        try {
            // The connector takes its own login cookie out of the full list; the test never tells
            // it which one to use.
            const auto user = runTask(connectorFor(QString::fromLatin1(key))->fetchUserInfo(loggedInCookies()));
            outcome = user ? user->toString().toStdString() : "nothing";
        } catch (const std::exception&) {
            // Only the fact of an error is kept, not its text, so cases can't tell a parse error
            // from a wrong field type.
            outcome = "throws";
        }
        // Log lines reach the listener over UDP some time after they are written. This marker is
        // written last, so once it has arrived the lines of the lookup are expected to be there as
        // well, even when the lookup wrote none.
        logDebug(QStringLiteral("lookup done"));
        QStringList lines = test::stripAnsi(logs_.lines());
        if (!pumpForMarker(lines))
            ADD_FAILURE() << "the marker line did not arrive";
        // Leaves just the lines of the connector, so that a case without logging can expect an
        // empty list.
        lines.removeAll(QStringLiteral("lookup done"));
        // Runs for each lookup, whatever its outcome, so a new log line that prints the cookies
        // fails every test that triggers it.
        for (const QString& line : lines)
            EXPECT_FALSE(line.contains(QLatin1String(kFetchTestSecret))) << line.toStdString();
        return {outcome, lines};
    }

    // Refills the caller's list on each round, so on success it holds the lines up to and
    // including the marker. Colour codes are stripped first because contains compares whole lines.
    // The result is false when the wait ends without the marker.
    bool pumpForMarker(QStringList& lines)
    {
        return test::pumpUntil([&] {
            lines = test::stripAnsi(logs_.lines());
            return lines.contains(QStringLiteral("lookup done"));
        });
    }

    // sites_ is built from server_, so server_ has to be declared first; members are made in this
    // order and destroyed in reverse.
    test::TestServer server_;
    test::PlatformSitesOnLoopback sites_{server_};
    test::UdpLogListener logs_;
    // The fixed time is what makes the timestamp in the Channels form predictable.
    std::shared_ptr<FakeClock> clock_ = std::make_shared<FakeClock>(1700000000000);
};

TEST_F(PublishingFetchTest, EachPlatformSeesItsHeaderTableThenTheCookieHeader)
{
    test::HeaderOrderServer server;
    // Points the platform sites at this server in place of the fixture's server_, which the test
    // needs because it compares the order and spelling of the headers.
    test::PlatformSitesOnLoopback sites(server.baseUrl());
    const std::string base = server.baseUrl().toStdString();
    struct Case {
        const char* key;
        const char* path;
        const char* method;
        std::vector<std::pair<std::string, std::string>> headers;
    };
    const std::string json = "application/json, text/plain, */*";
    const std::string language = "zh-CN,zh;q=0.9";
    const std::string ua = BrowserIdentity::userAgent().toStdString();
    // The tables differ in small ways that the comparison keeps: Douyin and Toutiao send Referer
    // without a closing slash, the other four with one; Zhihu names no encoding; Baijiahao has no
    // Origin and writes referer and host in lower case, the host without its port. Xiaohongshu is
    // absent because its request needs a signature first.
    const Case cases[] = {
        {"douyin", "/web/api/media/user/info", "GET",
         {{"Accept", json}, {"Accept-Encoding", "gzip"}, {"Accept-Language", language}, {"Referer", base},
          {"Origin", base}, {"User-Agent", ua}}},
        {"toutiao", "/mp/agw/media/get_media_info", "GET",
         {{"Accept", json}, {"Accept-Encoding", "gzip"}, {"Accept-Language", language}, {"Referer", base},
          {"Origin", base}, {"User-Agent", ua}}},
        {"zhihu", "/api/v4/me", "GET",
         {{"Accept", json}, {"Accept-Language", language}, {"Referer", base + "/"}, {"Origin", base},
          {"User-Agent", ua}}},
        {"shipinhao", "/cgi-bin/mmfinderassistant-bin/auth/auth_data", "POST",
         {{"Accept", json}, {"Accept-Encoding", "gzip"}, {"Accept-Language", language}, {"Referer", base + "/"},
          {"Origin", base}, {"User-Agent", ua}}},
        {"kuaishou", "/rest/v2/creator/pc/authority/account/current", "POST",
         {{"Accept", json}, {"Accept-Encoding", "gzip"}, {"Accept-Language", language}, {"Referer", base + "/"},
          {"Origin", base}, {"User-Agent", ua}}},
        {"baijiahao", "/builder/app/appinfo", "GET",
         {{"Accept", json}, {"Accept-Encoding", "gzip"}, {"Accept-Language", language}, {"referer", base + "/"},
          {"host", "127.0.0.1"}, {"User-Agent", ua}}},
    };
    const std::string cookieHeader = "a=1; sessionid_ss=" + std::string(kFetchTestSecret)
        + "; toutiao_sso_user=t; z_c0=z; sessionid=s; userId=k; BDUSS=b";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        // Requests pile up over the loop, so the count before the lookup shows that it sent
        // exactly one more.
        const std::size_t before = server.requests().size();
        // The outcome is ignored; this test looks only at the request.
        lookUp(c.key);
        ASSERT_EQ(server.requests().size(), before + 1);
        const auto seen = server.requests().back();
        EXPECT_EQ(seen.path, c.path);
        EXPECT_EQ(seen.method, c.method);
        // What the request layer sent, up to the Cookie header; the network
        // layer adds its own connection headers, and for Zhihu, which names
        // no encoding, its own Accept-Encoding after ours.
        std::vector<std::pair<std::string, std::string>> sent;
        for (const auto& header : seen.headers) {
            // A Host header from the network layer is skipped except for Baijiahao. Its table sets
            // host itself, so a second, capitalised Host ahead of the cookie would fail the
            // comparison there.
            if (header.first == "Connection" || header.first == "Content-Length"
                || (header.first == "Host" && std::string(c.key) != "baijiahao"))
                continue;
            if (header.first == "Cookie") {
                EXPECT_EQ(header.second, cookieHeader);
                // Headers after Cookie are not compared.
                break;
            }
            sent.push_back(header);
        }
        // Compares names, values and order together, and names count with their case.
        EXPECT_EQ(sent, c.headers);
    }
}

TEST_F(PublishingFetchTest, ChannelsPostsItsFormAndKuaishouAnEmptyOne)
{
    // An empty object is enough as reply, since only the request bodies are compared below.
    server_.reply("POST", "/cgi-bin/mmfinderassistant-bin/auth/auth_data", Reply::text("{}", 200, "application/json"));
    server_.reply("POST", "/rest/v2/creator/pc/authority/account/current", Reply::text("{}", 200, "application/json"));
    lookUp("shipinhao");
    lookUp("kuaishou");
    const auto channels = server_.requestsTo("/cgi-bin/mmfinderassistant-bin/auth/auth_data").at(0);
    // The timestamp comes from the fake clock and the fields without a value are still sent, each
    // with its "=".
    EXPECT_EQ(channels.body,
              "timestamp=1700000000000&_log_finder_uin=&_log_finder_id=&rawKeyBuff=&pluginSessionId=&scene=7&reqScene=7");
    EXPECT_EQ(channels.header("Content-Type"), "application/x-www-form-urlencoded; charset=utf-8");
    const auto kuaishou = server_.requestsTo("/rest/v2/creator/pc/authority/account/current").at(0);
    // The body is empty, yet the form content type is still set.
    EXPECT_EQ(kuaishou.body, "");
    EXPECT_EQ(kuaishou.header("Content-Type"), "application/x-www-form-urlencoded; charset=utf-8");
}

TEST_F(PublishingFetchTest, EachReplyGivesAUserNothingOrAnError)
{
    struct Case {
        const char* key;
        const char* method;
        const char* path;
        std::string reply;
        std::string outcome;
        // The complete list of expected lines in order, so an unexpected extra line fails the case
        // too.
        QStringList logs;
    };
    // The reply follows this text unchanged and is closed by "}】", so {"status_code":8} ends in
    // "}}】" in the expected line.
    const QString failure = QStringLiteral("【Connector 拉取用户信息失败: ");
    // Three outcomes recur. A reply that reports failure gives nothing and a log line; a good
    // status without a user gives nothing silently; a user with a missing or wrongly typed field
    // throws, as does a body that is no JSON, except that Zhihu takes an empty body as nothing.
    // Kuaishou also logs each reply before judging it. Numbers are accepted as ids by Kuaishou and
    // Baijiahao, 123 becoming "123", but Douyin throws on 42. Toutiao needs the media id for
    // extra, and Baijiahao's "//b/a.png" gains "https:".
    const Case cases[] = {
        // Douyin
        {"douyin", "GET", "/web/api/media/user/info", R"({"status_code":0,"user":{}})", "nothing", {}},
        {"douyin", "GET", "/web/api/media/user/info", R"({"status_code":0})", "nothing", {}},
        {"douyin", "GET", "/web/api/media/user/info", R"({"status_code":8})", "nothing",
         {failure + QStringLiteral(R"({"status_code":8}}】)")}},
        {"douyin", "GET", "/web/api/media/user/info",
         R"({"status_code":0,"user":{"nickname":"n","avatar_thumb":{"url_list":["https://a/1.png","https://a/2.png"]},"uid":"42"}})",
         R"({"name": "n", "avatar": "https://a/1.png", "uid": "42", "extra": "null"})", {}},
        {"douyin", "GET", "/web/api/media/user/info",
         R"({"status_code":0,"user":{"nickname":"n","avatar_thumb":{"url_list":[]},"uid":"42"}})", "throws", {}},
        {"douyin", "GET", "/web/api/media/user/info",
         R"({"status_code":0,"user":{"nickname":"n","avatar_thumb":{"url_list":["x"]},"uid":42}})", "throws", {}},
        {"douyin", "GET", "/web/api/media/user/info", "\xff\xfe{\"status_code\":0}", "throws", {}},
        {"douyin", "GET", "/web/api/media/user/info", "<html></html>", "throws", {}},
        // Toutiao
        {"toutiao", "GET", "/mp/agw/media/get_media_info",
         R"({"code":0,"data":{"user":{"screen_name":"t","https_avatar_url":"https://t/a","id_str":"9"},"media":{"id_str":"m9"}}})",
         R"({"name": "t", "avatar": "https://t/a", "uid": "9", "extra": "{id_str: m9}"})", {}},
        {"toutiao", "GET", "/mp/agw/media/get_media_info",
         R"({"code":0,"data":{"user":{"screen_name":"t","https_avatar_url":"https://t/a","id_str":"9"}}})", "throws", {}},
        {"toutiao", "GET", "/mp/agw/media/get_media_info", R"({"code":0,"data":{}})", "nothing", {}},
        {"toutiao", "GET", "/mp/agw/media/get_media_info", R"({"code":-1})", "nothing",
         {failure + QStringLiteral(R"({"code":-1}}】)")}},
        // Zhihu
        {"zhihu", "GET", "/api/v4/me", R"({"error":{"code":100,"message":"请登录"}})", "nothing",
         {failure + QStringLiteral(R"({"error":{"code":100,"message":"请登录"}}】)")}},
        {"zhihu", "GET", "/api/v4/me", "", "nothing", {}},
        {"zhihu", "GET", "/api/v4/me", "{}", "nothing", {}},
        {"zhihu", "GET", "/api/v4/me", R"({"name":"z","avatar_url":"https://z/a","uid":"u1"})",
         R"({"name": "z", "avatar": "https://z/a", "uid": "u1", "extra": "null"})", {}},
        // WeChat Channels
        {"shipinhao", "POST", "/cgi-bin/mmfinderassistant-bin/auth/auth_data",
         R"({"errCode":0,"data":{"finderUser":{"nickname":"s","headImgUrl":"https://s/a","uniqId":"v2"}}})",
         R"({"name": "s", "avatar": "https://s/a", "uid": "v2", "extra": "null"})", {}},
        {"shipinhao", "POST", "/cgi-bin/mmfinderassistant-bin/auth/auth_data", R"({"errCode":300333})", "nothing",
         {failure + QStringLiteral(R"({"errCode":300333}}】)")}},
        {"shipinhao", "POST", "/cgi-bin/mmfinderassistant-bin/auth/auth_data", R"({"errCode":0,"data":{}})", "nothing", {}},
        // Kuaishou
        {"kuaishou", "POST", "/rest/v2/creator/pc/authority/account/current",
         R"({"data":{"userName":"k","userAvatar":"https://k/a","userId":123}})",
         R"({"name": "k", "avatar": "https://k/a", "uid": "123", "extra": "null"})",
         {QStringLiteral(R"(【Kuaishou 拉取用户信息: {"data":{"userName":"k","userAvatar":"https://k/a","userId":123}}】)")}},
        {"kuaishou", "POST", "/rest/v2/creator/pc/authority/account/current", R"({"result":109,"data":{}})", "nothing",
         {QStringLiteral(R"(【Kuaishou 拉取用户信息: {"result":109,"data":{}}】)"),
          failure + QStringLiteral(R"({"result":109,"data":{}}}】)")}},
        // Baijiahao
        {"baijiahao", "GET", "/builder/app/appinfo",
         R"({"errno":0,"data":{"user":{"username":"b","avatar":"//b/a.png","userid":77}}})",
         R"({"name": "b", "avatar": "https://b/a.png", "uid": "77", "extra": "null"})", {}},
        {"baijiahao", "GET", "/builder/app/appinfo", R"({"errno":20040001})", "nothing",
         {failure + QStringLiteral(R"({"errno":20040001}}】)")}},
        {"baijiahao", "GET", "/builder/app/appinfo", R"({"errno":0,"data":{"user":"x"}})", "throws", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " " + c.reply);
        // The status is 200 for failures too, so the outcome rests on the body alone.
        server_.reply(c.method, c.path, Reply::text(c.reply, 200, "application/json"));
        const auto [outcome, lines] = lookUp(c.key);
        EXPECT_EQ(outcome, c.outcome);
        EXPECT_EQ(lines, c.logs);
    }
}

TEST_F(PublishingFetchTest, AGzippedReplyIsReadAndANetworkErrorReachesTheCaller)
{
    const std::string reply =
        R"({"status_code":0,"user":{"nickname":"墨","avatar_thumb":{"url_list":["https://a/1.png"]},"uid":"42"}})";
    // The same kind of reply as Douyin's good case, but packed; the name read back below shows
    // that it was unpacked before parsing and that its UTF-8 text survived.
    server_.reply("GET", "/web/api/media/user/info",
                  Reply::text(gzipForFetchTest(reply), 200, "application/json").withHeader("Content-Encoding", "gzip"));
    const auto user = runTask(connectorFor(QStringLiteral("douyin"))->fetchUserInfo(loggedInCookies()));
    ASSERT_TRUE(user);
    EXPECT_EQ(user->name, "墨");
    // Compares the stored cookie itself, because the printed form of a user leaves it out.
    EXPECT_EQ(user->coreCookie.value, Json(kFetchTestSecret)) << "the login cookie goes with the user";

    // Moves only Douyin's address to one that refuses connections. The error has to come out of
    // the task: turning it into an empty result would look the same as not being logged in.
    PlatformSites::setAddress(PlatformSite::douyinCreator, test::refusedBaseUrl());
    EXPECT_ANY_THROW(runTask(connectorFor(QStringLiteral("douyin"))->fetchUserInfo(loggedInCookies())));
}

} // namespace
} // namespace mofan
