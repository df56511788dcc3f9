// The account panel over the page's publish bloc against the loopback server:
// the state without usable accounts, the state without records, the state
// while the document's records are on their way, the tabs and
// the account row with their marks, the open record's title and form, the
// account dialog with what it sends and stores, and the last choice. The
// re-login is publish_account_relogin_test.cpp's.
#include "publishing/views/publish_account_panel.h"

#include "accounts/platform_names.h"
#include "kit/buttons/general_button.h"
#include "kit/dialogs/show_modal_dialog.h"
#include "kit/feedback/loading_spinner.h"
#include "kit/forms/choice_indicator.h"
#include "kit/hover/tap_area.h"
#include "kit/images/general_image.h"
#include "kit/overlay/overlay_layer.h"
#include "kit/text/general_text.h"
#include "publishing/state/publish_platform_keys.h"
#include "publishing/views/account_select_dialog.h"
#include "publishing/views/publish_account_panel_parts.h"
#include "publishing/views/publish_panel_controls.h"
#include "publishing/views/rounded_asset_picture.h"
#include "publishing/views/publish_account_panel_env.h"
#include "shell/router/route_history.h"
#include "support/strip_ansi.h"
#include "support/udp_log_listener.h"

#include <QGraphicsColorizeEffect>
#include <QLabel>
#include <QScrollArea>
#include <QTest>

namespace mofan {
namespace {

using test::panelAccount;
using test::panelDocument;
using test::panelRecord;
using test::panelStateWith;

// Drives the account panel with a working bloc and a loopback server behind it. A test builds a
// state from accounts and records, opens the panel over it, then clicks or emits another state and
// reads the widgets, the bloc, the requests and the stored texts. Changes in the panel are read
// after the pending events have run; requests, dialogs and toasts are waited for, since they may
// not be there at once. Tabs and avatars are fetched anew after a change, because the panel may
// have rebuilt them. Replies have to be registered before the click that needs them.
class PublishAccountPanelTest : public ::testing::Test, protected test::PublishAccountPanelEnv {
protected:
    // Two Zhihu accounts, one Toutiao account and one Douyin account, which an
    // article does not go to.
    static PublishIIState accountsState()
    {
        PublishIIState state;
        // Zhihu comes first and again last, so the order of the platforms can be told from that of
        // the accounts: an article's keys become zhihu, toutiao, each once.
        state.platforms = {panelAccount("z1", "zhihu"), panelAccount("d1", "douyin"), panelAccount("t1", "toutiao"),
                           panelAccount("z2", "zhihu")};
        return state;
    }

    static QStringList texts(const QWidget* root)
    {
        // isVisibleTo ignores whether the root itself is on screen, so the result depends only on
        // what is hidden below it. The texts come in the order of the widget tree.
        QStringList shown;
        for (const GeneralText* text : root->findChildren<GeneralText*>())
            if (text->isVisibleTo(root))
                shown << text->text();
        return shown;
    }

    AccountSelectDialog* dialog() const
    {
        const auto found = host_.findChildren<AccountSelectDialog*>();
        return found.isEmpty() ? nullptr : found.front();
    }
    AccountSelectDialog* pressAdd()
    {
        QTest::mouseClick(panel_->addButton(), Qt::LeftButton);
        // A dialog that never opens is reported here, but the helper still returns null, so
        // callers assert on the result before using it.
        EXPECT_TRUE(test::pumpUntil([&] { return dialog() != nullptr; }));
        return dialog();
    }
    static TapArea* tileOf(const QList<TapArea*>& tiles, const char* property, const char* value)
    {
        // Tiles are told apart by a property they carry, and the first match wins; without one the
        // result is null, which tap turns into a failure.
        for (TapArea* tile : tiles)
            if (tile->property(property).toString() == QLatin1String(value))
                return tile;
        return nullptr;
    }
    static void tap(QWidget* widget)
    {
        // An ASSERT leaves only this helper: a null widget fails the test without a crash here,
        // and the test's later lines still run.
        ASSERT_TRUE(widget);
        QTest::mouseClick(widget, Qt::LeftButton, {}, QPoint(widget->width() / 2, widget->height() / 2));
    }
    void waitClosed()
    {
        EXPECT_TRUE(test::pumpUntil([&] { return dialog() == nullptr; }));
        // The dialog's end can leave work in the queue, so this lets it run before the caller
        // looks at the panel.
        test::processPendingEvents();
    }
};

TEST_F(PublishAccountPanelTest, WithoutAnAccountForTheDocumentItOffersTheAccountsPageAndNothingElse)
{
    PublishIIState state;
    // The user has accounts, but none for an article, so the empty state depends on suitable
    // accounts and not on an empty list.
    state.platforms = {panelAccount("d1", "douyin"), panelAccount("d2", "douyin")};
    open(panelDocument("doc1"), state);

    ASSERT_TRUE(panel_->emptyState()->isVisible());
    EXPECT_TRUE(panel_->platformKeys().isEmpty());
    auto* picture = panel_->emptyState()->findChild<QLabel*>();
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->property("asset").toString(), "assets/images/empty_states/empty-states-5.png");
    EXPECT_FALSE(picture->pixmap().isNull()) << "the picture ships";
    EXPECT_EQ(texts(panel_->emptyState()), (QStringList{"没有可用账号", "发布前需要先绑定平台账号~",
                                                        i18n("emptyStates.goBindAccount")}));
    EXPECT_FALSE(panel_->tabStrip()->isVisibleTo(panel_));
    EXPECT_FALSE(panel_->goPublishBar()->isVisibleTo(panel_));
    EXPECT_FALSE(panel_->addButton()->isVisibleTo(panel_));

