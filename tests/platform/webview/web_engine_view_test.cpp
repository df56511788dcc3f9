// The real engine with pages of the loopback server: navigation events,
// scripts, the view's own cookie store, pop-ups, and what a disposed view
// still does.
#include "platform/webview/web_view.h"

#include "support/async.h"
#include "support/test_server.h"

#include <QDateTime>

#include <gtest/gtest.h>

#include <set>

namespace mofan {
namespace {

using test::pumpUntil;
using test::Reply;
using test::runTask;
using test::TestServer;

// Limit for creating the view and for each wait for a navigation. The waits end as soon as their
// condition holds, so a high value costs time only when something fails.
constexpr int kEngineStartLimitMs = 60000;

Reply htmlPage(const std::string& body = "<html><body>page</body></html>")
{
    return Reply::text(body, 200, "text/html; charset=utf-8");
}

// Records every event of a view.
struct WebViewEvents {
    // Both callbacks capture this, so a recorder has to stay where it was constructed for as long
    // as it is subscribed.
    explicit WebViewEvents(WebView& view)
        : urlSubscription(view.listenUrl([this](const QString& url) { urls.append(url); })),
          stateSubscription(view.listenLoadingState([this](WebViewLoadingState s) { states.append(s); }))
    {
    }
    int completions() const { return int(states.count(WebViewLoadingState::navigationCompleted)); }

    // The lists stand before the subscriptions, so they exist before the first event can arrive
    // and are destroyed only after the subscriptions have ended.
    QStringList urls;
    QList<WebViewLoadingState> states;
    Subscription urlSubscription;
    Subscription stateSubscription;
};

// Gives each test its own view and its own loopback server. The server comes first in the class
// and so outlives the fixture's pointer to the view.
class WebEngineViewTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        try {
            view_ = runTask(createWebViewController(), kEngineStartLimitMs);
        } catch (const std::exception& e) {
            // Skipping in SetUp() also skips the test body. view_ is still null then, which is why
            // TearDown() checks it.
            GTEST_SKIP() << "no web engine in this build: " << e.what();
        }
        server_.reply("GET", "/page", htmlPage());
    }
    void TearDown() override
    {
        if (view_)
            runTask(disposeWebViewController(view_));
        test::processPendingEvents(); // the page goes before the engine shuts down
    }

    // Loads the address and waits until the navigation completed.
    void loadAndWait(const QUrl& address)
    {
        // A fresh recorder for each load, so that a completion recorded during an earlier load
        // cannot end this wait.
        WebViewEvents events(*view_);
        view_->loadUrl(address);
        // A failed ASSERT leaves only this helper. The test records the failure but continues
        // after the call.
        ASSERT_TRUE(pumpUntil([&] { return events.completions() > 0; }, kEngineStartLimitMs)) << address.toString().toStdString();
    }

    Json cookieNamed(const Json& cookies, const std::string& name)
    {
        for (const Json& cookie : cookies) {
            if (cookie.value("name", "") == name)
                return cookie;
        }
        // A null Json stands for "no such cookie", so callers check with is_null() or is_object()
        // before they rely on the fields.
        return nullptr;
    }

    TestServer server_;
    std::shared_ptr<WebView> view_;
};

TEST_F(WebEngineViewTest, ALoadReportsItsAddressAndLoadingStatesAndReloadLoadsAgain)
{
    WebViewEvents events(*view_);
    const QUrl page = server_.url(QStringLiteral("/page"));
    view_->loadUrl(page);
    ASSERT_TRUE(pumpUntil([&] { return events.completions() == 1; }, kEngineStartLimitMs));
    EXPECT_EQ(events.urls, QStringList{page.toString()});
    EXPECT_EQ(events.states, (QList{WebViewLoadingState::loading, WebViewLoadingState::navigationCompleted}));
    // The server's count shows what really went over the wire: one request for the load, and a
    // second after the reload, so the reload was not answered from a cache.
    EXPECT_EQ(server_.requestCount("/page"), 1u);

    view_->reload();
    ASSERT_TRUE(pumpUntil([&] { return events.completions() == 2; }, kEngineStartLimitMs));
    EXPECT_EQ(server_.requestCount("/page"), 2u);
    EXPECT_EQ(events.states, (QList{WebViewLoadingState::loading, WebViewLoadingState::navigationCompleted,
                                    WebViewLoadingState::loading, WebViewLoadingState::navigationCompleted}));
}

