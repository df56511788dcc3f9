// The settings tab of a studio's detail page and its system capability
// panel against the loopback server: the maximum of members and its dialog,
// clearing the members, deleting the studio, and switching system
// capabilities on and off.
#include "studio/views/detail/studio_detail_env.h"

#include "studio/views/detail/studio_settings_tab.h"
#include "studio/views/detail/studio_system_capability_panel.h"

#include "studio/state/ai_studio_cubit.h"
#include "studio/state/virtual_member_cubit.h"

#include "kit/buttons/general_button.h"
#include "kit/dialogs/decision_dialog.h"
#include "kit/forms/toggle_switch.h"
#include "kit/hover/tap_area.h"
#include "kit/menu/tooltip_icon_button.h"
#include "core/api/network_access.h"
#include "support/reply_gate.h"

#include <QNetworkReply>
#include <QSlider>

#include <algorithm>

#include <map>
#include <vector>

using namespace mofan;
using namespace mofan::test;

namespace {

// The tests drive the settings tab inside a real detail page, while the loopback server plays the
// backend and records what was asked. A test sets its replies, opens the tab through openSettings,
// acts by click or by running the tab's task, and then checks toasts, state and the recorded
// requests. Replies have to be in place before the step that reads them, and request counts are
// taken just before the action, because opening the page makes requests of its own. The panel
// tests further down build on the same helpers and hold replies back with gates to fix the order
// in which answers arrive.
class StudioSettingsTabTest : public StudioDetailEnv {
protected:
    StudioSettingsTab* openSettings(const Json& studio)
    {
        // The page reads the studio when it opens, so the reply has to be set first.
        replyStudio(studio);
        open();
        page_->setTab(StudioDetailTab::settings);
        auto* tab = qobject_cast<StudioSettingsTab*>(page_->currentTabView());
        EXPECT_NE(tab, nullptr);
        // Waiting for the panel's load here keeps its requests and redraws out of what the test
        // does next.
        EXPECT_TRUE(pumpUntil([tab] { return !tab->systemCapabilities()->isLoading(); }));
        return tab;
    }
    // Gives null when no dialog is shown, so callers assert on the result before using it.
    MaxMembersDialog* openDialog(StudioSettingsTab* tab)
    {
        click(tab->maxMembersButton()->button());
        settle();
        return shown<MaxMembersDialog>();
    }
    DecisionDialog* question()
    {
        // The question appears some time after the tile is clicked, so this polls for it and then
        // settles, which leaves its buttons ready to be clicked.
        EXPECT_TRUE(pumpUntil([this] { return shown<DecisionDialog>() != nullptr; }));
        settle();
        return shown<DecisionDialog>();
    }
    // Past the page's own delayed members load, so what follows is the action's.
    void startedUp()
    {
        // A failed ASSERT in this helper returns from the helper only; the calling test records
        // the failure and runs on.
        settle();
        ASSERT_TRUE(server_.waitForRequestsTo(kDetailMembersPath, 1));
        ASSERT_TRUE(pumpUntil([this] { return !page_->cubit()->memberCubit()->state().isLoading; }));
    }
    // What reached the server from the request numbered `from` on, by method
    // and path.
    std::map<std::string, int> askedSince(std::size_t from) const
    {
        // Works on a copy of the record, and `from` is an index into it: with 8 requests recorded
        // before the action, from = 8 skips entries 0 to 7 and counts from the ninth. Paths that
        // were not asked have no entry, so comparing whole maps also catches unexpected requests.
        std::map<std::string, int> asked;
        const std::vector<RecordedRequest> all = server_.requests();
        for (std::size_t i = from; i < all.size(); ++i)
            ++asked[all[i].method + " " + all[i].path];
        return asked;
    }
    static Json withMax(Json studio, int max)
    {
        // Replaces the settings as a whole, so the other settings are absent from the reply and
        // the model fills them in. The studio is taken by value and the caller's own stays as it
        // was.
        studio["settings"] = Json{{"max_members", max}};
        return studio;
    }
};

TEST_F(StudioSettingsTabTest, TheDialogStartsFromTheStoredMaximumClampedIntoRange)
{
    struct Case {
        int stored;
        int selection;
    };
    // The dialog's range is 1 to 50: a stored 0 is raised to 1, a stored 80 is lowered to 50, and
    // 12 is kept. The tab's own text is not clamped and still reads 80 for the second case.
    for (const Case c : {Case{0, 1}, Case{80, 50}, Case{12, 12}}) {
        SCOPED_TRACE(c.stored);
        StudioSettingsTab* tab = openSettings(withMax(studioWith(0), c.stored));
        EXPECT_EQ(tab->maxMembersText()->text(), QStringLiteral("当前设置: %1 人").arg(c.stored));
        EXPECT_TRUE(textsIn(tab).contains(QStringLiteral("智能协作")));
        MaxMembersDialog* dialog = openDialog(tab);
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->selection(), c.selection);
        click(dialog->cancelButton());
        settle();
        // The next round opens a page of its own, so this one goes first.
        delete page_.data();
    }
}