    QTest::mouseClick(panel_->goBindAccountButton(), Qt::LeftButton);
    // The route history is shared by the whole process, so the newest entry is checked rather than
    // the number of entries.
    ASSERT_FALSE(RouteHistory::instance().backEntries().empty());
    EXPECT_EQ(RouteHistory::instance().backEntries().back().path, "/platform");
    EXPECT_FALSE(RouteHistory::instance().backEntries().back().extra.isValid()) << "no extra";
}

TEST_F(PublishAccountPanelTest, SuitableAccountsWithoutRecordsShowTheAddButtonsAndAskForAccounts)
{
    open(panelDocument("doc1"), accountsState());

    EXPECT_EQ(panel_->platformKeys(), (QStringList{"zhihu", "toutiao"})) << "in the order of the accounts";
    EXPECT_FALSE(panel_->emptyState()->isVisible());
    EXPECT_FALSE(panel_->tabStrip()->isVisible());
    EXPECT_TRUE(panel_->avatars().isEmpty());
    EXPECT_TRUE(panel_->addButton()->isVisible());
    ASSERT_TRUE(panel_->lastChoiceButton()->isVisible());
    EXPECT_EQ(panel_->lastChoiceButton()->size(), QSize(160, 32));
    EXPECT_EQ(panel_->lastChoiceButton()->params().text, "使用上次选择的账号");
    EXPECT_FALSE(panel_->settingsTitle()->isVisible());
    ASSERT_TRUE(panel_->noRecordState()->isVisible());
    EXPECT_EQ(texts(panel_->noRecordState()), QStringList{"请先添加账号"});
    EXPECT_EQ(panel_->noRecordState()->findChild<QLabel*>()->property("asset").toString(),
              "assets/images/empty_states/empty-states-3.png");
    EXPECT_FALSE(panel_->form());
    ASSERT_TRUE(panel_->goPublishBar()->isVisible());
    // QRect's bottom is the last row inside: in a panel 860 high it is 859, the height less one.
    EXPECT_EQ(panel_->goPublishBar()->geometry().bottom(), panel_->height() - 1) << "the bar ends the panel";
    EXPECT_GT(panel_->noRecordState()->height(), 400) << "the request fills the panel above the bar";
}

TEST_F(PublishAccountPanelTest, TabsCountTheirRecordsUntilOneHasErrorsAndOpenTheirPlatform)
{
    const PlatformEntity z1 = panelAccount("z1", "zhihu");
    const PlatformEntity t1 = panelAccount("t1", "toutiao");
    // Records r1 and r2 share the Zhihu tab and r3 has Toutiao to itself, which gives the badges 2
    // and 1.
    PublishIIState state = panelStateWith(
        accountsState(), {panelRecord("zhihu", "r1", z1), panelRecord("zhihu", "r2", panelAccount("z2", "zhihu")),
                          panelRecord("toutiao", "r3", t1)});
    state.openPlatform = "zhihu";
    open(panelDocument("doc1"), state);

    ASSERT_TRUE(panel_->tabStrip()->isVisible());
    ASSERT_EQ(panel_->tabs().size(), 2);
    EXPECT_EQ(panel_->tabs()[0]->look().platform, "zhihu");
    EXPECT_EQ(panel_->tabs()[0]->badgeText(), "2");
    EXPECT_TRUE(panel_->tabs()[0]->look().selected);
    EXPECT_EQ(panel_->tabs()[1]->badgeText(), "1");
    EXPECT_FALSE(panel_->tabs()[1]->look().selected);
    EXPECT_EQ(panel_->tabs()[0]->height(), 58);
    EXPECT_TRUE(panel_->tabs()[0]->logo()->isLoaded());

    // Working on a copy of the bloc's state keeps the records and the open platform, so only the
    // added error can change the tabs. It belongs to r2, hence the mark on the Zhihu tab alone,
    // where it takes the place of the count.
    PublishIIState failed = bloc_->state();
    failed.validateErrors.insert("r2", {{"title", "标题太短"}});
    bloc_->emit(failed);
    test::processPendingEvents();
    EXPECT_TRUE(panel_->tabs()[0]->showsErrorMark());
    EXPECT_EQ(panel_->tabs()[0]->badgeText(), "");
    EXPECT_FALSE(panel_->tabs()[1]->showsErrorMark());

    tap(panel_->tabs()[1]);
    // The bloc has the new platform as soon as the tap returns; the panel follows once the pending
    // events have run.
    EXPECT_EQ(bloc_->state().openPlatform, "toutiao");
    test::processPendingEvents();
    EXPECT_TRUE(panel_->tabs()[1]->look().selected);
    ASSERT_EQ(panel_->avatars().size(), 1);
    EXPECT_EQ(panel_->avatars()[0]->look().recordId, "r3");
    EXPECT_TRUE(qobject_cast<ToutiaoPublishComponent*>(panel_->form())) << "the open platform's form";
    EXPECT_FALSE(panel_->lastChoiceButton()->isVisible()) << "the platform has records";
}

TEST_F(PublishAccountPanelTest, TheRowMarksExpiredAccountsAndLoginErrorsAndItsButtonsSendTheirEvents)
{
    // Only the account inside the record is marked invalid; the z1 among the state's accounts is
    // not, so the mark has to come from the record.
    const PlatformEntity expired = panelAccount("z1", "zhihu", true);
    PublishIIState state = panelStateWith(accountsState(), {panelRecord("zhihu", "r1", expired),
                                                           panelRecord("zhihu", "r2", panelAccount("z2", "zhihu")),
                                                           panelRecord("zhihu", "r3", panelAccount("z3", "zhihu"))});
    state.openPlatform = "zhihu";
    // The key login_status_error is what sets this error apart: r2 gets a badge and a new login,
    // while the errors of r3 give a badge only.
    state.validateErrors.insert("r2", {{"login_status_error", "账号登录已失效"}});
    state.validateErrors.insert("r3", {{"title", "标题太短"}, {"cover", "缺少封面"}});
    open(panelDocument("doc1"), state);
    ASSERT_EQ(panel_->avatars().size(), 3);
    const auto avatar = [&](int i) { return panel_->avatars()[i]; };

    // An expired account without validation errors loses its colour and offers the login, but has
    // no error badge.
    EXPECT_TRUE(qobject_cast<QGraphicsColorizeEffect*>(avatar(0)->picture()->graphicsEffect())) << "greyscale";
    ASSERT_TRUE(avatar(0)->reloginButton());
    EXPECT_EQ(avatar(0)->reloginButton()->toolTip(), "重新登录");
    EXPECT_FALSE(avatar(0)->errorBadge());
    EXPECT_EQ(avatar(0)->picture()->toolTip(), "用户z1");

    EXPECT_FALSE(avatar(1)->picture()->graphicsEffect()) << "a login error leaves the avatar in colour";
    ASSERT_TRUE(avatar(1)->errorBadge());
    EXPECT_EQ(avatar(1)->errorBadge()->toolTip(), "账号登录已失效");
    ASSERT_TRUE(avatar(1)->reloginButton());

    ASSERT_TRUE(avatar(2)->errorBadge());
    // Several errors share one tooltip, a line each.
    EXPECT_EQ(avatar(2)->errorBadge()->toolTip(), "标题太短\n缺少封面");
    EXPECT_FALSE(avatar(2)->reloginButton()) << "other errors need no new login";

    // No open index was set, and the first record counts as open then. Indexes start at 0, so a
    // tap on the third avatar stores 2.
    EXPECT_TRUE(avatar(0)->look().highlighted);
    tap(avatar(2));
    EXPECT_EQ(bloc_->state().openIndexPerPlatform.value("zhihu"), 2);
    test::processPendingEvents();
    EXPECT_FALSE(panel_->avatars()[0]->look().highlighted);
    EXPECT_TRUE(panel_->avatars()[2]->look().highlighted);

    for (PublishAccountAvatar* shown : panel_->avatars())
        EXPECT_FALSE(shown->removeButton()->isVisible());
    // The remove button shows only on the avatar under the pointer, so the pointer has to come
    // back before the click further down.
    test::pointerEnters(panel_->avatars()[1]);
    EXPECT_EQ(panel_->hoveredRecordId(), std::optional<QString>("r2"));
    EXPECT_FALSE(panel_->avatars()[0]->removeButton()->isVisible());
    ASSERT_TRUE(panel_->avatars()[1]->removeButton()->isVisible());
    test::pointerLeaves(panel_->avatars()[1]);
    EXPECT_EQ(panel_->hoveredRecordId(), std::nullopt);
    EXPECT_FALSE(panel_->avatars()[1]->removeButton()->isVisible());

    server_.replyJson("POST", "/api/v1/delete-zhihu-view", ok(nullptr));
    test::pointerEnters(panel_->avatars()[1]);
    QTest::mouseClick(panel_->avatars()[1]->removeButton(), Qt::LeftButton);
    ASSERT_TRUE(server_.waitForRequestsTo("/api/v1/delete-zhihu-view", 1));
    EXPECT_EQ(server_.requestsTo("/api/v1/delete-zhihu-view").front().json(), (Json{{"view_id", "r2"}}));
    EXPECT_TRUE(host_.findChildren<QWidget*>(QStringLiteral("modalBarrier")).isEmpty()) << "nothing asks first";
    // The removal reaches the panel later than the request reaches the server, hence the wait; r3
    // then moves up from third to second.
    ASSERT_TRUE(test::pumpUntil([&] { return panel_->avatars().size() == 2; }));
    EXPECT_EQ(panel_->avatars()[1]->look().recordId, "r3");
}

TEST_F(PublishAccountPanelTest, TheOpenRecordsTitleAndFormShowOnlyWhileItsIndexLiesInsideTheRecords)
{
    PublishIIState state = panelStateWith(accountsState(), {panelRecord("zhihu", "r1", panelAccount("z1", "zhihu")),
                                                           panelRecord("zhihu", "r2", panelAccount("z2", "zhihu"))});
    state.openPlatform = "zhihu";
    // Two records allow the indexes 0 and 1, so 5 lies outside. The row then falls back to the
    // first avatar, but neither title nor form is shown for it.
    state.openIndexPerPlatform.insert("zhihu", 5);
    open(panelDocument("doc1"), state);
    ASSERT_EQ(panel_->avatars().size(), 2);
    EXPECT_TRUE(panel_->avatars()[0]->look().highlighted) << "an index past the end highlights the first";
    EXPECT_FALSE(panel_->avatars()[1]->look().highlighted);
    EXPECT_FALSE(panel_->settingsTitle()->isVisible());
    EXPECT_FALSE(panel_->form());

    tap(panel_->avatars()[1]);
    test::processPendingEvents();
    ASSERT_TRUE(panel_->settingsTitle()->isVisible());
    const QString title = platformDisplayName("zhihu") + " > \"用户z2\" 发布设置";
    EXPECT_EQ(panel_->settingsTitle()->text(), title);
    EXPECT_EQ(panel_->settingsTitle()->toolTip(), title);
    // The pointer is kept for the last check, which compares it with the form shown after the
    // rename.
    auto* form = qobject_cast<ZhihuPublishComponent*>(panel_->form());
    ASSERT_TRUE(form);
    EXPECT_EQ(form->record().id, "r2");
    EXPECT_EQ(form->document().id, "doc1");

    // A long name stays within two lines, cut at the end.
    PublishIIState renamed = bloc_->state();
    // The change is made in a copy of the state; the bound account's name, not the entry in the
    // list of accounts, feeds the title.
    renamed.zhihuViews.find("r2")->viewZhihuCookies->first().platformUsername = QString(80, QChar(u'长'));
    bloc_->emit(renamed);
    test::processPendingEvents();
    const QStringList lines = panel_->settingsTitle()->visibleLines(panel_->settingsTitle()->width());
    ASSERT_EQ(lines.size(), 2);
    EXPECT_TRUE(lines.back().endsWith(QChar(0x2026)));
    EXPECT_EQ(panel_->settingsTitle()->toolTip(), panel_->settingsTitle()->text()) << "the whole text as tooltip";
    EXPECT_EQ(panel_->form(), form) << "the same platform keeps its form, which follows the record";
}

TEST_F(PublishAccountPanelTest, WhileTheDocumentsRecordsAreOnTheirWayItShowsLoadingAndNoneOfTheOnesBefore)
{
    // doc1 is shown with its record open; then doc2 is chosen and the bloc
    // still holds doc1's records.
    PublishIIState before = panelStateWith(accountsState(), {panelRecord("zhihu", "r1", panelAccount("z1", "zhihu"))});
    before.openPlatform = "zhihu";
    // open fills in the chosen document only where the state has none, so setting doc1 here is
    // what makes the panel for doc2 wait.
    before.selectView = panelDocument("doc1");
    open(panelDocument("doc2"), before);

    ASSERT_TRUE(panel_->loadingState()->isVisible());
    EXPECT_EQ(texts(panel_->loadingState()), QStringList{"加载中..."});
    EXPECT_TRUE(panel_->loadingState()->findChild<LoadingSpinner*>());
    EXPECT_FALSE(panel_->form()) << "no form edits the document before's record";
    EXPECT_FALSE(panel_->tabStrip()->isVisible());
    EXPECT_FALSE(panel_->addButton()->isVisible());
    EXPECT_FALSE(panel_->settingsTitle()->isVisible());
    // The bar keeps its place while loading but its button is off, so it cannot be pressed before
    // the records fit the document.
    ASSERT_TRUE(panel_->goPublishBar()->isVisible());
    EXPECT_FALSE(panel_->goPublishBar()->button()->isEnabled());
    EXPECT_EQ(panel_->goPublishBar()->geometry().bottom(), panel_->height() - 1) << "the bar stays at the foot";

    // doc2's records have come.
    PublishIIState loaded = panelStateWith(accountsState(), {panelRecord("zhihu", "r2", panelAccount("z2", "zhihu"))});
    loaded.openPlatform = "zhihu";
    loaded.selectView = panelDocument("doc2");
    // The chosen document now matches the panel's, which ends the loading state without opening
    // the panel again.
    bloc_->emit(loaded);
    test::processPendingEvents();
    EXPECT_FALSE(panel_->loadingState()->isVisible());
    ASSERT_EQ(panel_->avatars().size(), 1);
    EXPECT_EQ(panel_->avatars()[0]->look().recordId, "r2");
    auto* form = qobject_cast<ZhihuPublishComponent*>(panel_->form());
    ASSERT_TRUE(form);
    EXPECT_EQ(form->record().id, "r2");
    EXPECT_TRUE(panel_->goPublishBar()->button()->isEnabled());

    // Choosing another document while no account suits it still says so.
    PublishIIState noAccount;
    noAccount.platforms = {panelAccount("d1", "douyin")};
    noAccount.selectView = panelDocument("doc2");
    // The documents differ here as well, so loading would apply; the missing account is checked to
    // win over it.
    open(panelDocument("doc3"), noAccount);
    EXPECT_TRUE(panel_->emptyState()->isVisible());
    EXPECT_FALSE(panel_->loadingState()->isVisibleTo(panel_));
}

TEST_F(PublishAccountPanelTest, TheDialogStartsWithoutAPlatformAndSelectsAllInListOrder)
{
    PublishIIState state = accountsState();
    state.platforms.append(panelAccount("z3", "zhihu"));
    open(panelDocument("doc1"), state);
    AccountSelectDialog* shown = pressAdd();
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->size(), QSize(680, 380));
    ASSERT_TRUE(shown->noPlatformHint());
    EXPECT_EQ(shown->noPlatformHint()->text(), "请选择一个平台");
    ASSERT_EQ(shown->platformTiles().size(), 2);
    EXPECT_EQ(shown->platformTiles()[0]->property("platform").toString(), "zhihu");
    EXPECT_EQ(shown->platformTiles()[1]->property("platform").toString(), "toutiao");
    // Each platform of the panel starts with an empty list instead of being absent, and the
    // confirmed choice later carries these empty lists along.
    EXPECT_EQ(shown->selection(), (SelectedAccounts{{"zhihu", {}}, {"toutiao", {}}}));