TEST_F(WebEngineViewTest, ScriptsRunInThePageAndGiveTheirValues)
{
    struct Case {
        const char* script;
        Json value;
    };
    // A script's value is that of its last expression. A string stays a string even if it holds
    // JSON, and undefined becomes null. The cases run one after another in the same page.
    const Case cases[] = {
        {"JSON.stringify({a:1})", Json("{\"a\":1}")},
        {"6 * 7", Json(42)},
        {"'墨' + 'fan'", Json("墨fan")},
        {"JSON.stringify({a: [1, true]})", Json("{\"a\":[1,true]}")},
        {"undefined", Json()},
        {"document.title = 't'; location.pathname", Json("/page")},
    };
    loadAndWait(server_.url(QStringLiteral("/page")));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.script);
        EXPECT_EQ(runTask(view_->executeScript(QString::fromUtf8(c.script))), c.value);
    }
}

TEST_F(WebEngineViewTest, CookiesOfAPageComeBackAsMapsOfTheirAddressOnly)
{
    // Three kinds of cookie: a session cookie, one with a lifetime and HttpOnly, and one limited
    // to a path below the root.
    server_.reply("GET", "/set", htmlPage()
                                     .withHeader("Set-Cookie", "a=1")
                                     .withHeader("Set-Cookie", "h=2; HttpOnly; Max-Age=3600; SameSite=Strict")
                                     .withHeader("Set-Cookie", "deep=3; Path=/deep"));
    server_.reply("GET", "/set-local", htmlPage().withHeader("Set-Cookie", "l=1"));
    loadAndWait(server_.url(QStringLiteral("/set")));

    const Json cookies = runTask(view_->getCookies(server_.url(QStringLiteral("/"))));
    ASSERT_TRUE(cookies.is_array());
    std::set<std::string> names;
    for (const Json& cookie : cookies)
        names.insert(cookie.value("name", ""));
    // "deep" belongs to /deep, so asking for the root address must leave it out.
    EXPECT_EQ(names, (std::set<std::string>{"a", "h"})) << cookies.dump();

    const Json a = cookieNamed(cookies, "a");
    // Sent without a Domain attribute, the cookie belongs to the exact host, so its domain has no
    // leading dot.
    EXPECT_EQ(a, (Json{{"name", "a"}, {"value", "1"}, {"domain", "127.0.0.1"}, {"expires", -1},
                       {"is_http_only", false}, {"is_secure", false}, {"is_session_only", true}, {"path", "/"},
                       {"same_site", nullptr}}));
    const Json h = cookieNamed(cookies, "h");
    ASSERT_TRUE(h.is_object());
    // The fallback values here are the opposite of what is expected, so a missing key fails as
    // well.
    EXPECT_EQ(h.value("is_http_only", false), true);
    EXPECT_EQ(h.value("is_session_only", true), false);
    // Qt's cookie store does not tell the SameSite attribute.
    EXPECT_TRUE(h.contains("same_site"));
    const std::int64_t inAnHour = QDateTime::currentSecsSinceEpoch() + 3600;
    // The expiry counts from when the engine received the cookie, the expected value from now,
    // hence the two minutes of tolerance.
    EXPECT_NEAR(double(h.value("expires", std::int64_t(0))), double(inAnHour), 120.0);

    // A path below the cookie's path gets it too, longer paths first.
    const Json deep = runTask(view_->getCookies(server_.url(QStringLiteral("/deep/x"))));
    ASSERT_EQ(deep.size(), 3u) << deep.dump();
    EXPECT_EQ(deep[0].value("name", ""), "deep");

    // A cookie of "localhost" is not one of "127.0.0.1", though both reach
    // the same server.
    QUrl local = server_.url(QStringLiteral("/set-local"));
    local.setHost(QStringLiteral("localhost"));
    loadAndWait(local);
    // Confirms that the page with the cookie was really fetched, so that not finding "l" below
    // means something.
    ASSERT_EQ(server_.requestCount("/set-local"), 1u);
    EXPECT_TRUE(cookieNamed(runTask(view_->getCookies(server_.url(QStringLiteral("/")))), "l").is_null());
    local.setPath(QStringLiteral("/"));
    const Json localCookies = runTask(view_->getCookies(local));
    ASSERT_EQ(localCookies.size(), 1u) << localCookies.dump();
    EXPECT_EQ(localCookies[0].value("domain", ""), "localhost");
}

