// A studio's settings as a signed-in user reaches them in the composed app:
// from the sidebar to the studio's card and its settings tab, the system
// capability switches on and off, a new maximum of members, and deleting
// the studio, which lands on the studio list without a history entry.
#include "studio_flow_env.h"

#include "kit/dialogs/decision_dialog.h"
#include "kit/buttons/general_button.h"
#include "kit/forms/toggle_switch.h"
#include "kit/hover/tap_area.h"
#include "kit/menu/tooltip_icon_button.h"
#include "kit/text/general_text.h"
#include "studio/views/detail/studio_detail_page.h"
#include "studio/views/detail/studio_settings_tab.h"
#include "studio/views/detail/studio_system_capability_panel.h"
#include "studio/views/home/studio_card.h"
#include "studio/views/home/studio_home_page.h"
#include "studio/views/home/studio_list_view.h"

#include <atomic>
#include <mutex>

using namespace mofan;
using namespace mofan::test;

namespace {

// The list reply hands the app the id "s1", and the requests the test expects are built from that
// same id. The id is also written into the JSON builders and the enables, so it has to change in
// all of them together.
const std::string kSettingsStudio = kStudios + "/s1";
const std::string kSettingsMembers = kSettingsStudio + "/members";
const std::string kSettingsEnables = kSettingsStudio + "/system-capabilities";
const std::string kSettingsCatalogue = kCapabilities + "/system/built-in";

// The members come out the same wherever they are built: `settingsStudio` embeds m1 and m2, and
// the members path answers with the same two.
Json settingsMember(const std::string& id, const std::string& vh)
{
    return Json{{"id", id}, {"virtual_human_id", vh}, {"studio_id", "s1"}, {"status", "online"},
                {"nickname", "小编" + id}, {"joined_at", "2026-01-02T03:04:05Z"},
                {"last_active_at", "2026-01-02T03:04:05Z"}};
}

// Only `max_members` varies. The other settings are fixed because the test later compares the body
// of the update with them key by key, so a change here has to be repeated in that expectation.
Json settingsStudio(int maxMembers)
{
    return Json{{"id", "s1"},
                {"name", "科技写作室"},
                {"description", "一支写科技评测的虚拟团队"},
                {"created_at", "2026-01-02T03:04:05Z"},
                {"updated_at", "2026-01-02T03:04:05Z"},
                {"settings", Json{{"auto_task_assignment", true}, {"enable_notifications", true},
                                  {"allow_member_invites", false}, {"max_members", maxMembers},
                                  {"custom_settings", Json::object()}}},
                {"members", Json::array({settingsMember("m1", "vh1"), settingsMember("m2", "vh2")})}};
}

// `type` fills both "name" and "type", while `shown` fills the display name and starts the
// description. For example "web_search" and "联网搜索" give the description "联网搜索，为创作找资料".
Json settingsCapability(const std::string& id, const std::string& type, const std::string& shown)
{
    return Json{{"id", id}, {"name", type}, {"display_name", shown}, {"description", shown + "，为创作找资料"},
                {"type", type}};
}

// What the server holds of the studio while the flow changes it.
struct SettingsServerState {
    // The two single values are atomic, so a handler reads or sets them without the mutex.
    // `enables` is a whole JSON array that is changed in place, hence `lock` around each use of
    // it.
    std::atomic<int> maxMembers{10};
    std::atomic<bool> deleted{false};
    std::mutex lock;
    // One enable to begin with, for sc2, so the first look at the panel has a switch that is off
    // (sc1) and one that is on (sc2), and the flow can turn each of them over.
    Json enables = Json::array({Json{{"id", "e2"}, {"studio_id", "s1"}, {"system_capability_id", "sc2"},
                                     {"is_enabled", true}}});
};

class StudioFlowSettingsTest : public StudioFlowEnv {
protected:
    // The handlers capture `held` by value, so the state lives as long as one of them does. The
    // test calls this before the launch, so the replies are in place when the app sends its first
    // request.
    void replyToTheStudio(std::shared_ptr<SettingsServerState> held)
    {
        // Built anew for each request: one studio with the current maximum, or after the deletion
        // an empty array with a `total_count` of 0. That empty answer is what brings the home to
        // its empty state at the end.
        server_.handle("GET", kStudios, [held](const RecordedRequest&) {
            Json studios = Json::array();
            if (!held->deleted)
                studios.push_back(settingsStudio(held->maxMembers));
            return Reply::json(studioFlowOk(Json{{"studios", studios},
                                                 {"total_count", studios.size()},
                                                 {"current_page", 1},
                                                 {"has_more", false}}));
        });
        server_.handle("GET", kSettingsStudio,
                       [held](const RecordedRequest&) { return Reply::json(studioFlowOk(settingsStudio(held->maxMembers))); });
        // Takes nothing but `max_members` from the body and stores it before answering. The
        // answer, the next GET of the studio and the next list therefore agree on the new number.
        server_.handle("PUT", kSettingsStudio, [held](const RecordedRequest& request) {
            held->maxMembers = request.json()["settings"]["max_members"].get<int>();
            return Reply::json(studioFlowOk(settingsStudio(held->maxMembers)));
        });
        // Sets the flag and nothing more. The flag is read by the list handler; the studio's own
        // GET would still answer with the studio.
        server_.handle("DELETE", kSettingsStudio, [held](const RecordedRequest&) {
            held->deleted = true;
            return Reply::json(studioFlowOk(nullptr));
        });
        server_.replyJson("GET", kSettingsMembers,
                          studioFlowOk(Json::array({settingsMember("m1", "vh1"), settingsMember("m2", "vh2")})));
        // The catalogue says which capabilities exist, not which are on. That comes from the
        // enables, joined by `system_capability_id`: e2 there points at sc2 here.
        server_.replyJson("GET", kSettingsCatalogue,
                          studioFlowOk(Json{{"capabilities", Json::array({settingsCapability("sc1", "web_search", "联网搜索"),
                                                                          settingsCapability("sc2", "web_crawl", "网页抓取")})}}));
        server_.handle("GET", kSettingsEnables, [held](const RecordedRequest&) {
            const std::lock_guard guard(held->lock);
            return Reply::json(studioFlowOk(held->enables));
        });
        // The capability id is copied from the request, while the new enable's id is "e9" each
        // time. A flow that switched on two capabilities would get two entries with the same id.
        server_.handle("POST", kSettingsEnables, [held](const RecordedRequest& request) {
            const Json created{{"id", "e9"}, {"studio_id", "s1"},
                               {"system_capability_id", request.json()["system_capability_id"]}, {"is_enabled", true}};
            const std::lock_guard guard(held->lock);
            held->enables.push_back(created);
            return Reply::json(studioFlowOk(created));
        });
        // Registered for e2 alone, the enable present from the start. Switching sc1 off again
        // would need a handler of its own for e9.
        server_.handle("DELETE", kSettingsEnables + "/e2", [held](const RecordedRequest&) {
            const std::lock_guard guard(held->lock);
            Json kept = Json::array();
            // Copies what stays into a new array, so nothing is erased from the array while the
            // loop walks over it.
            for (const Json& entry : held->enables)
                if (entry["id"] != "e2")
                    kept.push_back(entry);
            held->enables = kept;
            return Reply::json(studioFlowOk(nullptr));
        });
    }

