// The login entries of the account screens and the dialog that hosts the
// login browser (with a web view maker that makes none, so no engine starts).
#include "accounts/views/platform_login_dialog.h"

#include "accounts/platform_names.h"
#include "accounts/views/platform_login_browser.h"
#include "core/config/asset_path.h"
#include "kit/i18n/localization.h"
#include "kit/overlay/overlay_layer.h"
#include "support/async.h"
#include "support/kit_test_util.h"

#include <QPointer>
#include <QTest>

#include <gtest/gtest.h>

namespace mofan {
namespace {

// Checks which login entries each media kind offers, what an entry carries, and how the dialog it
// opens is sized and closed. The entries are made for a shown host window, and calling an entry's
// action opens the dialog inside that window, where browsers() finds it. This helper supplies no
// cookie store and a maker that returns a null view, which is enough for the tests here.
PlatformLoginSupport noEngineLoginSupport()
{
    return {nullptr, [] { return std::shared_ptr<WebView>(); }};
}

class PlatformLoginDialogTest : public ::testing::Test {
protected:
    PlatformLoginDialogTest()
    {
        Localization::instance().setDirectory(assetFilePath(QStringLiteral("assets/translations")));
        Localization::instance().setLocale(AppLocale::zhCN());
        host_.resize(1600, 900);
        test::showActive(&host_);
    }

    QList<PlatformLoginBrowser*> browsers() const { return host_.findChildren<PlatformLoginBrowser*>(); }

    QWidget host_;
};

TEST_F(PlatformLoginDialogTest, AnEntryCarriesTheTranslatedNameAndTheLogoOfItsKey)
{
    const PlatformLoginEntry weixin = createPlatformLoginEntry(&host_, QStringLiteral("weixin"), noEngineLoginSupport());
    EXPECT_EQ(weixin.name, platformDisplayName(QStringLiteral("weixin")));
    EXPECT_NE(weixin.name, QStringLiteral("公众号"));
    EXPECT_EQ(weixin.logo, QStringLiteral("assets/images/platform_logos/weixin.png"));

    // Keys are case-sensitive: "Douyin" has no login page although "douyin" has one. The entry
    // still gets an action that can be called.
    const PlatformLoginEntry unknown = createPlatformLoginEntry(&host_, QStringLiteral("Douyin"), noEngineLoginSupport());
    ASSERT_TRUE(unknown.action);
    unknown.action(std::nullopt, nullptr);
    // A dialog opened with a delay would appear during these events, so the check for none comes
    // after them.
    test::processPendingEvents();
    EXPECT_TRUE(browsers().isEmpty()) << "a key without a login page opens nothing";
}

TEST_F(PlatformLoginDialogTest, TheMediaKindsOfferTheirPlatformsInOrderEachWithAShippedLogo)
{
    // The order of the keys matters, because entries are compared by position. The last two kinds
    // offer nothing and must give empty lists.
    const std::pair<const char*, QStringList> cases[] = {
        {"graphic", {"zhihu", "xiaohongshu", "toutiao", "baijiahao"}},
        {"video", {"douyin", "shipinhao"}},
        {"capable", {"zhihu", "xiaohongshu", "toutiao", "douyin", "kuaishou", "shipinhao"}},
        {"only_manager", {"baijiahao", "bilibili", "weixin", "yidianhao", "weibo", "wangyi", "pinduoduo", "souhuhao"}},
        {"graphic_video", {}},
        {"other", {}},
    };
    for (const auto& [kind, keys] : cases) {
        SCOPED_TRACE(kind);
        EXPECT_EQ(platformKeysOfMediaKind(QString::fromUtf8(kind)), keys);
        const QList<PlatformLoginEntry> entries =
            platformLoginEntriesFor(QString::fromUtf8(kind), &host_, noEngineLoginSupport());
        // Stops on a different length, so the index below stays within both lists.
        ASSERT_EQ(entries.size(), keys.size());
        for (qsizetype i = 0; i < keys.size(); ++i) {
            EXPECT_EQ(entries[i].name, platformDisplayName(keys[i]));
            // The image is null when the file is missing or cannot be decoded, so this loads each
            // logo for real.
            EXPECT_FALSE(QImage(assetFilePath(entries[i].logo)).isNull()) << entries[i].logo.toStdString();
        }
    }
}

TEST_F(PlatformLoginDialogTest, TheDialogTakesFourFifthsOfTheWindowAndAClickBesideItClosesIt)
{
    const PlatformLoginEntry douyin = createPlatformLoginEntry(&host_, QStringLiteral("douyin"), noEngineLoginSupport());
    bool called = false;
    douyin.action(std::nullopt, [&](bool) { called = true; });
    ASSERT_TRUE(test::pumpUntil([&] { return browsers().size() == 1; }));
    // The guarded pointer turns null when the browser is deleted, which the end of the test waits
    // for.
    QPointer<PlatformLoginBrowser> browser = browsers().front();
    EXPECT_EQ(browser->page(), *platformLoginPageFor(QStringLiteral("douyin")));
    QWidget* dialog = browser->parentWidget();
    // Four fifths of 1600 × 900 is 1280 × 720. The size is checked again after further events, as
    // a later layout run could change it.
    ASSERT_TRUE(test::pumpUntil([&] { return dialog->size() == QSize(1280, 720); })) << dialog->width() << "x"
                                                                                      << dialog->height();
    test::processPendingEvents();
    EXPECT_EQ(dialog->size(), QSize(1280, 720)) << "the barrier's layout keeps it";
    EXPECT_EQ(dialog->geometry().center(), QRect(QPoint(0, 0), host_.size()).center());

    // The open dialog has to follow the window: 1000 × 500 gives 800 × 400.
    host_.resize(1000, 500);
    ASSERT_TRUE(test::pumpUntil([&] { return dialog->size() == QSize(800, 400); }));
    test::processPendingEvents();
    EXPECT_EQ(dialog->size(), QSize(800, 400));

    const auto entries = OverlayLayer::of(&host_)->entries();
    ASSERT_FALSE(entries.isEmpty());
    // The centred 800 × 400 dialog starts at x 100 and y 50 in the 1000 × 500 window, so the point
    // (2, 2) lies beside it.
    QTest::mouseClick(entries.front(), Qt::LeftButton, {}, QPoint(2, 2));
    ASSERT_TRUE(test::pumpUntil([&] { return browser.isNull(); }));
    EXPECT_FALSE(called) << "a dialog closed before any login calls nothing";
}

} // namespace
} // namespace mofan
