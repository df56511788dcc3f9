// The login dialog on the real web engine: the platform's pages and its user
// lookup on one loopback server, the API on another. A login cookie set on a
// redirect is recognised and saved once per pass; a re-login presets the
// stored cookies; closing makes one more pass before the store is cleared.
#include "accounts/views/platform_login_browser.h"

#include "accounts/browser_identity.h"
#include "accounts/services/cookie_store.h"
#include "accounts/views/platform_login_dialog.h"
#include "core/logging/log.h"
#include "core/logging/log_text.h"
#include "core/logging/uncaught_error_hook.h"
#include "core/storage/key_value_store.h"
#include "kit/dialogs/show_modal_dialog.h"
#include "records/json_parse.h"
#include "support/api_env.h"
#include "support/async.h"
#include "support/kit_test_util.h"
#include "support/platform_sites_on_loopback.h"
#include "support/strip_ansi.h"
#include "support/udp_log_listener.h"

#include "kit/menu/tooltip_icon_button.h"

#include <QPointer>

#include <algorithm>

#include <gtest/gtest.h>

namespace mofan {
namespace {

using test::Reply;
using test::runTask;

// Opens the login dialog on a real web engine against loopback servers and checks what its passes
// over the cookies send, log and report. SetUp prepares the user lookup and the sync answer; a
// test then sets the login page's reply, calls open(), and countPasses() before settledLines()
// where it needs the passes to have ended. The callback's values, the uncaught errors and weak
// references to the views collect in the fixture, and the checks compare them with the log and the
// recorded requests. TearDown waits for all views to go before the next test begins.
constexpr int kLoginEngineLimitMs = 60000;
constexpr const char* kLoginSyncPath = "/api/v1/update-or-save-cookie";
constexpr const char* kLoginZhihuPage = "/creator/manage/creation/article";
constexpr const char* kLoginZhihuHome = "/creator/home-after";
constexpr const char* kLoginZhihuMe = "/api/v4/me";

Reply loginHtml(const std::string& body = "<html><body>zhihu</body></html>")
{
    return Reply::text(body, 200, "text/html; charset=utf-8");
}

// Members are destroyed in reverse order, so the host window goes before the cookie store, the log
// listener and the servers that its dialogs use.
class PlatformLoginBrowserTest : public ::testing::Test, protected test::ApiEnv {
protected:
    void SetUp() override
    {
        // A trial view is made and disposed of first. An exception skips the test, so a build
        // without a usable engine does not report failures.
        try {
            auto probe = defaultWebViewFactory()();
            runTask(disposeWebViewController(probe));
        } catch (const std::exception& e) {
            GTEST_SKIP() << "no web engine in this build: " << e.what();
        }
        signIn(Json{{"uuid", "1888081167047983104"}, {"token", "tok-1"}});
        server_.replyJson("POST", kLoginSyncPath, ok(nullptr));
        // Zhihu knows the sessions whose z_c0 starts with "ok".
        pages_.handle("GET", kLoginZhihuMe, [](const test::RecordedRequest& request) {
            // The cookie is looked for as a piece of the header, so both "ok-1" and "ok-stored"
            // count as logged in. Any other request gets the error object and no user.
            if (request.header("Cookie").find("z_c0=ok") != std::string::npos)
                return Reply::json(Json{{"name", "知乎用户"}, {"avatar_url", "https://z/a"}, {"uid", "zu1"}});
            return Reply::json(Json{{"error", Json{{"code", 100}, {"message", "请登录"}}}});
        });
        pages_.reply("GET", kLoginZhihuHome, loginHtml());
        // Errors that nobody caught are kept as text, so a test can demand that there are none or
        // wait for one. The handler captures the fixture and must not outlive it.
        setUncaughtErrorHandler([this](std::exception_ptr error, const QString&) {
            uncaught_.append(describeException(error));
            return true;
        });
        host_.resize(1600, 900);
        test::showActive(&host_);
    }