    template <class T>
    static T* shownIn()
    {
        // Hidden widgets of the same type may still hang in the main window's tree, so the first
        // visible one is taken. With none visible the result is null, which the callers assert on.
        for (T* widget : MainWindow::instance()->findChildren<T*>())
            if (widget->isVisible())
                return widget;
        return nullptr;
    }
    // The capability's switch once its row is on screen (a rebuilt row shows a turn later).
    static ToggleSwitch* shownSwitch(StudioSystemCapabilityPanel* panel, const QString& id)
    {
        // Null stands for three cases: the panel still loading, no row for that id, or a row not
        // yet visible. A wait can therefore ask again each turn without telling them apart.
        ToggleSwitch* toggle = panel->isLoading() ? nullptr : panel->switchFor(id);
        return toggle && toggle->isVisible() ? toggle : nullptr;
    }
    // Looked up on each call and null when the page is not there. Navigation in the flow brings
    // pages in and out, so a stored pointer could outlive its page.
    StudioHomePage* home() const { return MainWindow::instance()->findChild<StudioHomePage*>(); }
    StudioDetailPage* detail() const { return MainWindow::instance()->findChild<StudioDetailPage*>(); }

    // Clicks the middle of `widget` once it is on screen and lets the app
    // clock pass a dialog's fade.
    void tap(QWidget* widget)
    {
        // A fatal assertion in here returns from `tap` only; the calling test carries on with its
        // next line.
        ASSERT_NE(widget, nullptr);
        // The pump runs the app's events, which may destroy the widget. The QPointer then turns
        // null and the condition stays false, where a raw pointer would be read after its end.
        const QPointer<QWidget> target(widget);
        ASSERT_TRUE(pumpWithClock([&] { return target && target->isVisible(); }));
        QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center());
        processPendingEvents();
        pass(400);
    }

