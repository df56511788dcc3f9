// Saving an authorised login: the request's keys in order, the cookie list
// sealed under the signed-in user's key, and what is logged for each outcome.
#include "accounts/services/cookie_sync.h"

#include "accounts/services/cookie_store.h"
#include "core/logging/log.h"
#include "core/storage/key_value_store.h"
#include "records/json_parse.h"
#include "core/feedback/toast_presenter.h"
#include "support/api_env.h"
#include "support/recording_toast_presenter.h"
#include "support/async.h"
#include "support/strip_ansi.h"
#include "support/udp_log_listener.h"

#include <gtest/gtest.h>

namespace mofan {
namespace {

using test::runTask;

constexpr const char* kCookieSyncPath = "/api/v1/update-or-save-cookie";

// A test sets the server's reply, runs one sync through syncAndLog() and then compares the
// recorded request and the log lines. The store works on the registry's key-value store, where the
// signed-in user is found, so sealing and the test's own decryption use the same key.
class CookieSyncTest : public ::testing::Test, protected test::ApiEnv {
protected:
    CookieSyncTest()
    {
        signIn(Json{{"uuid", "1888081167047983104"}, {"token", "tok-1"}, {"username", "u"}});
        store_ = std::make_shared<CookieStore>(registry_->get<KeyValueStore>(), QByteArray("0123456789abc"));
    }

    // The second cookie has no domain and no expiry, so comparing the opened list with these
    // cookies also covers fields that were never set. The first one's value is the text that the
    // log and the request body are searched for.
    static CookieSyncRecord record()
    {
        BrowserCookie login;
        login.domain = QStringLiteral(".douyin.com");
        login.name = QStringLiteral("sessionid_ss");
        login.value = "login-secret";
        login.expiresDate = 1800000000;
        BrowserCookie other;
        other.name = QStringLiteral("a");
        other.value = "1";
        CookieSyncRecord r;
        r.platform = QStringLiteral("douyin");
        r.platform_uuid = QStringLiteral("42");
        r.platform_username = QStringLiteral("抖音用户");
        r.platform_avatar = QStringLiteral("https://a/1.png");
        r.user_agent = QStringLiteral("UA/1");
        r.expire_at = 1800000000;
        r.cookies = {login, other};
        r.extra = QStringLiteral("{}");
        return r;
    }

    // The lines logged by one sync, up to a marker.
    QStringList syncAndLog(const CookieSyncRecord& r)
    {
        // Lines of an earlier sync in the same test are dropped, so the result belongs to this one
        // alone.
        logs_.clear();
        runTask(syncCookies(r, store_));
        // The marker is logged once the sync has ended. Waiting for it makes an empty result
        // meaningful: it shows that nothing was logged, not that a line is still on its way.
        logDebug(QStringLiteral("sync done"));
        QStringList lines;
        EXPECT_TRUE(test::pumpUntil([&] {
            lines = test::stripAnsi(logs_.lines());
            return lines.contains(QStringLiteral("sync done"));
        }));
        lines.removeAll(QStringLiteral("sync done"));
        // Done here so that every outcome is checked for the cookie's value, including failures,
        // where a message might quote the request.
        for (const QString& line : lines)
            EXPECT_FALSE(line.contains(QLatin1String("login-secret"))) << line.toStdString();
        return lines;
    }