TEST_F(StudioSettingsTabTest, ASelectionBelowTheMemberCountCannotBeSaved)
{
    StudioSettingsTab* tab = openSettings(withMax(studioWith(12), 20));
    MaxMembersDialog* dialog = openDialog(tab);
    ASSERT_NE(dialog, nullptr);
    // Ten is a valid preset and becomes the selection, but with 12 members it is too low, so the
    // dialog refuses at the save button and not at the chip.
    click(dialog->presetChip(10));
    EXPECT_EQ(dialog->selection(), 10);
    EXPECT_FALSE(dialog->saveButton()->isEnabled());
    EXPECT_EQ(dialog->warningText(), QStringLiteral("最大成员数不能少于当前成员数 (12)"));
    // The limit itself is allowed: a maximum of 12 for 12 members enables saving and removes the
    // warning.
    dialog->slider()->setValue(12);
    EXPECT_EQ(dialog->selection(), 12);
    EXPECT_TRUE(dialog->saveButton()->isEnabled());
    EXPECT_TRUE(dialog->warningText().isEmpty());
}

TEST_F(StudioSettingsTabTest, SavingPutsOnlyTheSettingsAndShowsTheReloadedStudio)
{
    StudioSettingsTab* tab = openSettings(withMax(studioWith(2), 10));
    // Without this the page's delayed members load could fall after `before` and be counted as a
    // second members request of the save.
    startedUp();
    server_.replyJson("PUT", kDetailS1Path, ok(withMax(studioWith(2), 15)));
    MaxMembersDialog* dialog = openDialog(tab);
    ASSERT_NE(dialog, nullptr);
    click(dialog->presetChip(15));
    // Changed only now, after the tab has opened with 10, so that the read following the save
    // brings 15.
    replyStudio(withMax(studioWith(2), 15));
    // Taken right before the click, so that opening the page and the dialog does not count.
    const std::size_t before = server_.requests().size();
    click(dialog->saveButton());
    ASSERT_TRUE(pumpUntil([this] { return successToasts().contains(QStringLiteral("最大成员数已更新为 15 人")); }));
    ASSERT_TRUE(pumpUntil([tab] { return tab->studio().settings.maxMembers == 15; }));
    // The capabilities are read once the studio's answer is in, which may come after the members'.
    ASSERT_TRUE(pumpUntil([&] {
        const std::map<std::string, int> asked = askedSince(before);
        return asked.contains("GET " + kDetailMembersPath) && asked.contains("GET " + kDetailSystemPath);
    }));
    // Gives a surplus request time to arrive; the exact map below would otherwise be compared too
    // early to notice a duplicate.
    settle();
    EXPECT_EQ(askedSince(before), (std::map<std::string, int>{{"PUT " + kDetailS1Path, 1},
                                                              {"GET " + kDetailS1Path, 1},
                                                              {"GET " + kDetailMembersPath, 1},
                                                              {"GET " + kDetailBuiltInPath, 1},
                                                              {"GET " + kDetailSystemPath, 1}}))
        << "the save, the studio read back, the members and the changed studio's capabilities, each once";
    // The studio's path is used by reads and by the save, so the body is picked by method.
    const auto puts = server_.requestsTo(kDetailS1Path);
    Json body;
    for (const RecordedRequest& r : puts)
        if (r.method == "PUT")
            body = r.json();
    // The server is sent the complete settings object and nothing else of the studio. Only
    // max_members comes from the dialog; the two true flags, the false one and the empty custom
    // settings are what the model holds when the studio's reply leaves them out.
    EXPECT_EQ(body, (Json{{"settings", Json{{"auto_task_assignment", true}, {"enable_notifications", true},
                                             {"allow_member_invites", false}, {"max_members", 15},
                                             {"custom_settings", Json::object()}}}}));
    EXPECT_EQ(tab->maxMembersText()->text(), QStringLiteral("当前设置: 15 人"));
}

