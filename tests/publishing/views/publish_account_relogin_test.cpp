// The re-login of an expired account from the account panel: nothing for a
// record without its account, and on the real web engine (skipped without
// one) the stored cookies preset before the platform's page loads, then the
// records read again. Apart from the panel's other tests because the engine
// runs here (scripts/sanitize names the programs that run it).
#include "publishing/views/publish_account_panel.h"

#include "accounts/views/platform_login_browser.h"
#include "kit/dialogs/show_modal_dialog.h"
#include "kit/images/general_image.h"
#include "publishing/state/publish_platform_keys.h"
#include "publishing/views/publish_account_panel_env.h"
#include "publishing/views/publish_account_panel_parts.h"
#include "support/platform_sites_on_loopback.h"
#include "support/strip_ansi.h"
#include "support/udp_log_listener.h"

#include <QTest>

#include <algorithm>

namespace mofan {
namespace {

using test::panelAccount;
using test::panelDocument;
using test::panelRecord;
using test::panelStateWith;

// The env base supplies the panel, its bloc, the host widget and server_. The tests differ in how
// they reach the re-login: one calls the panel's method directly, the other clicks the avatar's
// button.
class PublishAccountReloginTest : public ::testing::Test, protected test::PublishAccountPanelEnv {
protected:
    // Fills only the account list. The records come from each test through panelStateWith, so a
    // record can carry an account that differs from the z1 listed here.
    static PublishIIState zhihuAccounts()
    {
        PublishIIState state;
        state.platforms = {panelAccount("z1", "zhihu"), panelAccount("z2", "zhihu")};
        return state;
    }
};

TEST_F(PublishAccountReloginTest, AReLoginOfARecordWithoutItsAccountOpensNothing)
{
    // Both records lack their account in different ways: r1 is made from an expired account and
    // still must offer no button, while r2 has none at all and its avatar must look empty.
    PublishIIState state = panelStateWith(zhihuAccounts(), {panelRecord("zhihu", "r1", panelAccount("z1", "zhihu", true), false),
                                                           panelRecord("zhihu", "r2", std::nullopt)});
    state.openPlatform = "zhihu";
    open(panelDocument("doc1"), state);
    ASSERT_EQ(panel_->avatars().size(), 2);
    EXPECT_FALSE(panel_->avatars()[0]->reloginButton()) << "without the account its expiry is unknown";
    EXPECT_FALSE(panel_->avatars()[1]->look().hasAccount);
    EXPECT_EQ(panel_->avatars()[1]->picture()->toolTip(), "");

    // No button exists to click, so the method is called for each bound record. The refusal must
    // therefore sit in reloginAccount itself and not only in the hidden button.
    for (const PublishRecord& record : boundAccountsOf(bloc_->state(), "zhihu"))
        test::runTask(panel_->reloginAccount(record));
    test::processPendingEvents();
    EXPECT_TRUE(host_.findChildren<PlatformLoginBrowser*>().isEmpty());
    EXPECT_EQ(server_.requestCount(PublishIIBloc::kViewDataPath), 0u);
}

TEST_F(PublishAccountReloginTest, AnAuthorisedReLoginPresetsTheAccountsCookiesThenRefreshesTheRecords)
{
    try {
        // Making and disposing one view shows whether an engine is there. The factory's exception
        // becomes a skip before any server or panel is set up.
        test::runTask(disposeWebViewController(defaultWebViewFactory()()));
    } catch (const std::exception& e) {
        GTEST_SKIP() << "no web engine in this build: " << e.what();
    }
    test::TestServer pages;
    test::PlatformSitesOnLoopback sites(pages);
    test::UdpLogListener logs;
    pages.reply("GET", "/creator/manage/creation/article", test::Reply::text("<html>zhihu</html>", 200, "text/html"));
    // The platform's "who am I" answer depends on the cookie sent: the user only with the stored
    // value, otherwise an error object. The login can thus succeed only if the preset cookie
    // reached the engine.
    pages.handle("GET", "/api/v4/me", [](const test::RecordedRequest& request) {
        if (request.header("Cookie").find("z_c0=ok-stored") != std::string::npos)
            return test::Reply::json(Json{{"name", "知乎用户"}, {"avatar_url", "https://z/a"}, {"uid", "zu1"}});
        return test::Reply::json(Json{{"error", Json{{"code", 100}}}});
    });
    server_.replyJson("POST", "/api/v1/update-or-save-cookie", ok(nullptr));
    // The domain has to be the loopback host that serves the pages, or the engine would not send
    // the cookie with the page request.
    const Json cookies = Json::array({Json{{"domain", "127.0.0.1"}, {"name", "z_c0"}, {"path", "/"}, {"value", "ok-stored"}}});
    // The account holds its cookies encrypted. The plain value expected in the page request's
    // header proves that the re-login decrypted them.
    const Result<QString> sealed = test::runTask(cookies_->encryptCookies(jsonToText(cookies)));
    ASSERT_TRUE(sealed.isRight());

    const PlatformEntity expired = panelAccount("z1", "zhihu", true, sealed.value().toStdString());
    PublishIIState state = panelStateWith(zhihuAccounts(), {panelRecord("zhihu", "r1", expired)});
    state.openPlatform = "zhihu";
    PublishAccountPanelServices withEngine = services();
    // Only the view factory is replaced; the other services stay those of the env.
    withEngine.login.makeView = defaultWebViewFactory();
    open(panelDocument("doc1"), state, withEngine);
    ASSERT_TRUE(panel_->avatars()[0]->reloginButton());
    QTest::mouseClick(panel_->avatars()[0]->reloginButton(), Qt::LeftButton);

    ASSERT_TRUE(pages.waitForRequestsTo("/creator/manage/creation/article", 1, 60000));
    EXPECT_EQ(pages.requestsTo("/creator/manage/creation/article").front().header("Cookie"), "z_c0=ok-stored")
        << "the account's cookies are in the view before the page loads";
    // The records are read again for the same document once the login is through, so this request
    // also marks the end of the authorisation.
    ASSERT_TRUE(server_.waitForRequestsTo(PublishIIBloc::kViewDataPath, 1, 60000));
    EXPECT_EQ(server_.requestsTo(PublishIIBloc::kViewDataPath).front().json(), (Json{{"view_id", "doc1"}}));
    // The log lines carry terminal colour codes, which would break up the searched text. The
    // closing "true" is the result handed to the callback.
    ASSERT_TRUE(test::pumpUntil(
        [&] { return test::stripAnsi(logs.lines()).contains(QStringLiteral("发布页面更新成功, 执行回调函数: true")); },
        60000));

    // Weak pointers let the test watch the views without keeping them alive. They are gathered
    // before the dialogs close, while the browsers can still be found under the host.
    QList<std::weak_ptr<WebView>> views;
    for (PlatformLoginBrowser* browser : host_.findChildren<PlatformLoginBrowser*>())
        views.append(browser->webView());
    for (QWidget* shown : host_.findChildren<QWidget*>(QStringLiteral("platformLoginDialog")))
        closeModalDialog(shown);
    // Views may go some turns after their dialog closes. Waiting here ends the engine's pages
    // before the local servers they talk to are destroyed.
    EXPECT_TRUE(test::pumpUntil(
        [&] { return std::all_of(views.begin(), views.end(), [](const auto& view) { return view.expired(); }); },
        60000));
}

} // namespace
} // namespace mofan
