// The overview's figure card: its lines by kind and its tap.
#include "accounts/views/overview_stat_card.h"

#include "core/config/asset_path.h"
#include "kit/i18n/localization.h"
#include "kit/text/general_text.h"
#include "kit/theme/app_theme_colors.h"
#include "kit/theme/theme_colors_of.h"
#include "support/async.h"
#include "support/kit_test_util.h"

#include <QTest>

#include <gtest/gtest.h>

namespace mofan {
namespace {

// Builds cards from a parameter struct and reads back the text widgets they expose, then clicks on
// one that is shown. The constructor sets the shared Localization to the translations folder and
// to Chinese before a card exists, because the expected lines are compared as Chinese text.
class OverviewStatCardTest : public ::testing::Test {
protected:
    OverviewStatCardTest()
    {
        Localization::instance().setDirectory(assetFilePath(QStringLiteral("assets/translations")));
        Localization::instance().setLocale(AppLocale::zhCN());
    }
};

TEST_F(OverviewStatCardTest, TheAccountKindShowsTheLoggedInCountBesideARedInvalidCount)
{
    OverviewStatCard card({.title = QStringLiteral("账号总数"),
                           .value = QStringLiteral("4"),
                           .kind = OverviewStatCardKind::account,
                           .extra = Json{{"activeCount", 3}, {"inactiveCount", 1}}});
    EXPECT_EQ(card.titleText()->text(), QStringLiteral("账号总数"));
    EXPECT_EQ(card.valueText()->text(), QStringLiteral("4"));
    EXPECT_EQ(card.valueText()->textFont().bold(), true);
    EXPECT_EQ(card.detailText()->text(), QStringLiteral("登录 3"));
    // Stops the test here on null, because the lines below dereference the pointer. A card of the
    // data kind has no such text.
    ASSERT_NE(card.invalidText(), nullptr);
    EXPECT_EQ(card.invalidText()->text(), QStringLiteral("失效 1"));
    EXPECT_EQ(card.invalidText()->textColor(), themeColorsOf(&card).red);
}

TEST_F(OverviewStatCardTest, TheDataKindShowsYesterdaysIncreaseAsAStatistic)
{
    // A fraction keeps two decimals, 15000 is written as 1.5 times 万 (ten thousand), and 12 stays
    // whole. A number stored as text and a missing key both end as two dashes.
    const std::pair<Json, const char*> cases[] = {
        {Json{{"yesterday", 1234.5}}, "昨日新增 1234.50"},
        {Json{{"yesterday", 15000}}, "昨日新增 1.5万"},
        {Json{{"yesterday", 12}}, "昨日新增 12"},
        {Json{{"yesterday", "12"}}, "昨日新增 --"},
        {Json::object(), "昨日新增 --"},
    };
    for (const auto& [extra, text] : cases) {
        // No kind is given, so these cards rely on the data kind being the default.
        OverviewStatCard card({.title = QStringLiteral("总粉丝数"), .value = QStringLiteral("1.2万"), .extra = extra});
        EXPECT_EQ(card.detailText()->text(), QString::fromUtf8(text)) << extra.dump();
        EXPECT_EQ(card.invalidText(), nullptr);
    }
}

TEST_F(OverviewStatCardTest, ATapAnywhereRunsTheActionAndLongTextsEndInAnEllipsis)
{
    int taps = 0;
    OverviewStatCard card({.title = QStringLiteral("一个很长很长很长很长很长很长很长很长很长的标题"),
                           .value = QStringLiteral("1"),
                           .kind = OverviewStatCardKind::account,
                           .extra = Json{{"activeCount", 1}, {"inactiveCount", 0}},
                           .onTap = [&] { ++taps; }});
    // At 160 wide the title cannot fit on one line, which forces the ellipsis checked below.
    card.resize(160, 140);
    test::showActive(&card);
    // The first click lands near the bottom right corner and the second on the title widget, so a
    // child that swallowed the mouse press would leave the count at 1.
    QTest::mouseClick(&card, Qt::LeftButton, {}, QPoint(card.width() - 10, card.height() - 10));
    QTest::mouseClick(&card, Qt::LeftButton, {}, card.titleText()->mapTo(&card, QPoint(2, 2)));
    EXPECT_EQ(taps, 2);
    const QStringList lines = card.titleText()->visibleLines(card.titleText()->width());
    ASSERT_EQ(lines.size(), 1);
    EXPECT_TRUE(lines.front().endsWith(QStringLiteral("…"))) << lines.front().toStdString();
}

} // namespace
} // namespace mofan