TEST_F(StudioSettingsTabTest, ARefusedMaximumShowsOnlyTheFailure)
{
    StudioSettingsTab* tab = openSettings(withMax(studioWith(2), 10));
    server_.replyJson("PUT", kDetailS1Path, refused("人数超出套餐上限"));
    // Runs the tab's task directly, without the dialog, and returns once it has ended, so the
    // toasts can be read after the pending events.
    runTask(tab->updateMaxMembers(20));
    processPendingEvents();
    const QStringList errors = errorToasts();
    ASSERT_EQ(errors.size(), 1);
    // The toast is a fixed beginning followed by the server's reason, so the two parts are checked
    // separately and the text between them stays open.
    EXPECT_TRUE(errors[0].startsWith(QStringLiteral("更新最大成员数失败："))) << errors[0].toStdString();
    EXPECT_TRUE(errors[0].contains(QStringLiteral("人数超出套餐上限")));
    EXPECT_TRUE(successToasts().isEmpty());
    // The new maximum is not shown ahead of the server's consent: after the refusal the tab still
    // holds 10.
    EXPECT_EQ(tab->studio().settings.maxMembers, 10);
}

TEST_F(StudioSettingsTabTest, ClearingAllMembersReloadsListMembersAndDetail)
{
    StudioSettingsTab* tab = openSettings(studioWith(3));
    server_.replyJson("DELETE", kDetailMembersPath, ok(nullptr));
    // Opening the page has already read the studio, so the reload is recognised by growth over
    // this count and not by a fixed number.
    const std::size_t details = requestsTo("GET", kDetailS1Path);
    click(tab->clearTile());
    DecisionDialog* ask = question();
    ASSERT_NE(ask, nullptr);
    EXPECT_EQ(ask->titleLabel()->text(), QStringLiteral("确认清空所有成员吗?"));
    click(ask->confirmButton());
    ASSERT_TRUE(pumpUntil([this] { return successToasts().contains(QStringLiteral("所有成员已清空")); }));
    EXPECT_TRUE(server_.waitForRequestsTo(kStudiosPath, 1));
    ASSERT_TRUE(pumpUntil([this, details] {
        return requestsTo("GET", kDetailMembersPath) >= 1 && requestsTo("GET", kDetailS1Path) > details;
    }));

    // The second half repeats the clearing on the same tab with a refusal. Here the toast is one
    // fixed sentence, without the server's reason that a refused maximum shows.
    server_.replyJson("DELETE", kDetailMembersPath, refused("无权限"));
    runTask(tab->clearMembers());
    processPendingEvents();
    EXPECT_TRUE(errorToasts().contains(QStringLiteral("清空成员失败，请稍后重试")));
}

TEST_F(StudioSettingsTabTest, DeletingTheStudioClearsTheSelectionAndGoesBackToTheList)
{
    StudioSettingsTab* tab = openSettings(studioWith(1));
    // The exact count below allows the deletion alone, so the page's delayed members load has to
    // be over before it starts.
    startedUp();
    server_.replyJson("DELETE", kDetailS1Path, ok(nullptr));
    click(tab->deleteTile());
    DecisionDialog* ask = question();
    ASSERT_NE(ask, nullptr);
    EXPECT_EQ(ask->titleLabel()->text(), QStringLiteral("确认删除工作室吗?"));
    // Counted with the question already open, so only what the confirmation causes is compared.
    const std::size_t before = server_.requests().size();
    click(ask->confirmButton());
    ASSERT_TRUE(pumpUntil([this] { return !left_.empty(); }));
    // Leaves time for a reload to show up; a list or detail request sent after leaving would break
    // the comparison.
    settle();
    // The list the user goes back to asks for its own first page.
    EXPECT_EQ(askedSince(before), (std::map<std::string, int>{{"DELETE " + kDetailS1Path, 1}}));
    EXPECT_TRUE(successToasts().contains(QStringLiteral("工作室已删除")));
    // Both the selected id and the loaded studio are dropped, so neither still refers to the
    // deleted studio.
    EXPECT_FALSE(page_->cubit()->state().selectedStudioId);
    EXPECT_FALSE(page_->cubit()->detailCubit()->state().studio);
    EXPECT_EQ(left_[0].path, QStringLiteral("/ai_studio_v2"));
    // The extra names the segment to open, so the user lands on the studios and not on another
    // part of the page.
    EXPECT_EQ(left_[0].extra.toMap(), (QVariantMap{{QStringLiteral("activeSegment"), QStringLiteral("studios")}}));
}

