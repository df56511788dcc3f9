/*
 * Drives a RouteHistory attached to a real AppRouter and checks its back and forward entries
 * against the location and extra that the router reports. The page the router starts on is the
 * first back entry, so one push makes two. Going back moves the last entry to the forward side,
 * and a new push empties that side.
 */
#include "shell/router/app_routes.h"
#include "shell/router/route_history.h"

#include <gtest/gtest.h>

using namespace mofan;

namespace {

// The router is made before the constructor body attaches the history to it. Each test gets a new
// pair, so no entries carry over.
struct HistoryFixture : ::testing::Test {
    AppRouter* router = createAppRouter();
    RouteHistory history;
    HistoryFixture() { history.attach(router); }
    ~HistoryFixture() override { delete router; }
    static QVariantMap extra(int n) { return {{QStringLiteral("n"), n}}; }
};

} // namespace

TEST_F(HistoryFixture, RepeatedPushKeepsOneEntryWithTheLatestExtraAndClearsForward)
{
    history.pushRoute(QStringLiteral("/data"));
    history.goBack();
    ASSERT_TRUE(history.canGoForward());

    history.pushRoute(QStringLiteral("/files"), extra(1));
    // The same path again replaces the extra of the last entry instead of adding one, so the start
    // page and /files make two.
    history.pushRoute(QStringLiteral("/files"), extra(2));

    EXPECT_FALSE(history.canGoForward());
    ASSERT_EQ(history.backEntries().size(), 2u);
    EXPECT_EQ(history.backEntries().back().path, QStringLiteral("/files"));
    EXPECT_EQ(history.backEntries().back().extra.toMap(), extra(2));
    EXPECT_EQ(router->location(), QStringLiteral("/files"));
    EXPECT_EQ(router->extra().toMap(), extra(2));
}

TEST_F(HistoryFixture, KeepsAtMostOneHundredEntriesDroppingTheOldest)
{
    // With the start page these pushes make 101 entries; the limit drops the oldest, /my, and
    // leaves /page0 to /page99.
    for (int i = 0; i < 100; ++i)
        history.pushRoute(QStringLiteral("/page%1").arg(i));
    ASSERT_EQ(history.backEntries().size(), 100u);
    EXPECT_EQ(history.backEntries().front().path, QStringLiteral("/page0"));
    EXPECT_EQ(history.backEntries().back().path, QStringLiteral("/page99"));
}

TEST_F(HistoryFixture, BackThenPushMakesForwardImpossible)
{
    history.pushRoute(QStringLiteral("/data"));
    history.goBack();
    EXPECT_EQ(router->location(), QStringLiteral("/my"));
    EXPECT_TRUE(history.canGoForward());
    history.pushRoute(QStringLiteral("/history"));
    EXPECT_FALSE(history.canGoForward());
}

TEST_F(HistoryFixture, BackWithOnlyTheFirstPageDoesNothing)
{
    history.pushRoute(QStringLiteral("/data"));
    history.goBack();
    const auto forwardBefore = history.forwardEntries().size();
    // Only the start page is left, so this call must leave both sides as they are.
    history.goBack();
    EXPECT_EQ(history.backEntries().size(), 1u);
    EXPECT_EQ(history.forwardEntries().size(), forwardBefore);
    EXPECT_FALSE(history.canGoBack());
}

TEST_F(HistoryFixture, BackBackForwardForwardReturnsWithEachExtra)
{
    history.pushRoute(QStringLiteral("/data"), extra(1));
    history.pushRoute(QStringLiteral("/files"), extra(2));
    history.goBack();
    history.goBack();
    EXPECT_EQ(router->location(), QStringLiteral("/my"));
    // Going forward must bring back the extra the entry was pushed with, not just its path.
    history.goForward();
    EXPECT_EQ(router->location(), QStringLiteral("/data"));
    EXPECT_EQ(router->extra().toMap(), extra(1));
    history.goForward();
    EXPECT_EQ(router->location(), QStringLiteral("/files"));
    EXPECT_EQ(router->extra().toMap(), extra(2));
    EXPECT_FALSE(history.canGoForward());
}