    // Gives the "METHOD target" form in which the recorded calls are compared, such as "GET "
    // followed by the path and, if there is one, its query.
    static QString call(const std::string& method, const std::string& target)
    {
        return QString::fromStdString(method + " " + target);
    }
    // Both roots are needed for the panel: its catalogue lies under `kCapabilities`, its enables
    // under the studio's path in `kStudios`.
    QStringList settingsCalls() const { return calls({kStudios, kCapabilities}); }
};

} // namespace

// One long flow, because each stage starts from what the last one left on the server: e9 in and e2
// out, then a maximum of 15, then the deletion. Clearing the recorded requests before a stage lets
// its exact call list cover that stage alone.
TEST_F(StudioFlowSettingsTest, SwitchesCapabilitiesChangesTheMaximumAndDeletesTheStudio)
{
    auto held = std::make_shared<SettingsServerState>();
    replyToTheStudio(held);
    ASSERT_TRUE(launchSignedIn());

    // Sidebar, then the studio's card.
    ASSERT_TRUE(tapSidebar(routes::aiStudio));
    ASSERT_TRUE(pumpWithClock([&] {
        return home() && !home()->isInitialising() && home()->listView()
               && home()->listView()->shown() == StudioListView::Shown::grid && home()->listView()->cards().size() == 1;
    }));
    pass(1000);
    // The baseline for both history checks: opening the studio has to make it one longer, and
    // deleting has to leave it at that.
    const std::size_t historyOnTheList = RouteHistory::instance().backEntries().size();
    tap(home()->listView()->cards().front());
    ASSERT_TRUE(pumpWithClock([&] { return location() == routes::aiStudioDetail && detail(); }));
    StudioDetailPage* page = detail();
    EXPECT_EQ(page->studioId(), "s1");
    ASSERT_TRUE(pumpWithClock([&] { return page->currentTabView() && page->currentTabView()->isVisible(); }));
    ASSERT_TRUE(server_.waitForRequestsTo(kSettingsStudio, 1));
    // The members are asked for only after this delay on the app clock, so the clock is moved 100
    // ms beyond it before the test waits for their request.
    pass(StudioDetailPage::kMembersDelayMs + 100);
    ASSERT_TRUE(server_.waitForRequestsTo(kSettingsMembers, 1));
    // Comparing the whole list, not single entries, also fails on a repeated or an unexpected
    // call.
    EXPECT_EQ(settingsCalls(), (QStringList{call("GET", kStudios + "?page=0&page_size=20"), call("GET", kSettingsStudio),
                                            call("GET", kSettingsMembers)}));
    const auto& afterOpen = RouteHistory::instance().backEntries();
    ASSERT_EQ(afterOpen.size(), historyOnTheList + 1) << "the card opens the studio in the history";
    EXPECT_EQ(afterOpen.back().path, routes::aiStudioDetail);
    EXPECT_EQ(afterOpen.back().extra.toMap().value("studioId"), QVariant(QStringLiteral("s1")));

    // The settings tab: the catalogue, then the studio's enables.
    server_.clearRequests();
    tap(page->tabEntry(StudioDetailTab::settings));
    // The cast gives null if the tap left another tab open, so the next assertion checks the tab
    // change as well.
    auto* tab = qobject_cast<StudioSettingsTab*>(page->currentTabView());
    ASSERT_NE(tab, nullptr);
    EXPECT_EQ(page->titleText()->text(), "工作室设置");
    StudioSystemCapabilityPanel* panel = tab->systemCapabilities();
    ASSERT_TRUE(pumpWithClock([&] { return shownSwitch(panel, "sc1") && shownSwitch(panel, "sc2"); }));
    EXPECT_EQ(settingsCalls(), (QStringList{call("GET", kSettingsCatalogue), call("GET", kSettingsEnables)}));
    ASSERT_NE(panel->switchFor("sc1"), nullptr);
    // sc1 has no enable on the server and is off; sc2 is on through e2.
    EXPECT_FALSE(panel->switchFor("sc1")->isOn());
    EXPECT_TRUE(panel->switchFor("sc2")->isOn());
    EXPECT_EQ(tab->maxMembersText()->text(), "当前设置: 10 人");

    // On: the enable with its five keys; off: the enable's own path.
    server_.clearRequests();
    tap(panel->switchFor("sc1"));
    // The switch is fetched again on each turn through `shownSwitch`, since the row may be rebuilt
    // once the answer is in and the tapped switch may be gone.
    ASSERT_TRUE(pumpWithClock([&] { return shownSwitch(panel, "sc1") && shownSwitch(panel, "sc1")->isOn(); }));
    // "e9" is made up by the server's handler, so finding it here shows that the panel took over
    // the id from the server.
    EXPECT_EQ(panel->enableId("sc1"), std::optional<QString>("e9"));
    ASSERT_EQ(server_.requestsTo(kSettingsEnables).size(), 1u);
    EXPECT_EQ(server_.requestsTo(kSettingsEnables)[0].json(),
              (Json{{"system_capability_id", "sc1"}, {"is_enabled", true}, {"priority", 0},
                    {"config_override", nullptr}, {"usage_limits", nullptr}}));
    // Switching off needs the enable's id, not the capability's: for sc2 the path ends in "/e2".
    tap(panel->switchFor("sc2"));
    ASSERT_TRUE(pumpWithClock([&] { return shownSwitch(panel, "sc2") && !shownSwitch(panel, "sc2")->isOn(); }));
    EXPECT_FALSE(panel->enableId("sc2"));
    EXPECT_TRUE(panel->switchFor("sc1")->isOn());
    // Exactly two calls for two taps: the panel reads neither the catalogue nor the enables again
    // after a switch.
    EXPECT_EQ(settingsCalls(), (QStringList{call("POST", kSettingsEnables), call("DELETE", kSettingsEnables + "/e2")}));

    // A new maximum: only the settings go up, the studio comes back with it.
    server_.clearRequests();
    tap(tab->maxMembersButton()->button());
    auto* dialog = shownIn<MaxMembersDialog>();
    ASSERT_NE(dialog, nullptr);
    // The dialog opens on the studio's present maximum, 10, and the chip moves the selection to 15
    // without saving it yet.
    EXPECT_EQ(dialog->selection(), 10);
    tap(dialog->presetChip(15));
    EXPECT_EQ(dialog->selection(), 15);
    EXPECT_EQ(dialog->saveButton()->labelText()->text(), "保存");
    tap(dialog->saveButton());
    ASSERT_TRUE(pumpWithClock([&] { return toasts().contains("最大成员数已更新为 15 人"); }));
    ASSERT_TRUE(pumpWithClock([&] {
        auto* shown = qobject_cast<StudioSettingsTab*>(page->currentTabView());
        return shown && shown->maxMembersText() && shown->maxMembersText()->text() == "当前设置: 15 人";
    }));
    // The requests were cleared before the dialog, so the first one to this path is the update;
    // the read that follows it uses the same path.
    const RecordedRequest put = server_.requestsTo(kSettingsStudio).front();
    EXPECT_EQ(put.method, "PUT");
    EXPECT_EQ(put.json(), (Json{{"settings", Json{{"auto_task_assignment", true}, {"enable_notifications", true},
                                                  {"allow_member_invites", false}, {"max_members", 15},
                                                  {"custom_settings", Json::object()}}}}));
    // The update, the studio read back, then side by side the members and
    // the panel's reload for the changed studio; the studio is read once.
    ASSERT_TRUE(server_.waitForRequestsTo(kSettingsStudio, 2));
    ASSERT_TRUE(server_.waitForRequestsTo(kSettingsEnables, 1));
    ASSERT_TRUE(server_.waitForRequestsTo(kSettingsMembers, 1));
    // Leaves time for a surplus request to turn up, so that the count of five below means
    // something.
    pass(500);
    const QStringList afterSave = settingsCalls();
    ASSERT_EQ(afterSave.size(), 5) << afterSave.join(" | ").toStdString();
    EXPECT_EQ(afterSave.mid(0, 2), (QStringList{call("PUT", kSettingsStudio), call("GET", kSettingsStudio)}));
    // The last three calls may arrive in differing order, so both sides are sorted before they are
    // compared. The first two are compared in their real order above.
    QStringList reloads = afterSave.mid(2);
    reloads.sort();
    QStringList expected{call("GET", kSettingsCatalogue), call("GET", kSettingsEnables), call("GET", kSettingsMembers)};
    expected.sort();
    EXPECT_EQ(reloads, expected);
    // Sorting has lost the order, so this looks at the unsorted list: within the reload the
    // catalogue still goes before the enables.
    EXPECT_LT(afterSave.indexOf(call("GET", kSettingsCatalogue)), afterSave.indexOf(call("GET", kSettingsEnables)));
    ASSERT_TRUE(pumpWithClock([&] { return shownSwitch(panel, "sc1") && shownSwitch(panel, "sc2"); }));
    EXPECT_TRUE(panel->switchFor("sc1")->isOn()) << "the reload shows the server's enables";
    EXPECT_FALSE(panel->switchFor("sc2")->isOn());

    // Deleting: the question, the deletion, back on the studio list.
    pass(5000); // the toasts so far have gone
    // With no toast left over, the one found after the deletion must come from the deletion.
    ASSERT_TRUE(toasts().isEmpty());
    server_.clearRequests();
    // Fetched again, as the saved studio may have brought a new tab view and the earlier pointer
    // may no longer be valid.
    tab = qobject_cast<StudioSettingsTab*>(page->currentTabView());
    ASSERT_NE(tab, nullptr);
    tap(tab->deleteTile());
    auto* ask = shownIn<DecisionDialog>();
    ASSERT_NE(ask, nullptr);
    EXPECT_EQ(ask->titleLabel()->text(), "确认删除工作室吗?");
    EXPECT_EQ(ask->confirmButton()->labelText()->text(), "确认删除");
    tap(ask->confirmButton());
    // From here on the test works with `home()` and leaves `page` and `tab` alone, since the
    // detail page may be gone.
    ASSERT_TRUE(pumpWithClock([&] { return location() == routes::aiStudio && home(); }));
    EXPECT_TRUE(toasts().contains("工作室已删除"));
    EXPECT_EQ(home()->segment(), "studios");
    ASSERT_TRUE(pumpWithClock([&] {
        return !home()->isInitialising() && home()->listView()
               && home()->listView()->shown() == StudioListView::Shown::empty;
    }));
    // The deletion, then the home's first page, once.
    pass(500);
    EXPECT_EQ(settingsCalls(), (QStringList{call("DELETE", kSettingsStudio), call("GET", kStudios + "?page=0&page_size=20")}));
    const auto& afterDelete = RouteHistory::instance().backEntries();
    // Same length as after opening the card, no forward entry, and the detail still last: the
    // return to the list neither pushed an entry nor stepped back through the history.
    EXPECT_EQ(afterDelete.size(), historyOnTheList + 1) << "the way back adds no entry";
    EXPECT_TRUE(RouteHistory::instance().forwardEntries().empty());
    EXPECT_EQ(afterDelete.back().path, routes::aiStudioDetail);
}