TEST_F(StudioSettingsTabTest, TheConfirmationsDarkenTheWindowMoreInTheDarkTheme)
{
    struct Case {
        Brightness mode;
        double left; // of the window's lightness beside the question
    };
    // The share is what remains of the lightness: a light window at 250 should read about 150
    // under the question, a dark one at 30 about 12, each within 3.
    for (const Case c : {Case{Brightness::light, 0.6}, Case{Brightness::dark, 0.4}}) {
        SCOPED_TRACE(c.mode == Brightness::dark ? "dark" : "light");
        setBrightness(c.mode);
        StudioSettingsTab* tab = openSettings(studioWith(1));
        settle();
        // Four pixels in from the lower right corner, well away from the question, so the pixel
        // shows only the window and what darkens it.
        const QPoint beside(window_->width() - 4, window_->height() - 4);
        const int plain = window_->grab().toImage().pixelColor(beside).lightness();
        // A window that is too dark could not tell the two shares apart. At 20 they give 12 and 8,
        // just further apart than the tolerance of 3; at 15 they would give 9 and 6.
        ASSERT_GT(plain, 20);
        for (TapArea* tile : {tab->clearTile(), tab->deleteTile()}) {
            click(tile);
            DecisionDialog* ask = question();
            ASSERT_NE(ask, nullptr);
            EXPECT_NEAR(window_->grab().toImage().pixelColor(beside).lightness(), plain * c.left, 3);
            // The question has to be gone before the next tile is clicked, as `plain` was measured
            // on the uncovered window.
            click(ask->cancelButton());
            settle();
        }
        delete page_.data();
    }
}

TEST_F(StudioSettingsTabTest, LeavingBeforeTheDeletionIsAnsweredShowsNothing)
{
    StudioSettingsTab* tab = openSettings(studioWith(1));
    // The handler keeps a share of the gate, so the gate exists for as long as the server can
    // still call the handler. Only the handler blocks in wait(); the test runs on and decides when
    // the answer leaves.
    auto gate = std::make_shared<ReplyGate>();
    server_.handle("DELETE", kDetailS1Path, [gate](const RecordedRequest&) {
        gate->wait();
        return Reply::json(ok(nullptr));
    });
    // Started detached because the reply is held: waiting for the task to end here would never get
    // as far as opening the gate.
    runDetached(tab->deleteStudio());
    ASSERT_TRUE(server_.waitForRequestsTo(kDetailS1Path, 1));
    delete page_.data();
    gate->open();
    clock_->advance(100);
    // There is no event to wait for when nothing is supposed to happen, so several rounds of
    // events give a late toast or navigation the chance to appear.
    for (int i = 0; i < 20; ++i)
        processPendingEvents();
    EXPECT_TRUE(left_.empty());
    EXPECT_TRUE(successToasts().isEmpty());
}

TEST_F(StudioSettingsTabTest, ARefusedDeletionSaysSo)
{
    StudioSettingsTab* tab = openSettings(studioWith(1));
    server_.replyJson("DELETE", kDetailS1Path, refused("无权限"));
    runTask(tab->deleteStudio());
    processPendingEvents();
    EXPECT_TRUE(errorToasts().contains(QStringLiteral("删除工作室失败，请稍后重试")));
    // A refusal must not navigate: the studio still exists, and the user stays on its page.
    EXPECT_TRUE(left_.empty());
}

