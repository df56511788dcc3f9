// Authorising a platform login: the connector of the key, the login cookie,
// the user lookup against the loopback server, and what is logged.
#include "accounts/connectors/connector_authorize.h"

#include "accounts/services/cookie_store.h"
#include "core/logging/log.h"
#include "core/storage/key_value_store.h"
#include "support/api_env.h"
#include "support/async.h"
#include "support/platform_sites_on_loopback.h"
#include "support/strip_ansi.h"
#include "support/udp_log_listener.h"

#include <gtest/gtest.h>

namespace mofan {
namespace {

using test::Reply;
using test::runTask;

// The fixed expiry comes back as expire_at in the sync request that the table test checks.
BrowserCookie authorizeTestCookie(const char* name, const char* value)
{
    BrowserCookie cookie;
    cookie.name = QString::fromUtf8(name);
    cookie.value = value;
    cookie.expiresDate = 1800000000;
    return cookie;
}

// The loopback server is the API and every platform site.
class ConnectorAuthorizeTest : public ::testing::Test, protected test::ApiEnv {
protected:
    ConnectorAuthorizeTest()
    {
        signIn(Json{{"uuid", "1888081167047983104"}, {"token", "tok-1"}});
        // The sync endpoint is answered for every test; the user lookup gets its reply from the
        // test that needs it.
        server_.replyJson("POST", "/api/v1/update-or-save-cookie", ok(nullptr));
    }

    // The result ("true", "false" or the error's text) and the lines logged.
    std::pair<std::string, QStringList> authorize(const QString& key, const QList<BrowserCookie>& cookies)
    {
        // Drops the lines of earlier runs, so that each result holds only its own.
        logs_.clear();
        std::string result;
        try {
            result = runTask(connectorAuthorize(key, cookies, store_)) ? "true" : "false";
        } catch (const std::exception& e) {
            result = std::string("error: ") + e.what();
        }
        // Log lines arrive over UDP, possibly after the call has returned. This marker is logged
        // last, so its arrival ends the wait; without it an empty list could mean that nothing was
        // logged or that nothing had arrived yet.
        logDebug(QStringLiteral("authorize done"));
        QStringList lines;
        EXPECT_TRUE(test::pumpUntil([&] {
            lines = test::stripAnsi(logs_.lines());
            return lines.contains(QStringLiteral("authorize done"));
        }));
        lines.removeAll(QStringLiteral("authorize done"));
        // Checked on every run, whatever its outcome: the value of the login cookie must not show
        // up in the log.
        for (const QString& line : lines)
            EXPECT_FALSE(line.contains(QLatin1String("login-secret"))) << line.toStdString();
        return {result, lines};
    }

