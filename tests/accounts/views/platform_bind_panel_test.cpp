// The bind panel: the platforms of each media kind as 70 × 48 tiles that grow
// under the pointer, and a new binding that reloads the first page.
#include "accounts/views/platform_bind_panel.h"
#include "accounts/views/platform_login_browser.h"

#include "accounts/platform_names.h"
#include "core/config/asset_path.h"
#include "kit/i18n/localization.h"
#include "kit/theme/app_theme_colors.h"
#include "kit/theme/theme_colors_of.h"
#include "support/async.h"
#include "support/kit_test_util.h"

#include <QTest>

#include <gtest/gtest.h>

namespace mofan {
namespace {

// Builds the bind panel and checks its tiles: their order and look, how scale and name colour
// react to the pointer, and the login dialog that a click opens. The fixture runs on a fake clock,
// so a test moves the colour change on itself with advance(). The view maker returns null, so no
// web engine is started.
class PlatformBindPanelTest : public test::WithFakeClock {
protected:
    PlatformBindPanelTest()
    {
        Localization::instance().setDirectory(assetFilePath(QStringLiteral("assets/translations")));
        Localization::instance().setLocale(AppLocale::zhCN());
    }
};

// Reads a tile's platform key from its logo path: "assets/images/platform_logos/zhihu.png" is cut
// to "zhihu.png" and then loses its last four characters, leaving "zhihu". This needs an extension
// of three letters.
QStringList bindTileKeys(const QList<PlatformBindTile*>& tiles)
{
    QStringList keys;
    for (PlatformBindTile* tile : tiles)
        keys << tile->entry().logo.section(u'/', -1).chopped(4);
    return keys;
}

TEST_F(PlatformBindPanelTest, TheGraphicAndVideoKindsShowTheirPlatformsAsTiles)
{
    PlatformBindPanel panel({nullptr, [] { return std::shared_ptr<WebView>(); }}, nullptr);
    EXPECT_EQ(panel.width(), 200);
    EXPECT_EQ(bindTileKeys(panel.tiles(QStringLiteral("graphic"))),
              (QStringList{"zhihu", "xiaohongshu", "toutiao", "baijiahao"}));
    EXPECT_EQ(bindTileKeys(panel.tiles(QStringLiteral("video"))), (QStringList{"douyin", "shipinhao"}));
    for (PlatformBindTile* tile : panel.tiles(QStringLiteral("graphic")) + panel.tiles(QStringLiteral("video"))) {
        EXPECT_EQ(tile->size(), QSize(70, 48));
        EXPECT_EQ(tile->cursor().shape(), Qt::PointingHandCursor);
        // A list of just this tile gives its key, from which the expected name is looked up.
        EXPECT_EQ(tile->entry().name, platformDisplayName(bindTileKeys({tile}).front()));
    }
}

TEST_F(PlatformBindPanelTest, UnderThePointerATileIsDrawnAt105PercentAndItsNameTurnsOver300Ms)
{
    PlatformBindPanel panel({nullptr, [] { return std::shared_ptr<WebView>(); }}, nullptr);
    test::showActive(&panel);
    PlatformBindTile* tile = panel.tiles(QStringLiteral("graphic")).front();
    const AppThemeColors& colours = themeColorsOf(tile);
    EXPECT_EQ(tile->drawnScale(), 1.0);
    EXPECT_EQ(tile->nameColour(), colours.text);

    test::pointerEnters(tile);
    // The scale is checked without moving the clock, so it must jump at once, while the colour
    // takes time.
    EXPECT_DOUBLE_EQ(tile->drawnScale(), 1.05);
    // Halfway through the 300 ms the colour must be neither the start nor the end colour. The next
    // step brings the total to 350 ms, past the end.
    advance(150);
    EXPECT_NE(tile->nameColour(), colours.text);
    EXPECT_NE(tile->nameColour(), colours.primary);
    advance(200);
    EXPECT_EQ(tile->nameColour(), colours.primary);

    test::pointerLeaves(tile);
    EXPECT_EQ(tile->drawnScale(), 1.0);
    advance(300);
    EXPECT_EQ(tile->nameColour(), colours.text);
}

TEST_F(PlatformBindPanelTest, ATapOpensTheLoginDialogOfItsPlatformForANewBinding)
{
    QWidget window;
    window.resize(1600, 900);
    int bound = 0;
    // The window is the panel's parent and owns it, and the dialog is searched for under that same
    // window.
    auto* panel = new PlatformBindPanel({nullptr, [] { return std::shared_ptr<WebView>(); }}, [&] { ++bound; }, &window);
    test::showActive(&window);
    QTest::mouseClick(panel->tiles(QStringLiteral("video")).front(), Qt::LeftButton);
    ASSERT_TRUE(test::pumpUntil([&] { return !window.findChildren<PlatformLoginBrowser*>().isEmpty(); }));
    EXPECT_EQ(window.findChildren<PlatformLoginBrowser*>().front()->page().key, QStringLiteral("douyin"));
    // Opening the dialog must not count as a binding, so the callback has not run yet.
    EXPECT_EQ(bound, 0);
}

} // namespace
} // namespace mofan