// Adds two ways to get a panel. panel() takes the one inside a fully opened page, which suits most
// tests; ownPanel() builds one alone with a client maker that the test can watch. Watching the
// clients is how a test knows that an outdated answer has been dealt with, since such an answer
// leaves no visible trace to wait for.
class SystemCapabilityPanelTest : public StudioSettingsTabTest {
protected:
    StudioSystemCapabilityPanel* panel()
    {
        return openSettings(studioWith(0))->systemCapabilities();
    }
    // The enable has an id of its own, e1, apart from the capability's sc1. Switching off
    // addresses e1, while the panel's lookups go by sc1.
    static Json enableJson(bool enabled = true)
    {
        return Json{{"id", "e1"}, {"studio_id", "s1"}, {"system_capability_id", "sc1"}, {"is_enabled", enabled}};
    }
    // A panel of its own whose clients the test sees go: a load or a switch
    // has ended once no client it made is left.
    StudioSystemCapabilityPanel* ownPanel()
    {
        // The maker holds the list through a shared pointer of its own and not through the
        // fixture. The list keeps weak pointers only, so noting a client does not prolong its
        // life.
        CapabilityApiMaker maker = [made = made_] {
            auto api = std::make_shared<CapabilityAPI>();
            made->push_back(api);
            return api;
        };
        // The window is the parent, yet the tests put the result in a unique_ptr: a widget deleted
        // early takes itself out of its parent, so it is not deleted twice.
        auto* panel = new StudioSystemCapabilityPanel(AIStudio::fromJson(studioWith(0)), maker, window_.get());
        panel->show();
        return panel;
    }
    bool everyRequestEnded() const
    {
        // Also true while no client has been made, so it means something only after a request has
        // been seen.
        return std::all_of(made_->begin(), made_->end(), [](const auto& api) { return api.expired(); });
    }

    std::shared_ptr<std::vector<std::weak_ptr<CapabilityAPI>>> made_ =
        std::make_shared<std::vector<std::weak_ptr<CapabilityAPI>>>();
};

TEST_F(SystemCapabilityPanelTest, SwitchingOnPostsTheEnableAndMovesOnlyAfterTheReply)
{
    StudioSystemCapabilityPanel* p = panel();
    ASSERT_NE(p->switchFor(QStringLiteral("sc1")), nullptr);
    EXPECT_FALSE(p->switchFor(QStringLiteral("sc1"))->isOn());
    auto gate = std::make_shared<ReplyGate>();
    server_.handle("POST", kDetailSystemPath, [gate](const RecordedRequest&) {
        gate->wait();
        return Reply::json(ok(Json{{"id", "e9"}, {"studio_id", "s1"}, {"system_capability_id", "sc1"}, {"is_enabled", true}}));
    });
    click(p->switchFor(QStringLiteral("sc1")));
    // Two requests on this path: the first is the enables read of the panel's load, the second is
    // the POST now held by the gate.
    ASSERT_TRUE(server_.waitForRequestsTo(kDetailSystemPath, 2));
    EXPECT_FALSE(p->switchFor(QStringLiteral("sc1"))->isOn()) << "moves only after the reply";
    gate->open();
    ASSERT_TRUE(pumpUntil([p] { return p->switchValue(QStringLiteral("sc1")); }));
    processPendingEvents();
    EXPECT_TRUE(p->switchFor(QStringLiteral("sc1"))->isOn());
    // The id comes from the reply. The panel has to keep it, because switching off later deletes
    // the enable by that id.
    EXPECT_EQ(p->enableId(QStringLiteral("sc1")), std::optional<QString>(QStringLiteral("e9")));
    Json body;
    // Reads and the enable share this path, so the body is picked by method.
    for (const RecordedRequest& r : server_.requestsTo(kDetailSystemPath))
        if (r.method == "POST")
            body = r.json();
    // The unset override and limits are sent as explicit nulls and the priority as 0; leaving the
    // keys out would fail this comparison.
    EXPECT_EQ(body, (Json{{"system_capability_id", "sc1"}, {"is_enabled", true}, {"priority", 0},
                          {"config_override", nullptr}, {"usage_limits", nullptr}}));
}