    void TearDown() override
    {
        // Tests may end with a dialog open, also after a failed assertion, so whatever is left is
        // closed here.
        for (QWidget* dialog : host_.findChildren<QWidget*>(QStringLiteral("platformLoginDialog")))
            closeModalDialog(dialog);
        // Every pass holds its view: once no view is left, the closing passes
        // have ended too, before the next test and its own user.
        EXPECT_TRUE(test::pumpUntil([&] { return viewsGone(); }, kLoginEngineLimitMs));
        test::processPendingEvents();
        // The handler is removed last, because passes that run while the dialogs close can still
        // report errors to it.
        setUncaughtErrorHandler(nullptr);
    }

    // The login page answers with a redirect that sets the login cookie.
    void loginPageSetsCookieOnRedirect()
    {
        // The engine stores the cookie from the 302 answer and then follows it to the home page.
        // The value "ok-1" starts with "ok", so the lookup recognises the user.
        pages_.reply("GET", kLoginZhihuPage,
                     Reply::empty(302)
                         .withHeader("Location", kLoginZhihuHome)
                         .withHeader("Set-Cookie", "z_c0=ok-1; Path=/"));
    }

    PlatformLoginPage zhihuPage() const { return *platformLoginPageFor(QStringLiteral("zhihu")); }

    // Opens the dialog with optional preset cookies and returns once its view exists. A failed
    // assertion leaves only this helper, not the calling test.
    void open(std::optional<CookiesByDomain> preload = std::nullopt)
    {
        openPlatformLogin(&host_, zhihuPage(), std::move(preload), [this](bool value) { authorised_.append(value); },
                          PlatformLoginSupport {store_, defaultWebViewFactory()});
        ASSERT_TRUE(test::pumpUntil([&] { return browser() && browser()->webView(); }));
        // The view is remembered for viewsGone(), which tells from it when closing is complete.
        views_.append(browser()->webView());
    }

    // True when no remembered view is alive any more, and also when none was ever opened. A test
    // that keeps a shared pointer to a view would make this wait run out.
    bool viewsGone() const
    {
        return std::all_of(views_.begin(), views_.end(), [](const auto& view) { return view.expired(); });
    }

    // Closes the dialog and waits until its closing pass has ended.
    void closeAndSettle()
    {
        closeModalDialog(browser());
        ASSERT_TRUE(test::pumpUntil([&] { return viewsGone(); }, kLoginEngineLimitMs));
    }

    // Gives null while no dialog is in the tree, which the waits and the checks after closing rely
    // on. With several dialogs it would return the first one found.
    PlatformLoginBrowser* browser() const
    {
        const auto found = host_.findChildren<PlatformLoginBrowser*>();
        return found.isEmpty() ? nullptr : found.front();
    }

    // Waits until the page has loaded and every pass the view's events
    // started has logged how it ended, and at least `atLeast` of them
    // recognised the user. Without the load a machine under load can settle
    // on the address change's pass alone, and the load's pass comes later.
    QStringList settledLines(int atLeast)
    {
        QStringList lines;
        // A pass counts as ended with any of three log lines: no usable cookie, recognised, or
        // failed.
        const auto ended = [](const QString& line) {
            return line.contains(QStringLiteral("Connector 未检测到可授权的 Cookie"))
                || line.contains(QStringLiteral("Connector 授权通过"))
                || line.contains(QStringLiteral("Connector 授权失败"));
        };
        const bool settled = test::pumpUntil(
            [&] {
                lines = test::stripAnsi(logs_.lines());
                const auto recognised = lines.filter(QStringLiteral("Connector 授权通过")).size();
                // This prefix fits the success and the failure line alike, so the wait also
                // settles when the server cannot be reached.
                const auto synced = lines.filter(QStringLiteral("【同步 Cookie")).size();
                // Each recognised pass must have one sync line and one callback value. The ended
                // lines may outnumber the events, because a pass can begin before countPasses()
                // has subscribed. With three counted events at least three ended lines are needed.
                return loaded_ && recognised >= atLeast && synced == recognised
                    && qsizetype(authorised_.size()) == recognised && int(std::count_if(lines.begin(), lines.end(), ended)) >= events_;
            },
            kLoginEngineLimitMs);
        // A wait that runs out is recorded together with the log, events and errors. The lines are
        // returned all the same, so the caller's own checks still run.
        EXPECT_TRUE(settled) << lines.join(u'\n').toStdString() << "\nevents: " << eventNames_.join(u' ').toStdString()
                             << "\nuncaught: " << uncaught_.join(u' ').toStdString()
                             << "\nauthorised: " << authorised_.size();
        return lines;
    }