    std::shared_ptr<CookieStore> store_ =
        std::make_shared<CookieStore>(registry_->get<KeyValueStore>(), QByteArray("0123456789abc"));
    test::PlatformSitesOnLoopback sites_{server_};
    test::UdpLogListener logs_;
};

TEST_F(ConnectorAuthorizeTest, EachOutcomeGivesItsResultAndLogLines)
{
    // The login cookie stands second, so the code has to find it by name and not by position.
    const QList<BrowserCookie> loggedIn{authorizeTestCookie("a", "1"), authorizeTestCookie("sessionid_ss", "login-secret")};
    // The reply body is {"status_code":8}; the second closing brace is part of the expected log
    // text.
    const QString fetchFailure = QStringLiteral(R"(【Connector 拉取用户信息失败: {"status_code":8}}】)");
    struct Case {
        const char* what;
        const char* key;
        QList<BrowserCookie> cookies;
        const char* reply; // the user-info reply; null when no request is expected
        std::string result;
        QStringList logs;
    };
    // Unknown keys, including one that differs only in case, raise an error before anything is
    // logged or requested. An empty login cookie decides the outcome even when a filled one
    // follows. A user without uid still gives "true": only the sync is given up, with a log line
    // and no request.
    const Case cases[] = {
        {"unknown key", "x", loggedIn, nullptr, "error: 【Connector 未支持当前平台: x】", {}},
        {"key with a capital", "Douyin", loggedIn, nullptr, "error: 【Connector 未支持当前平台: Douyin】", {}},
        {"no login cookie", "douyin", {authorizeTestCookie("a", "1")}, nullptr, "false",
         {QStringLiteral("【douyin Connector 未检测到可授权的 Cookie】")}},
        {"empty login cookie first", "douyin",
         {authorizeTestCookie("sessionid_ss", ""), authorizeTestCookie("sessionid_ss", "login-secret")}, nullptr, "false",
         {QStringLiteral("【douyin Connector 未检测到可授权的 Cookie】")}},
        {"no user", "douyin", loggedIn, R"({"status_code":8})", "false",
         {fetchFailure, QStringLiteral("【douyin Connector 授权失败】")}},
        {"a user", "douyin", loggedIn,
         R"({"status_code":0,"user":{"nickname":"n","avatar_thumb":{"url_list":["https://a/1.png"]},"uid":"42"}})", "true",
         {QStringLiteral("【douyin Connector 授权通过,ID:42, 用户名称:n】"), QStringLiteral("【开始同步 Cookie】"),
          QStringLiteral("【同步 Cookie 成功】")}},
        {"a user without uid", "douyin", loggedIn,
         R"({"status_code":0,"user":{"nickname":"n","avatar_thumb":{"url_list":["https://a/1.png"]},"uid":""}})", "true",
         {QStringLiteral("【douyin Connector 授权通过,ID:, 用户名称:n】"), QStringLiteral("【同步 Cookie 失败】平台用户为空")}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The request counts below are per case, so those of the case before must go.
        server_.clearRequests();
        if (c.reply)
            server_.reply("GET", "/web/api/media/user/info", Reply::text(c.reply, 200, "application/json"));
        const auto [result, lines] = authorize(QString::fromLatin1(c.key), c.cookies);
        EXPECT_EQ(result, c.result);
        EXPECT_EQ(lines, c.logs);
        EXPECT_EQ(server_.requestCount("/web/api/media/user/info"), c.reply ? 1u : 0u);
        // Whether a sync request is due follows from the expected log lines, so the table needs no
        // field for it. The last case logs a sync failure without the start line and therefore
        // expects 0 requests.
        const bool synced = c.logs.contains(QStringLiteral("【开始同步 Cookie】"));
        // This one must stop the test on failure, because front() below needs a recorded request.
        ASSERT_EQ(server_.requestCount("/api/v1/update-or-save-cookie"), synced ? 1u : 0u);
        if (synced) {
            const Json body = server_.requestsTo("/api/v1/update-or-save-cookie").front().json();
            // The uid and nickname come from the lookup reply, the expiry from the cookies passed
            // in.
            EXPECT_EQ(body["platform_uuid"], "42");
            EXPECT_EQ(body["platform_username"], "n");
            EXPECT_EQ(body["expire_at"], 1800000000);
        }
    }
}

TEST_F(ConnectorAuthorizeTest, AFailingLookupReachesTheCaller)
{
    server_.reply("GET", "/web/api/media/user/info", Reply::text("<html>busy</html>", 502, "text/html"));
    const auto [result, lines] =
        authorize(QStringLiteral("douyin"), {authorizeTestCookie("sessionid_ss", "login-secret")});
    // Searching backwards from position 0 can match only at the start, so 0 means the result
    // begins with "error: ". The rest of the text is left open and is printed on failure.
    EXPECT_EQ(result.rfind("error: ", 0), 0u) << result;
    EXPECT_EQ(lines, QStringList{});

    // The second way to fail: the lookup address refuses the connection, so there is no HTTP reply
    // to judge. The error must still reach the caller and not turn into "false".
    PlatformSites::setAddress(PlatformSite::douyinCreator, test::refusedBaseUrl());
    const auto [refused, refusedLines] =
        authorize(QStringLiteral("douyin"), {authorizeTestCookie("sessionid_ss", "login-secret")});
    EXPECT_EQ(refused.rfind("error: ", 0), 0u) << refused;
}

} // namespace
} // namespace mofan
