// The accounts page against the loopback server as the API and the platform
// sites: what shows for each state, the search, the status filter, the
// pager, the one-key check, deletion, re-login and a failed first load.
#include "accounts/views/platform_accounts_page.h"

#include "accounts/services/cookie_store.h"
#include "accounts/views/platform_login_browser.h"
#include "accounts/state/platform_bloc.h"
#include "accounts/views/platform_account_list_pane.h"
#include "accounts/views/platform_bind_panel.h"
#include "core/config/asset_path.h"
#include "core/storage/key_value_store.h"
#include "kit/buttons/general_button.h"
#include "kit/i18n/localization.h"
#include "kit/inputs/app_text_field.h"
#include "kit/dialogs/show_modal_dialog.h"
#include "kit/focus/focus_node.h"
#include "kit/inputs/text_controller.h"
#include "kit/overlay/overlay_layer.h"
#include "kit/pagination/page_number_bar.h"
#include "kit/text/general_text.h"
#include "records/json_read.h"
#include "support/api_env.h"
#include "support/async.h"
#include "support/console_capture.h"
#include "support/kit_test_util.h"
#include "support/platform_sites_on_loopback.h"

#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QTest>

#include <gtest/gtest.h>

namespace mofan {
namespace {

using test::Reply;
using test::runTask;

// Works the accounts page through its widgets and checks the requests that arrive at the loopback
// server. A test scripts the list reply first and then calls openPage, which returns once the pane
// has left its loading state. To check an action, it takes listRequests beforehand and hands that
// count to nextListRequest, which waits for one more request and returns the latest. The page and
// the sealed helper share one cookie store, so cookies encrypted for a scripted reply can be
// opened by the page.
constexpr const char* kPageAccountsPath = "/api/v1/user-platforms";

class PlatformAccountsPageTest : public ::testing::Test, protected test::ApiEnv {
protected:
    // Signs in and fixes the language before a page is built, since several tests compare the
    // shown text with Chinese literals.
    PlatformAccountsPageTest()
    {
        signIn(Json{{"uuid", "1888081167047983104"}, {"token", "tok-1"}});
        Localization::instance().setDirectory(assetFilePath(QStringLiteral("assets/translations")));
        Localization::instance().setLocale(AppLocale::zhCN());
    }
    // Deletes the page while the store, the site redirection and the server still exist, then runs
    // the events it left queued. For a test that skipped before openPage the pointer is null, and
    // deleting null does nothing.
    ~PlatformAccountsPageTest() override
    {
        delete page_;
        test::processPendingEvents();
    }

    // Derives the id, platform uuid and username from n: 2 gives "2", "p2" and "用户2". The cookie
    // is the text as the server stores it, so a test passes either a sealed list or something
    // unreadable.
    static Json account(int n, bool invalid = false, const std::string& platform = "zhihu", const QString& cookie = {})
    {
        const std::string id = std::to_string(n);
        return Json{{"id", id},
                    {"uuid", "1888081167047983104"},
                    {"platform_uuid", "p" + id},
                    {"platform", platform},
                    {"platform_username", "用户" + id},
                    {"platform_avatar", ""},
                    {"cookie", cookie.toStdString()},
                    {"ip_address", ""},
                    {"created_at", "2025-01-01T00:00:00Z"},
                    {"expire_at", nullptr},
                    {"is_invalid", invalid},
                    {"user_agent", "ua"},
                    {"extra", "{}"}};
    }

    // Wraps the items in the paging envelope. Apart from the items, just the total varies:
    // total_pages stays 1 even for 11 accounts, so a pane showing two pages cannot have taken its
    // page count from that field.
    static Json accountPage(Json items, std::int64_t total)
    {
        return Json{{"items", std::move(items)}, {"total", total}, {"page", 0},       {"size", 10},
                    {"total_pages", 1},          {"max_page", 0},  {"last", true},   {"first", true},
                    {"visible", 0},              {"error", false}, {"error_message", ""}};
    }