    // Counts the view's events, each of which starts a pass.
    void countPasses()
    {
        // Must be called after open(), since it subscribes to the view of the open dialog. The
        // counters are not reset, so it suits one dialog per test.
        ASSERT_TRUE(test::pumpUntil([&] { return browser() && browser()->webView(); }, kLoginEngineLimitMs));
        const std::shared_ptr<WebView> view = browser()->webView();
        urlEvents_ = view->listenUrl([this](const QString& url) {
            ++events_;
            eventNames_ << url;
        });
        loadEvents_ = view->listenLoadingState([this](WebViewLoadingState state) {
            // Other loading states are ignored; this one counts as an event and also tells
            // settledLines() that the page has loaded.
            if (state == WebViewLoadingState::navigationCompleted) {
                loaded_ = true;
                ++events_;
                eventNames_ << QStringLiteral("completed");
            }
        });
    }

    QList<BrowserCookie> openedCookies(const test::RecordedRequest& request)
    {
        // The cookie field arrives encrypted and is opened with the same store that the dialog was
        // given. If that fails, the failure is recorded and an empty list is returned.
        const Result<QString> opened =
            runTask(store_->decryptCookies(QString::fromStdString(request.json()["cookie"].get<std::string>())));
        EXPECT_TRUE(opened.isRight());
        return opened.isRight() ? browserCookiesFromJson(parseJsonText(opened.value().toUtf8())) : QList<BrowserCookie>();
    }

    static bool holdsLoginCookie(const QList<BrowserCookie>& cookies, const QString& value)
    {
        // Name and value must both match. The value is held as JSON, so the expected text is
        // wrapped before comparing.
        return std::any_of(cookies.begin(), cookies.end(), [&](const BrowserCookie& c) {
            return c.name == QLatin1String("z_c0") && c.value == Json(value.toStdString());
        });
    }