TEST_F(WebEngineViewTest, CookiesSetByDomainAreSentOnTheVeryNextRequest)
{
    server_.reply("GET", "/echo", htmlPage());
    // The outer keys are domains, the inner ones cookie names. The number 7 is sent as the text 7,
    // and the cookie of other.example must not reach this server.
    runTask(view_->setCookiesWithDomains(Json{{"127.0.0.1", {{"s", "v"}, {"n", 7}}}, {"other.example", {{"o", "x"}}}}));
    loadAndWait(server_.url(QStringLiteral("/echo")));
    ASSERT_EQ(server_.requestCount("/echo"), 1u);
    // The request straight after the call already carries both cookies, so the task may finish
    // only once the engine's store has taken them.
    EXPECT_EQ(server_.requestsTo("/echo")[0].header("Cookie"), "s=v; n=7");

    // Set for that host only.
    QUrl local = server_.url(QStringLiteral("/echo"));
    local.setHost(QStringLiteral("localhost"));
    loadAndWait(local);
    ASSERT_EQ(server_.requestCount("/echo"), 2u);
    // Index 1 is the second request to /echo, the one made through localhost.
    EXPECT_FALSE(server_.requestsTo("/echo")[1].hasHeader("Cookie"));

    const Json cookies = runTask(view_->getCookies(server_.url(QStringLiteral("/"))));
    ASSERT_EQ(cookies.size(), 2u) << cookies.dump();
    EXPECT_EQ(cookies[0].value("domain", ""), "127.0.0.1");
}

TEST_F(WebEngineViewTest, ClearCookiesEmptiesTheStore)
{
    server_.reply("GET", "/set", htmlPage().withHeader("Set-Cookie", "a=1; Max-Age=3600"));
    loadAndWait(server_.url(QStringLiteral("/set")));
    runTask(view_->setCookiesWithDomains(Json{{"127.0.0.1", {{"s", "v"}}}}));
    // Checks that there is something to clear: one cookie from the server and one set by domain.
    ASSERT_EQ(runTask(view_->getCookies(server_.url(QStringLiteral("/")))).size(), 2u);

    runTask(view_->clearCookies());
    EXPECT_EQ(runTask(view_->getCookies(server_.url(QStringLiteral("/")))), Json::array());
    loadAndWait(server_.url(QStringLiteral("/page")));
    // The empty store could also be checked through getCookies() alone; the request shows that the
    // engine itself no longer sends them.
    EXPECT_FALSE(server_.requestsTo("/page").back().hasHeader("Cookie"));
}

TEST_F(WebEngineViewTest, APopUpOpensInTheSameView)
{
    server_.reply("GET", "/opener", htmlPage(R"(<html><body><a id="l" target="_blank" href="/popup">x</a></body></html>)"));
    server_.reply("GET", "/popup", htmlPage());
    loadAndWait(server_.url(QStringLiteral("/opener")));
    // Subscribed after the opener has loaded, so only the pop-up's navigation is recorded.
    WebViewEvents events(*view_);
    // window.open() returns a window object; the trailing 1 gives the script a plain value to hand
    // back instead.
    runTask(view_->executeScript(QStringLiteral("window.open('/popup'); 1")));
    ASSERT_TRUE(pumpUntil([&] { return events.completions() > 0; }, kEngineStartLimitMs));
    EXPECT_EQ(server_.requestCount("/popup"), 1u);
    // The pop-up's address arrives through the events of the original view, which shows that no
    // second view took it.
    EXPECT_EQ(events.urls, QStringList{server_.url(QStringLiteral("/popup")).toString()});
}