    // The server holds `count` accounts (the first ten on any page asked).
    void serveAccounts(int count)
    {
        Json items = Json::array();
        // Even numbers are invalid, so three accounts give valid, invalid, valid. The rows stop at
        // ten while the total still reports the full count.
        for (int n = 1; n <= std::min(count, 10); ++n)
            items.push_back(account(n, n % 2 == 0));
        server_.replyJson("GET", kPageAccountsPath, ok(accountPage(std::move(items), count)));
    }

    QString sealed(const Json& list)
    {
        // Encrypts with the page's own store, as another key would make the text unreadable to it.
        // A fatal assertion cannot be used in a function that returns a value, so a failure is
        // recorded and an empty string goes back.
        const Result<QString> text = runTask(store_->encryptCookies(jsonToText(list)));
        EXPECT_TRUE(text.isRight());
        return text.isRight() ? text.value() : QString();
    }

    // Opens the page and waits for its first load.
    void openPage(WebViewFactory makeView = [] { return std::shared_ptr<WebView>(); })
    {
        // The page size comes from the pane's constant, which is where size=10 in the expected
        // queries originates. The page has no parent widget, so the fixture has to delete it.
        page_ = new PlatformAccountsPage(std::make_shared<PlatformBloc>(store_, PlatformAccountListPane::kPageSize),
                                         PlatformLoginSupport {store_, std::move(makeView)});
        page_->resize(1200, 800);
        test::showActive(page_);
        // A failed assertion here leaves this helper but not the calling test, which then carries
        // on with its own checks.
        ASSERT_TRUE(server_.waitForRequestsTo(kPageAccountsPath, 1));
        // The request reaching the server does not mean its reply has been handled. Any state
        // other than loading ends the wait, so an empty or failed load gets through as well.
        ASSERT_TRUE(test::pumpUntil([&] { return pane()->shown() != PlatformAccountListPane::Shown::loading; }));
    }

    PlatformAccountListPane* pane() const { return page_->listPane(); }

    // Waits for the next list request and the state it brings.
    test::RecordedRequest nextListRequest(std::size_t before)
    {
        // The count must be taken before the action. Taken afterwards, it could already include
        // the request, and this would wait for one that does not come.
        EXPECT_TRUE(server_.waitForRequestsTo(kPageAccountsPath, before + 1));
        test::processPendingEvents();
        const auto all = server_.requestsTo(kPageAccountsPath);
        return all.empty() ? test::RecordedRequest() : all.back();
    }

    std::size_t listRequests() const { return server_.requestCount(kPageAccountsPath); }

    static std::string query(const test::RecordedRequest& request)
    {
        // Keeps the raw text after the question mark, so the checks cover the parameter order and
        // the difference between an empty value and the word null.
        const auto at = request.target.find('?');
        return at == std::string::npos ? std::string() : request.target.substr(at + 1);
    }

