// Renders the accounts page (without accounts; with a valid and an invalid
// one) and the login dialog over it, light and dark, to PNG files for a
// person to look at (MOFAN_SCREENSHOT_DIR, default "screenshots").
#include "accounts/services/cookie_store.h"
#include "accounts/views/platform_login_browser.h"
#include "accounts/state/platform_bloc.h"
#include "accounts/views/overview_stat_card.h"
#include "accounts/views/platform_account_list_pane.h"
#include "accounts/views/platform_accounts_page.h"
#include "accounts/views/platform_login_dialog.h"
#include "core/config/asset_path.h"
#include "core/storage/key_value_store.h"
#include "kit/dialogs/show_modal_dialog.h"
#include "kit/i18n/localization.h"
#include "kit/theme/app_theme.h"
#include "kit/theme/built_in_theme.h"
#include "kit/theme/themed_frame.h"
#include "support/api_env.h"
#include "support/async.h"
#include "support/fake_app_clock.h"
#include "support/kit_test_util.h"
#include "support/platform_sites_on_loopback.h"
#include "support/screenshots.h"

#include <QDir>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace mofan {
namespace {

using test::Reply;

// Draws the accounts page, the overview cards and the login dialog in each brightness and saves a
// PNG of each, with a few checks on list state, row count and dialog size along the way. The
// constructor signs in and loads the Chinese texts. A page test calls serve() first, so that the
// answer is ready, then framedPage(), which builds the page and waits until its list has stopped
// loading, and last save(). The page and the login dialog share one cookie store, and the
// brightness comes from the test parameter.
class PlatformAccountsScreenshots : public test::FakeAppClock,
                                    public ::testing::Test,
                                    protected test::ApiEnv,
                                    public testing::WithParamInterface<Brightness> {
protected:
    PlatformAccountsScreenshots()
    {
        signIn(Json{{"uuid", "1888081167047983104"}, {"token", "tok-1"}});
        Localization::instance().setDirectory(assetFilePath(QStringLiteral("assets/translations")));
        Localization::instance().setLocale(AppLocale::zhCN());
    }

    static Json account(const std::string& id, const std::string& platform, const std::string& name, bool invalid)
    {
        // The id goes into the middle of platform_uuid, so accounts with different ids differ
        // there too: id "1" gives "7391120458" and id "2" gives "7391220458".
        return Json{{"id", id},           {"uuid", "u"},         {"platform_uuid", "7391" + id + "20458"},
                    {"platform", platform}, {"platform_username", name}, {"platform_avatar", ""},
                    {"cookie", ""},       {"ip_address", ""},    {"created_at", "2025-01-01T00:00:00Z"},
                    {"expire_at", nullptr}, {"is_invalid", invalid}, {"user_agent", "ua"}, {"extra", "{}"}};
    }

    void serve(Json items)
    {
        // The size is read before the items are moved into the reply, since the moved-from value
        // could no longer be relied on for it.
        const auto total = std::int64_t(items.size());
        // The answer describes a single page that is both first and last, so the list has no
        // further page to ask for. Two accounts give a total of 2, an empty array a total of 0.
        server_.replyJson("GET", "/api/v1/user-platforms",
                          ok(Json{{"items", std::move(items)}, {"total", total}, {"page", 0}, {"size", 10},
                                  {"total_pages", 1}, {"max_page", 0}, {"last", true}, {"first", true},
                                  {"visible", 0}, {"error", false}, {"error_message", ""}}));
    }

    // The page in a themed window of 1280 × 800.
    std::unique_ptr<ThemedFrame> framedPage(WebViewFactory makeView = [] { return std::shared_ptr<WebView>(); })
    {
        auto frame = std::make_unique<ThemedFrame>();
        frame->setAppTheme(AppTheme::build(BuiltInTheme::defaultTheme(), GetParam()));
        frame->resize(1280, 800);
        auto* layout = new QVBoxLayout(frame.get());
        layout->setContentsMargins(0, 0, 0, 0);
        page_ = new PlatformAccountsPage(std::make_shared<PlatformBloc>(store_, PlatformAccountListPane::kPageSize),
                                         PlatformLoginSupport {store_, std::move(makeView)});
        // The layout makes the page a child of the frame, which then owns it. page_ is therefore
        // valid only while the returned frame lives.
        layout->addWidget(page_);
        test::showActive(frame.get());
        // An ASSERT cannot be used in a function that returns a value, so a list that stays in
        // loading is recorded as a failure and the frame is still returned.
        EXPECT_TRUE(test::pumpUntil(
            [&] { return page_->listPane()->shown() != PlatformAccountListPane::Shown::loading; }));
        test::processPendingEvents();
        return frame;
    }

    void save(QWidget* frame, const QString& name)
    {
        const QString mode = GetParam() == Brightness::dark ? "dark" : "light";
        // Events still queued, such as layout requests, are delivered first so that the picture
        // shows their effect.
        QCoreApplication::sendPostedEvents();
        // The mode becomes part of the name, so the two runs of a test do not overwrite each
        // other: "platform-accounts-empty" in dark mode becomes
        // "platform-accounts-empty-dark.png". A file that cannot be written fails the test.
        EXPECT_TRUE(frame->grab().toImage().save(QDir(test::screenshotDir()).filePath(name + "-" + mode + ".png")));
    }

    std::shared_ptr<CookieStore> store_ =
        std::make_shared<CookieStore>(registry_->get<KeyValueStore>(), QByteArray("0123456789abc"));
    PlatformAccountsPage* page_ = nullptr;
};

TEST_P(PlatformAccountsScreenshots, EmptyPage)
{
    serve(Json::array());
    auto frame = framedPage();
    EXPECT_EQ(page_->listPane()->shown(), PlatformAccountListPane::Shown::empty);
    save(frame.get(), QStringLiteral("platform-accounts-empty"));
}

TEST_P(PlatformAccountsScreenshots, AValidAndAnInvalidAccount)
{
    serve(Json::array({account("1", "zhihu", "墨帆写作", false), account("2", "douyin", "小帆的视频号", true)}));
    auto frame = framedPage();
    // The assertion ends the test before save(), so no picture is written of a list with the wrong
    // number of rows.
    ASSERT_EQ(page_->listPane()->rows().size(), 2);
    save(frame.get(), QStringLiteral("platform-accounts-list"));
}

// The cards need neither the server nor the page: they stand in a frame of their own with fixed
// values. In the first card the 3 active and 1 inactive accounts add up to its value of 4.
TEST_P(PlatformAccountsScreenshots, OverviewCards)
{
    ThemedFrame frame;
    frame.setAppTheme(AppTheme::build(BuiltInTheme::defaultTheme(), GetParam()));
    frame.resize(720, 160);
    auto* row = new QHBoxLayout(&frame);
    row->addWidget(new OverviewStatCard({.title = QStringLiteral("账号总数"), .value = QStringLiteral("4"),
                                         .kind = OverviewStatCardKind::account,
                                         .extra = Json{{"activeCount", 3}, {"inactiveCount", 1}}}));
    row->addWidget(new OverviewStatCard({.title = QStringLiteral("总粉丝数"), .value = QStringLiteral("1.5万"),
                                         .extra = Json{{"yesterday", 123}}}));
    row->addWidget(new OverviewStatCard({.title = QStringLiteral("总收益"), .value = QStringLiteral("1234.50"),
                                         .extra = Json{{"yesterday", 12.5}}}));
    test::showActive(&frame);
    save(&frame, QStringLiteral("overview-stat-cards"));
}

TEST_P(PlatformAccountsScreenshots, LoginDialog)
{
    // One view is made and disposed of as a trial. If that throws, the test is skipped instead of
    // failing on a build that cannot run the engine.
    try {
        test::runTask(disposeWebViewController(defaultWebViewFactory()()));
    } catch (const std::exception& e) {
        GTEST_SKIP() << "no web engine in this build: " << e.what();
    }
    // The server is declared before the site mapping and the frame, so it is destroyed after both
    // and is still there while the page goes away.
    test::TestServer pages;
    test::PlatformSitesOnLoopback sites(pages);
    pages.reply("GET", "/creator/manage/creation/article",
                Reply::text("<html><body style='font-family:sans-serif;background:#f4f6f9'>"
                            "<div style='margin:120px auto;width:360px;padding:32px;background:#fff;border-radius:12px'>"
                            "<h2>登录知乎</h2><input placeholder='手机号' style='width:100%;height:36px'>"
                            "<button style='margin-top:16px;width:100%;height:40px;background:#1772f6;color:#fff;border:0'>"
                            "登录</button></div></body></html>",
                            200, "text/html; charset=utf-8"));
    serve(Json::array({account("1", "zhihu", "墨帆写作", false)}));
    auto frame = framedPage(defaultWebViewFactory());
    openPlatformLogin(frame.get(), *platformLoginPageFor(QStringLiteral("zhihu")), std::nullopt, nullptr,
                      PlatformLoginSupport {store_, defaultWebViewFactory()});
    PlatformLoginBrowser* browser = nullptr;
    // Both conditions are needed: the browser has to appear in the widget tree, and its web widget
    // may follow later. The limit is a minute because a real engine starts here.
    ASSERT_TRUE(test::pumpUntil([&] {
        const auto found = frame->findChildren<PlatformLoginBrowser*>();
        browser = found.isEmpty() ? nullptr : found.front();
        return browser && browser->webWidget();
    }, 60000));
    // The request shows that the login page is being loaded, not that it has been painted, which
    // is why a further wait follows.
    ASSERT_TRUE(pages.waitForRequestsTo("/creator/manage/creation/article", 1, 60000));
    // The window is 1280 × 800, and 0.8 of each side gives 1024 × 640.
    EXPECT_EQ(browser->parentWidget()->size(), QSize(1024, 640)) << "four fifths of the window";
    // The engine paints the loaded page in its own time.
    (void)test::pumpUntil([] { return false; }, 1000);
    fakeClock->advance(400); // the barrier's fade
    save(frame.get(), QStringLiteral("platform-login-dialog"));
    closeModalDialog(browser);
    // Waits for the browser to leave the tree while the server, the site mapping and the frame
    // still exist.
    ASSERT_TRUE(test::pumpUntil([&] { return frame->findChildren<PlatformLoginBrowser*>().isEmpty(); }));
}

// Each test above runs once per value, so every picture is made in light and in dark.
INSTANTIATE_TEST_SUITE_P(Modes, PlatformAccountsScreenshots, testing::Values(Brightness::light, Brightness::dark));

} // namespace
} // namespace mofan
