#include "platform/webview/web_view.h"
#include "support/async.h"

#include <gtest/gtest.h>

namespace mofan {
namespace {

// The real engine: scripts run in a page and their completion values come
// back as JSON of the same kind.
TEST(WebEngineView, RunsScriptsInARealPageAndGivesTheirValues)
{
    std::shared_ptr<WebView> view;
    try {
        view = test::runTask(createWebViewController());
    } catch (const std::exception& e) {
        GTEST_SKIP() << "no web engine in this build: " << e.what();
    }
    EXPECT_EQ(test::runTask(executeScript(view, QStringLiteral("6 * 7"))), Json(42));
    EXPECT_EQ(test::runTask(executeScript(view, QStringLiteral("'墨' + 'fan'"))), Json("墨fan"));
    EXPECT_EQ(test::runTask(executeScript(view, QStringLiteral("JSON.stringify({a: [1, true]})"))),
              Json("{\"a\":[1,true]}"));
    // Scripts asked for one after another each get their own answer.
    const Json first = test::runTask(executeScript(view, QStringLiteral("1")));
    const Json second = test::runTask(executeScript(view, QStringLiteral("2")));
    EXPECT_EQ(first, Json(1));
    EXPECT_EQ(second, Json(2));
    test::runTask(disposeWebViewController(view));
    test::processPendingEvents(); // the page goes before the engine shuts down
}

} // namespace
} // namespace mofan