    std::shared_ptr<CookieStore> store_ =
        std::make_shared<CookieStore>(registry_->get<KeyValueStore>(), QByteArray("0123456789abc"));
    // Shares the API's server, so a platform path such as /api/v4/me is scripted and counted in
    // the same place.
    test::PlatformSitesOnLoopback sites_{server_};
    PlatformAccountsPage* page_ = nullptr;
};

TEST_F(PlatformAccountsPageTest, WithoutAccountsOnlyTheEmptyStateShows)
{
    serveAccounts(0);
    openPage();
    // The first load sends the word null for the three filters, whereas a search from the pane
    // sends empty values. Later tests use this to tell the two apart.
    EXPECT_EQ(query(server_.requestsTo(kPageAccountsPath).front()),
              "page=0&size=10&platform=null&username=null&invalid=null");
    EXPECT_EQ(pane()->shown(), PlatformAccountListPane::Shown::empty);
    EXPECT_TRUE(pane()->emptyState()->isVisible());
    EXPECT_FALSE(pane()->toolbar()->isVisible());
    QStringList texts;
    for (GeneralText* text : pane()->emptyState()->findChildren<GeneralText*>())
        texts << text->text();
    EXPECT_EQ(texts, (QStringList{i18n("emptyStates.bindAccountHintTitle"), i18n("emptyStates.bindAccountHintText")}));
    // If the lookup returned the bare key, both sides of the comparison above would be equal and
    // it would pass. This line rules that out.
    EXPECT_NE(texts.front(), QStringLiteral("emptyStates.bindAccountHintTitle"));
    const auto* picture = pane()->emptyState()->findChild<QLabel*>(QStringLiteral("emptyPicture"));
    ASSERT_NE(picture, nullptr);
    EXPECT_FALSE(picture->pixmap().isNull()) << "empty-states-1.png ships";
}

TEST_F(PlatformAccountsPageTest, ElevenAccountsMakeTwoPagesAndPageTwoIsAskedAsPageOneOfTen)
{
    serveAccounts(11);
    openPage();
    ASSERT_EQ(pane()->shown(), PlatformAccountListPane::Shown::table);
    EXPECT_EQ(pane()->rows().size(), 10);
    EXPECT_EQ(pane()->rowViews().size(), 10);
    // 11 accounts at 10 a page make one full page and a second one holding the last account.
    EXPECT_EQ(pane()->totalPages(), 2);
    EXPECT_TRUE(pane()->pager()->isVisible());
    ASSERT_EQ(pane()->pager()->pageButtons().size(), 2);
    // A row carries fewer fields than the served account and renames some of them:
    // platform_username becomes userName and is_invalid becomes isInvalid.
    EXPECT_EQ(pane()->rows()[0].toJson(),
              (Json{{"id", "1"}, {"platform_uuid", "p1"}, {"userName", "用户1"}, {"avatar", ""}, {"isInvalid", false},
                    {"platform", "zhihu"}, {"cookie", ""}}));

    const std::size_t before = listRequests();
    QTest::mouseClick(pane()->pager()->pageButtons()[1], Qt::LeftButton);
    // The pane counts pages from 1 and the server from 0, so the second button asks for page=1
    // while currentPage reports 2.
    EXPECT_EQ(query(nextListRequest(before)), "page=1&size=10&platform=&username=&invalid=");
    EXPECT_EQ(pane()->currentPage(), 2);
    EXPECT_EQ(pane()->pager()->currentPage(), 2);
}

TEST_F(PlatformAccountsPageTest, TheSearchRunsOncePerFocusLossAndNeverWhileTyping)
{
    serveAccounts(3);
    openPage();
    QLineEdit* field = pane()->searchField()->findChild<QLineEdit*>();
    ASSERT_NE(field, nullptr);
    pane()->searchField()->focusNode()->requestFocus();
    ASSERT_TRUE(test::pumpUntil([&] { return field->hasFocus(); }));
    // Taken after the field has focus, so whatever gaining focus might send is not charged to the
    // typing.
    const std::size_t before = listRequests();
    QTest::keyClicks(field, QStringLiteral("abc"));
    test::processPendingEvents();
    EXPECT_EQ(listRequests(), before) << "typing alone does not search";
    EXPECT_TRUE(pane()->clearSearchButton()->isVisible());

    QTest::keyClick(field, Qt::Key_Return);
    EXPECT_EQ(query(nextListRequest(before)), "page=0&size=10&platform=&username=abc&invalid=");
    EXPECT_FALSE(field->hasFocus());
    // Moves the focus on after Enter has already dropped it, so that a duplicate search would show
    // up in the count.
    pane()->resetButton()->setFocus();
    test::processPendingEvents();
    EXPECT_EQ(listRequests(), before + 1) << "Enter and the focus loss it brings search once";

    // The text is still "abc", so this round shows that losing focus searches again even when
    // nothing was edited.
    pane()->searchField()->focusNode()->requestFocus();
    ASSERT_TRUE(test::pumpUntil([&] { return field->hasFocus(); }));
    pane()->resetButton()->setFocus();
    EXPECT_EQ(query(nextListRequest(before + 1)), "page=0&size=10&platform=&username=abc&invalid=");
    EXPECT_EQ(listRequests(), before + 2);
}

TEST_F(PlatformAccountsPageTest, AStatusIsEmptyBeforeAChoiceAndAbsentAfterAReset)
{
    serveAccounts(3);
    openPage();
    // An empty string and a null are different states here: the query writes the first as nothing
    // and the second as the word null.
    EXPECT_EQ(pane()->status(), Nullable<QString>(QString()));
    struct Step {
        const char* what;
        std::function<void()> act;
        std::string query;
    };
    // The steps run in order on one page, each starting from the state the last one left. The
    // dropdown's index is the reverse of the value sent: item 0 sends invalid=1 and item 1 sends
    // invalid=0.
    const Step steps[] = {
        {"a search before any choice", [&] { pane()->searchPlatformAccounts(); },
         "page=0&size=10&platform=&username=&invalid="},
        {"choosing 已失效", [&] { pane()->statusDropdown()->handleSelectItem(0); },
         "page=0&size=10&platform=&username=&invalid=1"},
        {"choosing 登录成功", [&] { pane()->statusDropdown()->handleSelectItem(1); },
         "page=0&size=10&platform=&username=&invalid=0"},
        {"reset", [&] { QTest::mouseClick(pane()->resetButton(), Qt::LeftButton); },
         "page=0&size=10&platform=&username=&invalid=null"},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        const std::size_t before = listRequests();
        step.act();
        EXPECT_EQ(query(nextListRequest(before)), step.query);
        EXPECT_EQ(pane()->currentPage(), 1);
    }
    // Reset leaves a null, not the empty string the page started with, so the status does not
    // return to its initial value.
    EXPECT_EQ(pane()->status(), Nullable<QString>());
    EXPECT_EQ(pane()->statusDropdown()->selectedKey(), std::nullopt);
}

TEST_F(PlatformAccountsPageTest, ASearchFindingNothingShowsTheToolbarAndAnEmptyTableWithoutPager)
{
    serveAccounts(3);
    openPage();
    // Replaced after the page has opened with three accounts. Served from the start, an empty list
    // would bring up the empty state instead of the table.
    server_.replyJson("GET", kPageAccountsPath, ok(accountPage(Json::array(), 0)));
    pane()->searchField()->controller()->setText(QStringLiteral("nobody"));
    const std::size_t before = listRequests();
    pane()->searchPlatformAccounts();
    nextListRequest(before);
    // Waits for the rows to go, since the arrival of the request alone does not prove that the
    // reply has been applied.
    ASSERT_TRUE(test::pumpUntil([&] { return pane()->rows().isEmpty(); }));
    // The empty state hides the toolbar, so staying in the table state is what keeps the search
    // and the reset within reach.
    EXPECT_EQ(pane()->shown(), PlatformAccountListPane::Shown::table);
    EXPECT_TRUE(pane()->toolbar()->isVisible());
    EXPECT_TRUE(pane()->rowViews().isEmpty());
    EXPECT_FALSE(pane()->pager()->isVisible());
}

TEST_F(PlatformAccountsPageTest, DeletingAsksNothingAndReloadsTheShownPage)
{
    serveAccounts(3);
    server_.replyJson("POST", "/api/v1/delete-user-platform", ok(nullptr));
    openPage();
    const std::size_t before = listRequests();
    // The button is picked by row, counted from 0, while ids start at 1, so row 1 deletes the
    // account with id "2".
    QTest::mouseClick(pane()->deleteButton(1), Qt::LeftButton);
    ASSERT_TRUE(server_.waitForRequestsTo("/api/v1/delete-user-platform", 1));
    EXPECT_EQ(server_.requestsTo("/api/v1/delete-user-platform").front().json(), (Json{{"id", "2"}}));
    // With no search or paging done, the reload repeats the query of the first load, nulls
    // included.
    EXPECT_EQ(query(nextListRequest(before)), "page=0&size=10&platform=null&username=null&invalid=null");
    EXPECT_TRUE(OverlayLayer::of(page_)->entries().isEmpty()) << "nothing was asked";
}

TEST_F(PlatformAccountsPageTest, ASecondPressOfTheCheckWhileItRunsDoesNothing)
{
    const Json stored = Json::array({Json{{"domain", ".zhihu.com"}, {"expiresDate", nullptr}, {"isHttpOnly", nullptr},
                                          {"isSecure", nullptr}, {"isSessionOnly", nullptr}, {"name", "z_c0"},
                                          {"path", nullptr}, {"sameSite", nullptr}, {"value", "ok"}}});
    server_.replyJson("GET", kPageAccountsPath, ok(accountPage(Json::array({account(1, false, "zhihu", sealed(stored))}), 1)));
    server_.replyJson("POST", "/api/v1/update-cookie", ok(nullptr));
    // An open stream keeps the lookup unanswered until the test pushes a body, which holds the
    // check in its running state for the second press.
    const auto lookup = server_.openStream("GET", "/api/v4/me", "application/json");
    openPage();

    GeneralButton* check = pane()->checkButton();
    QTest::mouseClick(check, Qt::LeftButton);
    ASSERT_TRUE(server_.waitForRequestsTo("/api/v4/me", 1));
    // The button must already show its loading state, otherwise the second press might come before
    // the check counts as running.
    ASSERT_TRUE(test::pumpUntil([&] { return check->isLoading(); }));
    QTest::mouseClick(check, Qt::LeftButton);
    // Gives a wrongly started second check the chance to send its lookup while the first is still
    // held.
    test::processPendingEvents();

    // Pushing the user and closing the stream completes the lookup, and the check can then report
    // its result.
    lookup->push(R"({"name":"知乎用户","avatar_url":"https://z/a","uid":"zu1"})");
    lookup->close();
    ASSERT_TRUE(server_.waitForRequestsTo("/api/v1/update-cookie", 1));
    ASSERT_TRUE(test::pumpUntil([&] { return !check->isLoading(); }));
    // Runs what is still queued before counting, so a late second request would be included.
    test::processPendingEvents();
    EXPECT_EQ(server_.requestCount("/api/v4/me"), 1u);
    EXPECT_EQ(server_.requestCount("/api/v1/update-cookie"), 1u);
    // The lookup named a user, so the batch holds the one account with is_invalid false.
    EXPECT_EQ(server_.requestsTo("/api/v1/update-cookie").front().json(),
              (Json{{"user_cookie_update_batch", Json::array({Json{{"id", "1"}, {"is_invalid", false}}})}}));
}

TEST_F(PlatformAccountsPageTest, AFailedFirstLoadShowsTheErrorAndRetrySendsTheFirstLoadAgain)
{
    server_.replyJson("GET", kPageAccountsPath, refused("服务繁忙"));
    openPage();
    ASSERT_TRUE(test::pumpUntil([&] { return pane()->shown() == PlatformAccountListPane::Shown::failed; }));
    // The pane shows its own general message, not the text the server refused with.
    EXPECT_EQ(pane()->errorText()->text(), QStringLiteral("网络请求失败，请稍后重试"));
    EXPECT_EQ(pane()->retryButton()->params().text, QStringLiteral("重试"));

    // The new reply has to be in place before the click, or the retry would be refused too.
    serveAccounts(2);
    const std::size_t before = listRequests();
    QTest::mouseClick(pane()->retryButton(), Qt::LeftButton);
    // The nulls show that retry repeats the first load and is not a search, which would send empty
    // values.
    EXPECT_EQ(query(nextListRequest(before)), "page=0&size=10&platform=null&username=null&invalid=null");
    ASSERT_TRUE(test::pumpUntil([&] { return pane()->shown() == PlatformAccountListPane::Shown::table; }));
    EXPECT_EQ(pane()->rows().size(), 2);
}

TEST_F(PlatformAccountsPageTest, ValidAndInvalidRowsOfferAccessOrReLoginAndAStoredTextThatDoesNotOpenStillOpensTheDialog)
{
    // The second account's cookie did not come from the sealed helper, so it stands for a stored
    // text that cannot be decrypted.
    server_.replyJson("GET", kPageAccountsPath,
                      ok(accountPage(Json::array({account(1, false), account(2, true, "douyin", "garbage")}), 2)));
    openPage();
    ASSERT_EQ(pane()->rows().size(), 2);
    EXPECT_EQ(pane()->openButton(0)->params().text, i18n("platform.left.top_access"));
    EXPECT_EQ(pane()->openButton(0)->params().type, ButtonType::primary);
    EXPECT_EQ(pane()->openButton(1)->params().text, i18n("platform.right.reLogin"));
    EXPECT_EQ(pane()->openButton(1)->params().type, ButtonType::outline);

    QTest::mouseClick(pane()->openButton(1), Qt::LeftButton);
    // The default factory hands over a null view, so the dialog is recognised by its browser
    // widget and that widget's page key.
    ASSERT_TRUE(test::pumpUntil([&] { return !page_->findChildren<PlatformLoginBrowser*>().isEmpty(); }));
    EXPECT_EQ(page_->findChildren<PlatformLoginBrowser*>().front()->page().key, QStringLiteral("douyin"));
}

TEST_F(PlatformAccountsPageTest, AReLoginOnTheEngineLogsTheCallbackAndReloadsTheShownPage)
{
    // Creates one web view and disposes of it as a probe. Where that throws, the test is skipped
    // before a page exists.
    try {
        runTask(disposeWebViewController(defaultWebViewFactory()()));
    } catch (const std::exception& e) {
        GTEST_SKIP() << "no web engine in this build: " << e.what();
    }
    // The domain is the loopback address, because that is where the platform's pages are served
    // and the cookie has to be sent there.
    const Json stored = Json::array({Json{{"domain", "127.0.0.1"}, {"expiresDate", nullptr}, {"isHttpOnly", nullptr},
                                          {"isSecure", nullptr}, {"isSessionOnly", nullptr}, {"name", "z_c0"},
                                          {"path", "/"}, {"sameSite", nullptr}, {"value", "ok-stored"}}});
    server_.replyJson("GET", kPageAccountsPath, ok(accountPage(Json::array({account(1, true, "zhihu", sealed(stored))}), 1)));
    server_.reply("GET", "/creator/manage/creation/article", Reply::text("<html>zhihu</html>", 200, "text/html"));
    // Names a user if the request carries the stored cookie, and an error otherwise. A saved login
    // therefore shows that the cookie was decrypted and placed in the web view.
    server_.handle("GET", "/api/v4/me", [](const test::RecordedRequest& request) {
        if (request.header("Cookie").find("z_c0=ok-stored") != std::string::npos)
            return Reply::json(Json{{"name", "知乎用户"}, {"avatar_url", "https://z/a"}, {"uid", "zu1"}});
        return Reply::json(Json{{"error", Json{{"code", 100}}}});
    });
    server_.replyJson("POST", "/api/v1/update-or-save-cookie", ok(nullptr));
    openPage(defaultWebViewFactory());

    // Capturing starts before the click, so the callback's line cannot be printed unseen.
    test::ConsoleCapture console;
    const std::size_t before = listRequests();
    QTest::mouseClick(pane()->openButton(0), Qt::LeftButton);
    // Takes a much longer limit than the other waits, as a real engine has to start and load a
    // page first.
    ASSERT_TRUE(server_.waitForRequestsTo("/api/v1/update-or-save-cookie", 1, 60000));
    EXPECT_EQ(query(nextListRequest(before)), "page=0&size=10&platform=null&username=null&invalid=null");
    ASSERT_TRUE(test::pumpUntil([&] {
        for (const auto& line : console.lines()) {
            if (line.text.contains(QStringLiteral("更新账号成功, 执行回调函数: true")))
                return true;
        }
        return false;
    }));
    // Closes the dialog and waits until its browser is gone, so the engine's view is not still
    // open when the fixture deletes the page.
    for (QWidget* dialog : page_->findChildren<QWidget*>(QStringLiteral("platformLoginDialog")))
        closeModalDialog(dialog);
    ASSERT_TRUE(test::pumpUntil([&] { return page_->findChildren<PlatformLoginBrowser*>().isEmpty(); }));
}

} // namespace
} // namespace mofan