TEST_F(WebEngineViewTest, AfterDisposeEveryOperationDoesNothing)
{
    server_.reply("GET", "/set", htmlPage().withHeader("Set-Cookie", "a=1"));
    loadAndWait(server_.url(QStringLiteral("/set")));
    WebViewEvents events(*view_);
    // From here on calls return at once with an empty result (an empty array, null or no widget)
    // and do not throw, unlike calls on a view that was never initialised. Disposing again is
    // allowed too, and TearDown() relies on that.
    runTask(view_->dispose());
    EXPECT_TRUE(view_->isDisposed());

    EXPECT_EQ(runTask(view_->getCookies(server_.url(QStringLiteral("/")))), Json::array());
    EXPECT_EQ(runTask(view_->executeScript(QStringLiteral("1 + 1"))), Json());
    runTask(view_->setCookiesWithDomains(Json{{"127.0.0.1", {{"s", "v"}}}}));
    runTask(view_->clearCookies());
    runTask(view_->initialize());
    view_->loadUrl(server_.url(QStringLiteral("/page")));
    view_->reload();
    view_->setBackgroundColor(Qt::black);
    view_->setPopupWindowPolicy(WebViewPopupPolicy::deny);
    EXPECT_EQ(view_->createWidget(), nullptr);
    runTask(view_->dispose());
    // Gives a load that was started in spite of the disposal a chance to show itself before the
    // counts are checked.
    test::processPendingEvents();
    EXPECT_EQ(server_.requestCount("/page"), 0u);
    EXPECT_TRUE(events.urls.isEmpty());
    EXPECT_TRUE(events.states.isEmpty());
}

TEST_F(WebEngineViewTest, DisposeDuringAPendingInitializeWaitsForIt)
{
    // Comes straight from the factory and is not yet initialised, so the test can place the
    // disposal in the middle of the initialisation. The fixture does not know this view; the test
    // disposes it itself.
    auto view = defaultWebViewFactory()();
    bool initialised = false;
    std::optional<bool> initialisedWhenDisposed;
    // The view is passed by value, so each coroutine's frame holds its own reference to it while
    // suspended.
    auto initializing = [](std::shared_ptr<WebView> v, bool* done) -> QCoro::Task<> {
        co_await v->initialize();
        *done = true;
    };
    auto disposing = [](std::shared_ptr<WebView> v, std::optional<bool>* seen) -> QCoro::Task<> {
        co_await v->dispose();
        *seen = v->isInitialized();
    };
    // The order matters: initialize() has to be pending when dispose() is called.
    auto init = initializing(view, &initialised);
    auto disposal = disposing(view, &initialisedWhenDisposed);
    EXPECT_FALSE(initialisedWhenDisposed) << "the disposal waits";
    // The optional counts as true once it holds a value, whichever value that is, so this waits
    // for both coroutines; the next check looks at the value.
    ASSERT_TRUE(pumpUntil([&] { return initialised && initialisedWhenDisposed; }, kEngineStartLimitMs));
    // isInitialized() was read right after dispose() finished, so true means that the
    // initialisation had completed by then.
    EXPECT_EQ(initialisedWhenDisposed, std::optional<bool>(true));
    EXPECT_TRUE(view->isDisposed());
    EXPECT_EQ(view->createWidget(), nullptr);
    EXPECT_EQ(runTask(view->executeScript(QStringLiteral("1"))), Json());
    EXPECT_EQ(runTask(view->getCookies(server_.url(QStringLiteral("/")))), Json::array());
}

// A plain TEST, because the fixture prepares its view through createWebViewController() while this
// one needs a view fresh from the factory.
TEST(WebViewBeforeInitialize, OperationsOnAViewNotYetInitialisedAreRefused)
{
    std::shared_ptr<WebView> view;
    try {
        view = defaultWebViewFactory()();
    } catch (const std::exception& e) {
        GTEST_SKIP() << "no web engine in this build: " << e.what();
    }
    EXPECT_THROW(view->loadUrl(QUrl(QStringLiteral("http://127.0.0.1/"))), std::logic_error);
    EXPECT_THROW(view->reload(), std::logic_error);
    // The task is run inside EXPECT_THROW because an exception thrown in a coroutine surfaces only
    // when its task is awaited.
    EXPECT_THROW(runTask(view->executeScript(QStringLiteral("1"))), std::logic_error);
    EXPECT_THROW(runTask(view->getCookies(QUrl(QStringLiteral("http://127.0.0.1/")))), std::logic_error);
    EXPECT_EQ(view->createWidget(), nullptr);
    // Disposing is the one operation here that must also work on a view that was never
    // initialised.
    runTask(view->dispose());
}

} // namespace
} // namespace mofan
