// The data page's overview card against the loopback server: its states, the
// header, the five tiles and the account tile's tap; and light and dark
// screenshots of the data page (MOFAN_SCREENSHOT_DIR, default "screenshots").
#include "analytics/views/analytics_overview_card.h"

#include "accounts/views/overview_stat_card.h"
#include "analytics/views/analytics_page.h"
#include "core/config/asset_path.h"
#include "kit/i18n/localization.h"
#include "kit/text/general_text.h"
#include "kit/theme/app_theme.h"
#include "kit/theme/built_in_theme.h"
#include "kit/theme/themed_frame.h"
#include "support/api_env.h"
#include "support/async.h"
#include "support/fake_app_clock.h"
#include "support/kit_test_util.h"
#include "support/screenshots.h"

#include <QDir>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

using namespace mofan;
using namespace mofan::test;

namespace {

// Gives an AnalyticsOverviewCard a canned reply and reads its widgets back: a message after a
// failure or an empty reply, five tiles otherwise. loadedCard registers the reply before it builds
// the card, because the card is already loading once constructed, and then waits for loading to
// end. Tests that expect tiles start from this data, whole or with parts erased. The screenshot
// test shares the fixture but lets the data page build its own card.
Json overviewData()
{
    return Json {{"last_update_date", "2025-03-07 08:00:00"},
                 {"accounts", {{"total", 12}, {"active", 10}, {"inactive", 2}}},
                 {"fans", {{"total", 15000}, {"yesterday", 120}}},
                 {"contents", {{"total", 386}, {"yesterday", 4}}},
                 {"views", {{"total", 123456789}, {"yesterday", 20000}}},
                 {"earnings", {{"total", 1234.5}, {"yesterday", 12.25}}}};
}

class AnalyticsOverviewCardTest : public ::testing::Test, protected ApiEnv {
protected:
    // The expected titles and details are Chinese, so the translations and the locale are set
    // before a test builds its card.
    AnalyticsOverviewCardTest()
    {
        signIn(Json {{"uuid", "u1"}, {"token", "tok-1"}});
        Localization::instance().setDirectory(assetFilePath(QStringLiteral("assets/translations")));
        Localization::instance().setLocale(AppLocale::zhCN());
    }

    // The checks are EXPECTs because ASSERT cannot be used in a function that returns a value; the
    // card is therefore returned even if the wait ran out.
    std::unique_ptr<AnalyticsOverviewCard> loadedCard(const Json& reply)
    {
        server_.replyJson("GET", "/api/v1/data-analytics/overview", reply);
        AnalyticsOverviewCard::Params params;
        // A tap leaves its path in opened_ instead of opening a page, so the tests can see which
        // taps got through.
        params.openAccounts = [this] { opened_ << QStringLiteral("/platform"); };
        auto card = std::make_unique<AnalyticsOverviewCard>(params);
        EXPECT_TRUE(card->isLoading());
        EXPECT_TRUE(pumpUntil([&] { return !card->isLoading(); }));
        return card;
    }

    // Tests index this list by position: 0 is the accounts tile, then fans, contents, views, and 4
    // earnings.
    static QList<OverviewStatCard*> tiles(QWidget* card) { return card->findChildren<OverviewStatCard*>(); }