    tap(tileOf(shown->platformTiles(), "platform", "zhihu"));
    EXPECT_EQ(shown->currentPlatform(), std::optional<QString>("zhihu"));
    EXPECT_FALSE(shown->noPlatformHint());
    ASSERT_EQ(shown->accountTiles().size(), 3);
    tap(shown->accountCheck(1));
    EXPECT_EQ(shown->selection().value("zhihu"), QList<QString>{"z2"});
    EXPECT_FALSE(shown->selectAllCheck()->isChecked());

    // Select all puts the list's order in place of the earlier choice instead of adding to it: z1,
    // z2, z3 and not z2, z1, z3.
    tap(shown->selectAllTile());
    EXPECT_EQ(shown->selection().value("zhihu"), (QList<QString>{"z1", "z2", "z3"})) << "in list order";
    EXPECT_TRUE(shown->selectAllCheck()->isChecked());
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(shown->accountCheck(i)->isChecked()) << i;
    tap(shown->selectAllCheck());
    EXPECT_EQ(shown->selection().value("zhihu"), QList<QString>{});
    EXPECT_FALSE(shown->accountCheck(0)->isChecked());

    // A tap on the tile toggles its account; the check box sets it.
    tap(shown->accountTiles()[2]);
    tap(shown->accountTiles()[0]);
    // Single taps append, so z3 then z1 stays in that order. Tapping z3 again takes it out and
    // leaves z1 alone.
    EXPECT_EQ(shown->selection().value("zhihu"), (QList<QString>{"z3", "z1"})) << "in the order chosen";
    tap(shown->accountTiles()[2]);
    EXPECT_EQ(shown->selection().value("zhihu"), QList<QString>{"z1"});