// The switch's request is slow and the user refreshes meanwhile: the
// refresh read the enables before the switch reached the server, so its
// answer no longer counts and the panel reads them again.
TEST_F(SystemCapabilityPanelTest, ARefreshFromBeforeASwitchLandedDoesNotUndoIt)
{
    // The order is built with two gates. The panel's own read is request 1, the held POST is 2 and
    // the refresh's held read is 3. The POST is then released first, and the refresh's empty
    // answer comes last, when it could do the most harm.
    StudioSystemCapabilityPanel* p = panel();
    auto posted = std::make_shared<ReplyGate>();
    server_.handle("POST", kDetailSystemPath, [posted](const RecordedRequest&) {
        posted->wait();
        return Reply::json(ok(enableJson()));
    });
    auto read = std::make_shared<ReplyGate>();
    server_.handle("GET", kDetailSystemPath, [read](const RecordedRequest&) {
        read->wait();
        return Reply::json(ok(Json::array()));
    });
    click(p->switchFor(QStringLiteral("sc1")));
    ASSERT_TRUE(server_.waitForRequestsTo(kDetailSystemPath, 2));
    click(p->refreshButton()->button());
    ASSERT_TRUE(server_.waitForRequestsTo(kDetailSystemPath, 3)) << "the refresh reads the enables";

    // An enables reply ends in one call that tells the app's network access
    // and hands the enables to the panel.
    int enablesRead = 0;
    // The connection lasts as long as this object. The slot writes to a local of the test, so it
    // must not outlive the test.
    QObject probe;
    QObject::connect(&NetworkAccess::manager(), &QNetworkAccessManager::finished, &probe, [&](QNetworkReply* reply) {
        // Adds 1 for a finished read of the enables and 0 for anything else, so the POST on the
        // same path does not count.
        enablesRead += reply->operation() == QNetworkAccessManager::GetOperation
                       && reply->url().path().toStdString() == kDetailSystemPath;
    });
    // Set before the POST is released, so the read that follows the switch gets the enable. The
    // refresh's read is already inside the earlier handler and keeps its empty answer.
    server_.replyJson("GET", kDetailSystemPath, ok(Json::array({enableJson()})));
    posted->open();
    // The first read to finish can only be the new one, as the refresh's is still held.
    ASSERT_TRUE(pumpUntil([&] { return enablesRead == 1; })) << "read again after the switch";
    ASSERT_TRUE(pumpUntil([p] { return !p->isLoading(); }));
    // Now the outdated empty list arrives. If the panel took it, sc1 would fall back to off in the
    // checks below.
    read->open();
    ASSERT_TRUE(pumpUntil([&] { return enablesRead == 2; }));
    processPendingEvents();
    EXPECT_TRUE(p->switchValue(QStringLiteral("sc1")));
    ASSERT_NE(p->switchFor(QStringLiteral("sc1")), nullptr);
    EXPECT_TRUE(p->switchFor(QStringLiteral("sc1"))->isOn());
    EXPECT_FALSE(p->isLoading());
}

TEST_F(SystemCapabilityPanelTest, SwitchingOffDeletesTheEnableOrOnlyTheLocalEntry)
{
    // Has to stand before panel(), whose load brings in e1 and so starts the switch as on.
    server_.replyJson("GET", kDetailSystemPath, ok(Json::array({enableJson()})));
    StudioSystemCapabilityPanel* p = panel();
    ASSERT_TRUE(p->switchValue(QStringLiteral("sc1")));
    server_.replyJson("DELETE", kDetailSystemPath + "/e1", ok(nullptr));
    click(p->switchFor(QStringLiteral("sc1")));
    ASSERT_TRUE(pumpUntil([p] { return !p->switchValue(QStringLiteral("sc1")); }));
    EXPECT_EQ(requestsTo("DELETE", kDetailSystemPath + "/e1"), 1u);
    EXPECT_TRUE(p->enables().isEmpty());

    // Cleared so that the check below sees just the second call.
    server_.clearRequests();
    SystemCapability capability;
    capability.id = QStringLiteral("sc1");
    // Without an enable id there is nothing the server could be asked to delete, so the call must
    // end without any request.
    runTask(p->toggleStudioSystemCapability(capability, false, std::nullopt));
    EXPECT_TRUE(server_.requests().empty());
}