    // Declared before the site mapping, which is built on this server and so has to be destroyed
    // first.
    test::TestServer pages_;
    test::PlatformSitesOnLoopback sites_{pages_};
    test::UdpLogListener logs_;
    std::shared_ptr<CookieStore> store_ =
        std::make_shared<CookieStore>(registry_->get<KeyValueStore>(), QByteArray("0123456789abc"));
    QWidget host_;
    QList<bool> authorised_;
    QStringList uncaught_;
    int events_ = 0;
    bool loaded_ = false;
    QStringList eventNames_;
    // Weak references, so that watching a view does not keep it alive.
    QList<std::weak_ptr<WebView>> views_;
    Subscription urlEvents_;
    Subscription loadEvents_;
};

// The number of passes depends on the engine's events, so the counts are compared with each other:
// two syncs call for two recognised lines, two success lines and two callback values of true.
TEST_F(PlatformLoginBrowserTest, ALoginCookieSetOnARedirectIsSavedOncePerPassWithTheViewsCookies)
{
    loginPageSetsCookieOnRedirect();
    open();
    countPasses();
    const QStringList lines = settledLines(1);

    const auto syncs = server_.requestsTo(kLoginSyncPath);
    ASSERT_GE(syncs.size(), 1u);
    EXPECT_EQ(qsizetype(syncs.size()), lines.filter(QStringLiteral("Connector 授权通过")).size());
    EXPECT_EQ(lines.count(QStringLiteral("【同步 Cookie 成功】")), qsizetype(syncs.size()));
    EXPECT_EQ(authorised_, QList<bool>(qsizetype(syncs.size()), true));
    EXPECT_EQ(uncaught_, QStringList{});

    // Read after the passes have settled, then used as the expected content of each sync.
    const QList<BrowserCookie> viewCookies = cookiesFromWebView(
        runTask(browser()->webView()->getCookies(zhihuPage().loginUrl)));
    for (const test::RecordedRequest& sync : syncs) {
        const Json body = sync.json();
        std::vector<std::string> keys;
        for (const auto& [key, value] : body.items())
            keys.push_back(key);
        // The keys are compared in their order, so a field that is added, dropped or moved fails
        // here.
        EXPECT_EQ(keys, (std::vector<std::string>{"expire_at", "platform_uuid", "platform", "platform_username",
                                                  "platform_avatar", "cookie", "user_agent", "is_invalid", "extra"}));
        EXPECT_EQ(body["platform"], "zhihu");
        // The id and the name come from the lookup answer set in SetUp, not from the login page.
        EXPECT_EQ(body["platform_uuid"], "zu1");
        EXPECT_EQ(body["platform_username"], "知乎用户");
        EXPECT_EQ(body["user_agent"], BrowserIdentity::userAgent().toStdString());
        EXPECT_EQ(body["is_invalid"], false);
        EXPECT_EQ(openedCookies(sync), viewCookies);
    }
    EXPECT_TRUE(holdsLoginCookie(viewCookies, QStringLiteral("ok-1")));
}

TEST_F(PlatformLoginBrowserTest, ASyncThatCannotReachTheServerIsLoggedAndNotPassedOn)
{
    // The address is changed before the dialog opens, so that the first sync already meets the
    // refused connection.
    settings_->setBaseUrl(test::refusedBaseUrl());
    loginPageSetsCookieOnRedirect();
    open();
    countPasses();
    const QStringList lines = settledLines(1);
    EXPECT_FALSE(lines.filter(QStringLiteral("【同步 Cookie 失败】")).isEmpty()) << lines.join(u'\n').toStdString();
    EXPECT_TRUE(lines.filter(QStringLiteral("【同步 Cookie 成功】")).isEmpty());
    EXPECT_EQ(uncaught_, QStringList{});
    EXPECT_FALSE(authorised_.isEmpty()) << "the login was recognised all the same";
}

TEST_F(PlatformLoginBrowserTest, ANewBindingPresetsNothingAndAReLoginIsAuthorisedOnItsFirstLoad)
{
    pages_.reply("GET", kLoginZhihuPage, loginHtml());
    open();
    ASSERT_TRUE(pages_.waitForRequestsTo(kLoginZhihuPage, 1, kLoginEngineLimitMs));
    EXPECT_EQ(pages_.requestsTo(kLoginZhihuPage).front().header("Cookie"), "");
    closeAndSettle();
    // The plain login page sets no cookie, so neither the load nor the closing pass had a user to
    // save.
    EXPECT_EQ(server_.requestCount(kLoginSyncPath), 0u);

    pages_.clearRequests();
    // Without clearing, the ended lines of the first dialog would count towards the passes of the
    // second, and settledLines() could return too early.
    logs_.clear();
    // The domain is that of the loopback server, so the preset cookie goes out with the first
    // request. Its value starts with "ok" and passes the lookup.
    open(CookiesByDomain {{QStringLiteral("127.0.0.1"), {{QStringLiteral("z_c0"), QStringLiteral("ok-stored")}}}});
    countPasses();
    ASSERT_TRUE(pages_.waitForRequestsTo(kLoginZhihuPage, 1, kLoginEngineLimitMs));
    EXPECT_EQ(pages_.requestsTo(kLoginZhihuPage).front().header("Cookie"), "z_c0=ok-stored")
        << "the stored cookies are in the view before the page loads";
    settledLines(1);
    EXPECT_FALSE(authorised_.isEmpty());
    const auto syncs = server_.requestsTo(kLoginSyncPath);
    ASSERT_FALSE(syncs.empty());
    EXPECT_TRUE(holdsLoginCookie(openedCookies(syncs.back()), QStringLiteral("ok-stored")));
}

TEST_F(PlatformLoginBrowserTest, ClosingMakesOneMorePassOverTheCookiesBeforeTheClearAndTheNextDialogStartsEmpty)
{
    loginPageSetsCookieOnRedirect();
    open();
    countPasses();
    settledLines(1);
    // Both counts are taken after the passes have settled, so the one extra sync and callback
    // value below can be put down to closing.
    const std::size_t syncsBefore = server_.requestCount(kLoginSyncPath);
    const qsizetype authorisedBefore = authorised_.size();
    logs_.clear();

    closeAndSettle();
    EXPECT_EQ(server_.requestCount(kLoginSyncPath), syncsBefore + 1);
    EXPECT_EQ(authorised_.size(), authorisedBefore + 1);
    const QStringList lines = test::stripAnsi(logs_.lines());
    EXPECT_TRUE(lines.contains(QStringLiteral("关闭Windows浏览器，执行一次cookie同步后清理cookie")))
        << lines.join(u'\n').toStdString();
    EXPECT_TRUE(holdsLoginCookie(openedCookies(server_.requestsTo(kLoginSyncPath).back()), QStringLiteral("ok-1")))
        << "the last pass read the cookies before they were cleared";

    // The login page now answers without a cookie; with the redirect still in place the second
    // dialog would be given a new one and could not show that the store is empty.
    pages_.reply("GET", kLoginZhihuPage, loginHtml());
    pages_.clearRequests();
    open();
    ASSERT_TRUE(pages_.waitForRequestsTo(kLoginZhihuPage, 1, kLoginEngineLimitMs));
    EXPECT_EQ(pages_.requestsTo(kLoginZhihuPage).front().header("Cookie"), "");
    // Checked in the view as well as in the request header, since a cookie might be stored and yet
    // not sent.
    EXPECT_EQ(runTask(browser()->webView()->getCookies(zhihuPage().loginUrl)), Json::array());
}

TEST_F(PlatformLoginBrowserTest, EscapeInsideThePageAndTheCloseButtonCloseTheDialog)
{
    pages_.reply("GET", kLoginZhihuPage, loginHtml());
    // Escape sent to the deepest widget of the page, where its focus is.
    open();
    const QList<QWidget*> inside = browser()->findChildren<QWidget*>();
    // If the browser has no child widgets, the key goes to the browser itself.
    QWidget* page = inside.isEmpty() ? browser() : inside.back();
    QTest::keyClick(page, Qt::Key_Escape);
    ASSERT_TRUE(test::pumpUntil([&] { return viewsGone(); }, kLoginEngineLimitMs));
    EXPECT_EQ(browser(), nullptr);

    open();
    auto* close = host_.findChild<TooltipIconButton*>(QStringLiteral("platformLoginClose"));
    ASSERT_TRUE(close);
    EXPECT_TRUE(close->isVisible());
    // The click goes to the inner button, at its centre, because the named widget only wraps it.
    QTest::mouseClick(close->button(), Qt::LeftButton, {}, close->button()->rect().center());
    ASSERT_TRUE(test::pumpUntil([&] { return viewsGone(); }, kLoginEngineLimitMs));
    EXPECT_EQ(browser(), nullptr);
}

TEST_F(PlatformLoginBrowserTest, APassWhoseLookupFailsEndsThereAndTheDialogStaysOpen)
{
    // The lookup now answers 502 with HTML, so a pass finds the login cookie but gets no user for
    // it.
    pages_.reply("GET", kLoginZhihuMe, Reply::text("<html>busy</html>", 502, "text/html"));
    loginPageSetsCookieOnRedirect();
    open();
    ASSERT_TRUE(test::pumpUntil([&] { return !uncaught_.isEmpty(); }, kLoginEngineLimitMs));
    // The request for the home page shows that the redirect was followed after setting its cookie,
    // so the missing sync is not due to a missing cookie.
    ASSERT_TRUE(pages_.waitForRequestsTo(kLoginZhihuHome, 1, kLoginEngineLimitMs));
    test::processPendingEvents();
    EXPECT_EQ(server_.requestCount(kLoginSyncPath), 0u);
    EXPECT_TRUE(authorised_.isEmpty());
    ASSERT_NE(browser(), nullptr) << "the dialog stays open";
    EXPECT_TRUE(browser()->isVisible());
}

} // namespace
} // namespace mofan