    tap(tileOf(shown->platformTiles(), "platform", "toutiao"));
    ASSERT_EQ(shown->accountTiles().size(), 1);
    EXPECT_FALSE(shown->accountCheck(0)->isChecked());
    closeModalDialog(shown);
    waitClosed();
}

TEST_F(PublishAccountPanelTest, LeavingTheDialogAnyWaySendsAndStoresNothing)
{
    open(panelDocument("doc1"), accountsState());
    // Cancel and close are buttons; the third way clicks the topmost overlay entry near its
    // corner, away from the dialog.
    const std::function<void(AccountSelectDialog*)> leaves[] = {
        [](AccountSelectDialog* d) { QTest::mouseClick(d->cancelButton(), Qt::LeftButton); },
        [](AccountSelectDialog* d) { QTest::mouseClick(d->closeButton(), Qt::LeftButton); },
        [this](AccountSelectDialog*) {
            const auto entries = OverlayLayer::of(&host_)->entries();
            ASSERT_FALSE(entries.isEmpty());
            QTest::mouseClick(entries.back(), Qt::LeftButton, {}, QPoint(3, 3));
        },
    };
    int way = 0;
    for (const auto& leave : leaves) {
        SCOPED_TRACE(way++);
        AccountSelectDialog* shown = pressAdd();
        ASSERT_TRUE(shown);
        EXPECT_EQ(shown->selection(), (SelectedAccounts{{"zhihu", {}}, {"toutiao", {}}}))
            << "every opening starts from the records' accounts";
        // A choice is made before each exit, so the next round would show it if the dialog or the
        // panel kept it.
        shown->choosePlatform("zhihu");
        tap(shown->accountTiles()[0]);
        leave(shown);
        waitClosed();
    }
    EXPECT_EQ(stored(kLastArticleSelectAccountsKey), std::nullopt);
    EXPECT_EQ(stored(kLastVideoSelectAccountsKey), std::nullopt);
    (void)test::pumpUntil([] { return false; }, 50);
    // The wait above can never succeed and so runs its whole time, which lets a stray request
    // arrive before the counts are read.
    EXPECT_EQ(server_.requestCount(PublishIIBloc::kDocumentPath), 0u);
    EXPECT_EQ(server_.requestCount("/api/v1/create-zhihu-view"), 0u);
}

