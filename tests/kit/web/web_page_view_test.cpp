// The page that shows one outside address, with the real engine and the
// loopback server: the spinner, the page, the view's end, and a view that
// cannot start.
#include "kit/web/web_page_view.h"

#include "support/async.h"
#include "support/console_capture.h"
#include "support/kit_test_util.h"
#include "support/test_server.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace mofan {
namespace {

using test::pumpUntil;

constexpr int kWebPageEngineLimitMs = 60000;

// Each test runs against a real engine view. The fixture keeps its own share of that view, so its
// state can still be read after the page is destroyed.
class WebPageViewTest : public test::WithFakeClock {
protected:
    void SetUp() override
    {
        server_.reply("GET", "/article", test::Reply::text("<html><body>article</body></html>", 200, "text/html"));
        try {
            // Making one view up front shows whether an engine exists. If that throws, the skip in
            // `SetUp` keeps the test body from running, even for the test whose own factory needs
            // no engine.
            probe_ = defaultWebViewFactory()();
        } catch (const std::exception& e) {
            GTEST_SKIP() << "no web engine in this build: " << e.what();
        }
    }
    // Runs what is still queued once the test's page is gone, while the server and the views still
    // exist.
    void TearDown() override { test::processPendingEvents(); }

    // Makes the real view and keeps it for the test to look at.
    WebViewFactory keepingFactory()
    {
        return [this] {
            made_ = defaultWebViewFactory()();
            return made_;
        };
    }

    test::TestServer server_;
    std::shared_ptr<WebView> probe_;
    // Null until the page calls its factory, which lets a test tell when that happens.
    std::shared_ptr<WebView> made_;
};

TEST_F(WebPageViewTest, ASpinnerShowsUntilTheViewIsReadyThenThePageOfTheAddress)
{
    std::unique_ptr<WebPageView> page(showPageInWebView(server_.url(QStringLiteral("/article")), keepingFactory()));
    page->resize(800, 600);
    EXPECT_EQ(made_, nullptr) << "no view before the page is shown";
    page->show();
    // The factory runs inside `show()`, but the engine starts asynchronously, so the view exists
    // here while its widget does not.
    ASSERT_TRUE(made_);
    EXPECT_TRUE(page->showsSpinner());
    EXPECT_EQ(page->webWidget(), nullptr);

    ASSERT_TRUE(pumpUntil([&] { return page->webWidget() != nullptr; }, kWebPageEngineLimitMs));
    EXPECT_FALSE(page->showsSpinner());
    EXPECT_TRUE(page->webWidget()->isVisible());
    EXPECT_TRUE(server_.waitForRequestsTo("/article", 1, kWebPageEngineLimitMs));

    page.reset();
    EXPECT_TRUE(made_->isDisposed()) << "the view goes with the page";
}

// The page goes in the middle of the start. The view must then finish starting before it is
// disposed, and must not request the address on the way.
TEST_F(WebPageViewTest, APageGoneWhileItsViewStartsLoadsNothingAndTheViewIsDisposedOnceReady)
{
    std::unique_ptr<WebPageView> page(showPageInWebView(server_.url(QStringLiteral("/article")), keepingFactory()));
    page->show();
    ASSERT_TRUE(made_);
    page.reset();
    ASSERT_TRUE(pumpUntil([&] { return made_->isInitialized(); }, kWebPageEngineLimitMs));
    // Disposal may still be queued at the moment the view reports itself ready.
    test::processPendingEvents();
    EXPECT_TRUE(made_->isDisposed());
    EXPECT_EQ(made_->createWidget(), nullptr);
    EXPECT_EQ(server_.requestCount("/article"), 0u);
}

TEST_F(WebPageViewTest, AViewThatCannotStartLeavesTheSpinnerAndAConsoleLine)
{
    // Listens before `show()`, where the factory throws. The page has to catch the error itself,
    // or it would escape into the test.
    test::ConsoleCapture console;
    std::unique_ptr<WebPageView> page(showPageInWebView(
        server_.url(QStringLiteral("/article")), []() -> std::shared_ptr<WebView> { throw std::runtime_error("no engine"); }));
    page->show();
    test::processPendingEvents();
    EXPECT_TRUE(page->showsSpinner());
    EXPECT_TRUE(console.texts().contains(QStringLiteral("Error initializing Windows WebView: no engine")))
        << console.texts().join('\n').toStdString();
    EXPECT_EQ(server_.requestCount("/article"), 0u);
}

} // namespace
} // namespace mofan