TEST_F(SystemCapabilityPanelTest, AFailedSwitchSaysSoAndLoadsEverythingAgain)
{
    StudioSystemCapabilityPanel* p = panel();
    server_.replyJson("POST", kDetailSystemPath, refused("配额不足"));
    // The catalogue was read when the panel opened; only a read beyond this count shows that the
    // failure caused a full reload.
    const std::size_t catalogues = requestsTo("GET", kDetailBuiltInPath);
    click(p->switchFor(QStringLiteral("sc1")));
    ASSERT_TRUE(pumpUntil([this] { return !errorToasts().isEmpty(); }));
    EXPECT_TRUE(errorToasts()[0].startsWith(QStringLiteral("操作失败："))) << errorToasts()[0].toStdString();
    EXPECT_TRUE(errorToasts()[0].contains(QStringLiteral("配额不足")));
    ASSERT_TRUE(pumpUntil([this, catalogues] { return requestsTo("GET", kDetailBuiltInPath) > catalogues; }));
}

TEST_F(SystemCapabilityPanelTest, FailedLoadsKeepWhatTheOtherGave)
{
    // The catalogue and the enables are separate reads. With only the enables refused, the
    // capability still gets its row and the empty box stays away.
    server_.replyJson("GET", kDetailSystemPath, refused("服务繁忙"));
    StudioSystemCapabilityPanel* p = panel();
    ASSERT_TRUE(pumpUntil([this] { return !errorToasts().isEmpty(); }));
    EXPECT_TRUE(errorToasts().last().startsWith(QStringLiteral("加载启用状态失败："))) << errorToasts().last().toStdString();
    EXPECT_EQ(p->catalogue().size(), 1);
    EXPECT_FALSE(p->showsEmptyBox());
    delete page_.data();

    server_.replyJson("GET", kDetailBuiltInPath, refused("目录不可用"));
    StudioSystemCapabilityPanel* q = panel();
    ASSERT_TRUE(pumpUntil([this] {
        // The enables are still refused from the first half and earlier toasts may still be
        // listed, so the catalogue's failure is found by its own beginning and not by position.
        return !errorToasts().filter(QStringLiteral("加载系统能力失败：")).isEmpty();
    }));
    EXPECT_TRUE(q->catalogue().isEmpty());
    EXPECT_TRUE(q->showsEmptyBox());
    // A failed load has to give the button back, as it is the user's way to try again.
    EXPECT_TRUE(q->refreshButton()->isEnabled());
}

TEST_F(SystemCapabilityPanelTest, RefreshIsOffWhileLoadingAndAChangedStudioLoadsAgain)
{
    StudioSystemCapabilityPanel* p = panel();
    auto gate = std::make_shared<ReplyGate>();
    server_.handle("GET", kDetailBuiltInPath, [gate](const RecordedRequest&) {
        gate->wait();
        return Reply::json(ok(Json{{"capabilities", Json::array()}}));
    });
    const std::size_t before = requestsTo("GET", kDetailBuiltInPath);
    AIStudio changed = p->studio();
    changed.name = QStringLiteral("改名后的工作室");
    // The load starts within this call: the panel reports loading and the button is off at once,
    // before any event is processed.
    p->setStudio(changed);
    EXPECT_TRUE(p->isLoading());
    EXPECT_FALSE(p->refreshButton()->isEnabled());
    ASSERT_TRUE(server_.waitForRequestsTo(kDetailBuiltInPath, before + 1));
    // The same studio is handed over again while the load is held. The final count of one extra
    // read proves that equality, and not merely a finished load, decides.
    p->setStudio(changed);
    gate->open();
    ASSERT_TRUE(pumpUntil([p] { return !p->isLoading(); }));
    EXPECT_TRUE(p->refreshButton()->isEnabled());
    EXPECT_TRUE(p->showsEmptyBox());
    EXPECT_EQ(requestsTo("GET", kDetailBuiltInPath), before + 1) << "an equal studio does not load again";
}