TEST_F(PublishAccountPanelTest, ConfirmingLogsSendsAndStoresTheChoiceWithEveryPlatformOfThePanel)
{
    // Has to listen before the click, since a line sent earlier would be lost.
    test::UdpLogListener logs;
    const ViewEntity document = panelDocument("doc1");
    // Changing accounts makes the bloc read the document from the server, so the reply has to be
    // there first.
    serveDocument(document);
    server_.replyJson("POST", "/api/v1/create-zhihu-view", ok(nullptr));
    server_.replyJson("POST", "/api/v1/create-toutiao-view", ok(nullptr));
    PublishIIState state = accountsState();
    state.selectView = document;
    open(document, state);

    AccountSelectDialog* shown = pressAdd();
    ASSERT_TRUE(shown);
    shown->choosePlatform("zhihu");
    // The second account is tapped before the first, so z2, z1 can be followed through the
    // request, the stored text and the log line.
    tap(shown->accountTiles()[1]);
    tap(shown->accountTiles()[0]);
    QTest::mouseClick(shown->confirmButton(), Qt::LeftButton);
    waitClosed();

    ASSERT_TRUE(server_.waitForRequestsTo("/api/v1/create-zhihu-view", 1));
    EXPECT_EQ(server_.requestsTo("/api/v1/create-zhihu-view").front().json()["cookie_ids"], (Json{"z2", "z1"}));
    // Toutiao got no account but is sent all the same, with an empty list, so the server learns
    // that nothing is chosen there.
    ASSERT_TRUE(server_.waitForRequestsTo("/api/v1/create-toutiao-view", 1));
    EXPECT_EQ(server_.requestsTo("/api/v1/create-toutiao-view").front().json()["cookie_ids"], Json::array());
    // The stored text may come later than the requests, so it is waited for on its own.
    ASSERT_TRUE(test::pumpUntil([&] { return stored(kLastArticleSelectAccountsKey).has_value(); }));
    // The whole text is compared: platforms in the panel's order, accounts in the order chosen,
    // and toutiao kept with its empty list.
    EXPECT_EQ(*stored(kLastArticleSelectAccountsKey), R"({"zhihu":["z2","z1"],"toutiao":[]})");
    EXPECT_EQ(stored(kLastVideoSelectAccountsKey), std::nullopt);
    const QStringList lines = test::stripAnsi(logs.lines(1));
    EXPECT_TRUE(lines.contains(QStringLiteral("【确认账号选择数据】：{zhihu: [z2, z1], toutiao: []}")))
        << lines.join(u'\n').toStdString();
}