    QStringList opened_;
};

TEST_F(AnalyticsOverviewCardTest, ShowsTheFailureAndTheEmptyReply)
{
    auto failed = loadedCard(refused("boom"));
    ASSERT_NE(failed->messageText(), nullptr);
    // The server's own word "boom" does not show; the card has a fixed sentence for a failed load.
    EXPECT_EQ(failed->messageText()->text(), "Error: Exception: Failed to load overview data");
    EXPECT_TRUE(tiles(failed.get()).isEmpty());

    // A successful reply whose data is null is no failure and gets a message of its own.
    auto empty = loadedCard(ok(nullptr));
    ASSERT_NE(empty->messageText(), nullptr);
    EXPECT_EQ(empty->messageText()->text(), "No data available");
}

TEST_F(AnalyticsOverviewCardTest, ShowsTheFiveTilesWithTheirFigures)
{
    auto card = loadedCard(ok(overviewData()));
    // The token is sent as it is, without a scheme word in front.
    EXPECT_EQ(server_.lastRequest().header("Authorization"), "tok-1");
    ASSERT_NE(card->updateText(), nullptr);
    EXPECT_EQ(card->titleText()->text(), "数据概览");
    EXPECT_EQ(card->updateText()->text(), "更新时间: 2025-03-07 08:00:00");
    const auto shown = tiles(card.get());
    // The fixed indexes below need all five tiles, so a different number ends the test here.
    ASSERT_EQ(shown.size(), 5);
    QStringList titles, values, details;
    for (auto* tile : shown) {
        titles << tile->titleText()->text();
        values << tile->valueText()->text();
        details << tile->detailText()->text();
    }
    EXPECT_EQ(titles, (QStringList {"账号总数", "总粉丝数", "总作品数", "总阅读(播放)量", "总收益"}));
    EXPECT_EQ(values[0], "12");
    EXPECT_EQ(values[2], "386");
    // Money is written with two decimals, 1234.5 as "1234.50", while the account and work totals
    // stay whole.
    EXPECT_EQ(values[4], "1234.50");
    // For 15000 fans just the start of the shortened figure is checked, leaving the unit after it
    // open.
    EXPECT_TRUE(values[1].startsWith("1.5")) << values[1].toStdString();
    EXPECT_EQ(details[0], "登录 10");
    EXPECT_EQ(shown[0]->invalidText()->text(), "失效 2");
    EXPECT_EQ(details[4], "昨日新增 12.25");
}

TEST_F(AnalyticsOverviewCardTest, OnlyTheAccountTileOpensTheAccountsPage)
{
    auto card = loadedCard(ok(overviewData()));
    // The card is sized and shown first so that its layout places the tiles, since the clicks aim
    // at each tile's centre.
    card->resize(1200, 400);
    card->show();
    const auto shown = tiles(card.get());
    ASSERT_EQ(shown.size(), 5);
    // The other four tiles are clicked first; opened_ must still be empty, so the single entry at
    // the end comes from tile 0.
    for (int i = 1; i < 5; ++i)
        QTest::mouseClick(shown[i], Qt::LeftButton, {}, shown[i]->rect().center());
    EXPECT_TRUE(opened_.isEmpty());
    QTest::mouseClick(shown[0], Qt::LeftButton, {}, shown[0]->rect().center());
    EXPECT_EQ(opened_, QStringList {"/platform"});
}

TEST_F(AnalyticsOverviewCardTest, AReplyWithoutUpdateTimeOrAGroupStillShows)
{
    // Missing parts do not turn the card into a message: without a date the update line is gone,
    // and a tile without its group shows "--" as its value and 0 in its details.
    Json data = overviewData();
    data.erase("last_update_date");
    data.erase("fans");
    data.erase("accounts");
    auto card = loadedCard(ok(data));
    EXPECT_EQ(card->updateText(), nullptr);
    const auto shown = tiles(card.get());
    ASSERT_EQ(shown.size(), 5);
    EXPECT_EQ(shown[0]->valueText()->text(), "--");
    EXPECT_EQ(shown[0]->detailText()->text(), "登录 0");
    EXPECT_EQ(shown[0]->invalidText()->text(), "失效 0");
    EXPECT_EQ(shown[1]->valueText()->text(), "--");
    EXPECT_EQ(shown[1]->detailText()->text(), "昨日新增 0");
}

// FakeAppClock is the first base, so it is constructed before the fixture signs in and destroyed
// after it.
class AnalyticsPageScreenshots : public FakeAppClock, public AnalyticsOverviewCardTest, public testing::WithParamInterface<Brightness> {};

TEST_P(AnalyticsPageScreenshots, DataPage)
{
    // The reply has to be registered before the page exists, as the page's card asks for it by
    // itself.
    server_.replyJson("GET", "/api/v1/data-analytics/overview", ok(overviewData()));
    ThemedFrame frame;
    frame.setAppTheme(AppTheme::build(BuiltInTheme::defaultTheme(), GetParam()));
    frame.resize(1280, 800);
    auto* layout = new QVBoxLayout(&frame);
    layout->setContentsMargins(0, 0, 0, 0);
    // The layout hands the page to the frame, which deletes it at the end of the test.
    auto* page = new AnalyticsPage();
    layout->addWidget(page);
    showActive(&frame);
    ASSERT_TRUE(pumpUntil([&] { return !page->card()->isLoading(); }));
    // Lets events still queued after loading run before the picture is taken.
    processPendingEvents();
    const QString mode = GetParam() == Brightness::dark ? "dark" : "light";
    // The mode in the name keeps the two runs from overwriting each other; save answers false when
    // the file cannot be written, which fails the test.
    EXPECT_TRUE(frame.grab().toImage().save(QDir(screenshotDir()).filePath("data-page-" + mode + ".png")));
}

INSTANTIATE_TEST_SUITE_P(Modes, AnalyticsPageScreenshots, testing::Values(Brightness::light, Brightness::dark));

} // namespace