TEST_F(SystemCapabilityPanelTest, TheLoadAskedLastOwnsThePanel)
{
    // The two answers differ in size, two entries against one, so the catalogue's size tells which
    // load filled the panel.
    Json two = Json{{"capabilities", Json::array({webSearch(), webSearch()})}};
    two["capabilities"][1]["id"] = "sc-old";
    // The flag marks a reply that is held until it is opened by its index: the first load waits
    // for open(0), the second is answered straight away.
    auto catalogues = OrderedReplies::make({{ok(two), true}, {ok(Json{{"capabilities", Json::array({webSearch()})}}), false}});
    server_.handle("GET", kDetailBuiltInPath, catalogues->handler());
    std::unique_ptr<StudioSystemCapabilityPanel> p(ownPanel());
    ASSERT_TRUE(server_.waitForRequestsTo(kDetailBuiltInPath, 1));
    // The settings tab hands on the studio read again after a change.
    AIStudio changed = p->studio();
    changed.name = QStringLiteral("改名后的工作室");
    p->setStudio(changed);
    ASSERT_TRUE(server_.waitForRequestsTo(kDetailBuiltInPath, 2));
    // Loading ends with the second load, although the first one is still unanswered.
    ASSERT_TRUE(pumpUntil([&p] { return !p->isLoading(); }));
    catalogues->open(0);
    // Once no client is left, the held load has run to its end, so the checks that nothing changed
    // are not made too early.
    ASSERT_TRUE(pumpUntil([this] { return everyRequestEnded(); }));
    EXPECT_EQ(p->catalogue().size(), 1) << "the earlier load's answer changes nothing";
    EXPECT_FALSE(p->isLoading());
    // The one read belongs to the second load; the outdated one stops after its catalogue.
    EXPECT_EQ(requestsTo("GET", kDetailSystemPath), 1u) << "nor asks for the enables";
}

TEST_F(SystemCapabilityPanelTest, ASwitchTakenWhileALoadRunsIsReadAgain)
{
    std::unique_ptr<StudioSystemCapabilityPanel> p(ownPanel());
    // Not loading is not enough on its own: the test clicks the switch, so its row has to exist
    // too.
    ASSERT_TRUE(pumpUntil([&p] { return !p->isLoading() && p->switchFor(QStringLiteral("sc1")); }));
    auto taken = std::make_shared<ReplyGate>();
    server_.handle("POST", kDetailSystemPath, [taken](const RecordedRequest&) {
        taken->wait();
        return Reply::json(ok(Json{{"id", "e9"}, {"studio_id", "s1"}, {"system_capability_id", "sc1"}, {"is_enabled", true}}));
    });
    Json e9 = enableJson();
    e9["id"] = "e9";
    // The refresh reads the enables before the server took the switch, the read after it with it.
    auto enables = OrderedReplies::make({{ok(Json::array()), true}, {ok(Json::array({e9})), false}});
    server_.handle("GET", kDetailSystemPath, enables->handler());
    const std::size_t reads = requestsTo("GET", kDetailSystemPath);
    click(p->switchFor(QStringLiteral("sc1")));
    // Counted by method, since the reads of the panel's load go to the same path.
    ASSERT_TRUE(pumpUntil([this] { return requestsTo("POST", kDetailSystemPath) == 1; }));
    click(p->refreshButton()->button());
    ASSERT_TRUE(pumpUntil([this, reads] { return requestsTo("GET", kDetailSystemPath) == reads + 1; }));
    taken->open();
    // The first extra read is the refresh's and is held; the second can only come from the panel
    // reading again after the switch was answered.
    ASSERT_TRUE(pumpUntil([this, reads] { return requestsTo("GET", kDetailSystemPath) == reads + 2; }))
        << "the load on its way starts again";
    ASSERT_TRUE(pumpUntil([&p] { return !p->isLoading(); }));
    // The empty list read before the switch is answered last and must not remove e9.
    enables->open(0);
    ASSERT_TRUE(pumpUntil([this] { return everyRequestEnded(); }));
    processPendingEvents();
    EXPECT_TRUE(p->switchValue(QStringLiteral("sc1")));
    EXPECT_EQ(p->enableId(QStringLiteral("sc1")), std::optional<QString>(QStringLiteral("e9")));
    EXPECT_TRUE(p->switchFor(QStringLiteral("sc1"))->isOn());
}

} // namespace