TEST_F(PublishAccountPanelTest, TheLastChoiceIsReadByTheDocumentsTypeAndItsAbsenceSaidInAToast)
{
    const ViewEntity video = panelDocument("v1", "video");
    serveDocument(video);
    server_.replyJson("POST", "/api/v1/create-douyin-view", ok(nullptr));
    PublishIIState state;
    state.platforms = {panelAccount("d1", "douyin"), panelAccount("d2", "douyin")};
    state.selectView = video;
    open(video, state);
    ASSERT_TRUE(panel_->lastChoiceButton()->isVisible());

    // Nothing is stored under either key yet, which leads to the toast.
    QTest::mouseClick(panel_->lastChoiceButton(), Qt::LeftButton);
    ASSERT_TRUE(test::pumpUntil([&] { return !test::visibleToasts(&host_).isEmpty(); }));
    EXPECT_EQ(test::visibleToasts(&host_), QStringList{"未找到上次选择的账号"});

    store(kLastArticleSelectAccountsKey, R"({"douyin":["d1"]})");
    QTest::mouseClick(panel_->lastChoiceButton(), Qt::LeftButton);
    // The first toast has to be still on screen here: the second click is recognised by the count
    // of 2.
    ASSERT_TRUE(test::pumpUntil([&] { return test::visibleToasts(&host_).size() == 2; }))
        << "the article's choice is not a video's";

    store(kLastVideoSelectAccountsKey, R"({"douyin":["d2","d1"]})");
    QTest::mouseClick(panel_->lastChoiceButton(), Qt::LeftButton);
    // The stored order d2, d1 goes into the request as it is, though the accounts are listed d1,
    // d2.
    ASSERT_TRUE(server_.waitForRequestsTo("/api/v1/create-douyin-view", 1));
    EXPECT_EQ(server_.requestsTo("/api/v1/create-douyin-view").front().json()["cookie_ids"], (Json{"d2", "d1"}));
    EXPECT_EQ(*stored(kLastVideoSelectAccountsKey), R"({"douyin":["d2","d1"]})") << "not stored again";
    EXPECT_EQ(server_.requestCount("/api/v1/create-zhihu-view"), 0u);
}

} // namespace
} // namespace mofan