    std::shared_ptr<CookieStore> store_;
    test::UdpLogListener logs_;
};

TEST_F(CookieSyncTest, ASuccessSendsTheKeysInOrderWithTheSealedCookieListAndLogsIt)
{
    server_.replyJson("POST", kCookieSyncPath, ok(nullptr));
    const CookieSyncRecord r = record();
    EXPECT_EQ(syncAndLog(r), QStringList{QStringLiteral("【同步 Cookie 成功】")});

    ASSERT_EQ(server_.requestCount(kCookieSyncPath), 1u);
    const test::RecordedRequest request = server_.requestsTo(kCookieSyncPath).front();
    EXPECT_EQ(request.header("Authorization"), "tok-1");
    // The expected keys are not in alphabetical order, so this comparison needs a Json type that
    // keeps the keys as they stood in the body.
    const Json body = request.json();
    std::vector<std::string> keys;
    for (const auto& [key, value] : body.items())
        keys.push_back(key);
    EXPECT_EQ(keys, (std::vector<std::string>{"expire_at", "platform_uuid", "platform", "platform_username",
                                              "platform_avatar", "cookie", "user_agent", "is_invalid", "extra"}));
    EXPECT_EQ(body["expire_at"], 1800000000);
    EXPECT_EQ(body["platform_uuid"], "42");
    EXPECT_EQ(body["platform"], "douyin");
    EXPECT_EQ(body["platform_username"], "抖音用户");
    EXPECT_EQ(body["platform_avatar"], "https://a/1.png");
    EXPECT_EQ(body["user_agent"], "UA/1");
    EXPECT_EQ(body["is_invalid"], false);
    EXPECT_EQ(body["extra"], "{}");
    EXPECT_EQ(request.body.find("login-secret"), std::string::npos) << "the cookies travel sealed";

    // A fresh IV makes the sealed text different at each run, so it cannot be compared directly.
    // It is opened with the same store, parsed and compared as cookies.
    const Result<QString> opened = runTask(store_->decryptCookies(QString::fromStdString(body["cookie"].get<std::string>())));
    ASSERT_TRUE(opened.isRight());
    EXPECT_EQ(browserCookiesFromJson(parseJsonText(opened.value().toUtf8())), r.cookies);
}

TEST_F(CookieSyncTest, ARefusalIsNotLoggedAndATransportErrorIsLoggedAndNotPassedOn)
{
    server_.replyJson("POST", kCookieSyncPath, refused("no"));
    // The server did get the request, as the count below shows; a refusal just leaves no line,
    // neither of success nor of failure.
    EXPECT_EQ(syncAndLog(record()), QStringList{});
    EXPECT_EQ(server_.requestCount(kCookieSyncPath), 1u);

    // From here on connections are refused, so the next sync fails in transport and not by a
    // reply. The call inside syncAndLog() would throw if the error were passed on; all that
    // remains of it is one log line.
    settings_->setBaseUrl(test::refusedBaseUrl());
    const QStringList lines = syncAndLog(record());
    ASSERT_EQ(lines.size(), 1) << lines.join(u'\n').toStdString();
    EXPECT_TRUE(lines.front().startsWith(QStringLiteral("【同步 Cookie 失败】"))) << lines.front().toStdString();
}

TEST_F(CookieSyncTest, CookiesThatCannotBeSealedSendNothingAndTellTheUser)
{
    // The presenter in the registry is replaced by one that records, which lets the test read the
    // message shown to the user.
    auto toasts = std::make_shared<test::RecordingToastPresenter>();
    registry_->registerSingleton<ToastPresenter>(toasts);
    // A success is ready although no request is expected. If one were sent, the sync would go
    // through and the expected exception would be missing.
    server_.replyJson("POST", kCookieSyncPath, ok(nullptr));
    // A user id and setting that make a key of 29 bytes; then nobody signed in.
    const std::function<void()> ways[] = {
        [this] { store_ = std::make_shared<CookieStore>(registry_->get<KeyValueStore>(), QByteArray("0123456789")); },
        [this] { signIn(Json{{"token", "tok-1"}}); },
    };
    for (const auto& way : ways) {
        toasts->errors.clear();
        way();
        // Unlike a transport error, a failure to seal leaves syncCookies as an exception, after
        // one message to the user.
        EXPECT_THROW(runTask(syncCookies(record(), store_)), std::runtime_error);
        EXPECT_EQ(toasts->errors, QStringList{QString::fromUtf8(kCookieSealFailedMessage)});
    }
    EXPECT_EQ(server_.requestCount(kCookieSyncPath), 0u);
}

} // namespace
} // namespace mofan
