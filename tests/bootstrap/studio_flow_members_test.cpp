// A studio's members as a signed-in user manages them in the composed app,
// from the sidebar through the studio's card to its members tab: adding a
// virtual human as a member, its status and its removal; then giving a
// member a capability on the management page and mounting it in the
// studio, with the member's badge following the server's counts.
#include "studio_flow_env.h"

#include "kit/buttons/general_button.h"
#include "kit/inputs/app_text_field.h"
#include "kit/menu/popup_menu.h"
#include "kit/menu/tooltip_icon_button.h"
#include "studio/views/capabilities/capability_centre.h"
#include "studio/views/capabilities/capability_dialog_parts.h"
#include "studio/views/capabilities/capability_dialogs.h"
#include "studio/views/capabilities/capability_form.h"
#include "studio/views/capabilities/capability_grid_view.h"
#include "studio/views/capabilities/capability_management_page.h"
#include "studio/views/capabilities/capability_mount_panel.h"
#include "studio/views/capabilities/member_capability_section.h"
#include "studio/views/detail/studio_detail_page.h"
#include "studio/views/home/studio_card.h"
#include "studio/views/home/studio_home_page.h"
#include "studio/views/home/studio_list_view.h"
#include "studio/views/member_status_dialog.h"
#include "studio/views/members/member_detail_pane.h"
#include "studio/views/members/member_list_view.h"
#include "studio/views/members/members_panel.h"
#include "studio/views/members/virtual_human_dialog.h"
#include "support/reply_gate.h"

#include <QInputMethodEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>

#include <algorithm>
#include <mutex>

using namespace mofan;
using namespace mofan::test;

namespace {

// The paths below build on this one and need it defined first. The ids in them, s1 and vh1, are
// those the Json builders use, so both have to change together.
const std::string kFlowStudio = kStudios + "/s1";
const std::string kFlowMembers = kFlowStudio + "/members";
const std::string kFlowEnables = kFlowStudio + "/soft-capabilities";
const std::string kFlowAvailable = "/api/v1/ai/virtual-human-v2/available";
const std::string kFlowVh1Soft = kCapabilities + "/virtual-humans/vh1/soft";

// The members are passed in so that the studio's own reply and the members' reply come from the
// same array and cannot disagree.
Json membersFlowStudio(const Json& members)
{
    return Json{{"id", "s1"},
                {"name", "写作室"},
                {"description", "写作室的内容团队"},
                {"max_members", 5},
                {"created_at", "2026-01-02T03:04:05Z"},
                {"updated_at", "2026-01-02T03:04:05Z"},
                {"members", members}};
}

// The two counts appear on the member's card as mounted/total: (0, 0) reads "0/0", (1, 0) reads
// "0/1" and (1, 1) reads "1/1".
Json membersFlowMember(int total, int mounted)
{
    return Json{{"id", "m1"},
                {"virtual_human_id", "vh1"},
                {"studio_id", "s1"},
                {"nickname", "林小编"},
                {"custom_role", "撰稿人"},
                {"status", "online"},
                {"joined_at", "2026-01-02T03:04:05Z"},
                {"last_active_at", "2026-01-02T03:04:05Z"},
                {"capability_stats", Json{{"total_capabilities", total}, {"mounted_capabilities", mounted}}}};
}

// The prompt here differs from the one typed in the test, which is checked on the request itself,
// so this reply need not repeat it.
Json membersFlowCapability()
{
    return Json{{"id", "c1"},
                {"virtual_human_id", "vh1"},
                {"name", "周报助手"},
                {"description", ""},
                {"prompt", "请根据本周的工作记录写一份周报"},
                {"category", "写作"},
                {"status", "active"},
                {"variables", Json::array()},
                {"tags", Json::array()}};
}

// Unmounting keeps the record and turns is_enabled off. The id e1 is the one the PUT path in the
// test ends with.
Json membersFlowEnable(bool on)
{
    return Json{{"id", "e1"},
                {"studio_id", "s1"},
                {"virtual_human_id", "vh1"},
                {"soft_capability_id", "c1"},
                {"is_enabled", on}};
}

// What the server holds, changed by the flow's own requests; the handlers
// run on the server's thread.
struct MembersFlowServerState {
    // Guards the three arrays below. The handlers read and change them on the server's thread, and
    // holdMember() sets the members from the test's own.
    std::mutex mutex;
    // These start as empty arrays and not as null, so a load before any change gets a proper empty
    // list.
    Json members = Json::array();
    Json capabilities = Json::array();
    Json enables = Json::array();
};

// SetUp() answers the reads from one shared state, and the tests add the writing handlers that
// change it. A reload after a change therefore shows that change as a real server would, and a
// count on screen can be traced to the state behind it.
class StudioFlowMembersTest : public StudioFlowEnv {
protected:
    void SetUp() override
    {
        StudioFlowEnv::SetUp();
        // The handlers capture this copy of the pointer and not the fixture, so the state lives as
        // long as a handler that uses it.
        const auto held = held_;
        // Wraps a reader so that it runs under the lock. The readers return by value and the reply
        // is built before the lock is released, so no handler on the other side can change an
        // array while it is being written out.
        const auto locked = [held](auto read) {
            std::lock_guard lock(held->mutex);
            return Reply::json(studioFlowOk(read(*held)));
        };
        server_.handle("GET", kStudios, [locked](const RecordedRequest&) {
            return locked([](MembersFlowServerState& s) {
                return Json{{"studios", Json::array({membersFlowStudio(s.members)})},
                            {"total_count", 1}, {"current_page", 1}, {"has_more", false}};
            });
        });
        // Built from the current members at each request, which is why loading the studio again
        // after a change is enough to bring new counts.
        server_.handle("GET", kFlowStudio, [locked](const RecordedRequest&) {
            return locked([](MembersFlowServerState& s) { return membersFlowStudio(s.members); });
        });
        server_.handle("GET", kFlowMembers, [locked](const RecordedRequest&) {
            return locked([](MembersFlowServerState& s) { return s.members; });
        });
        // Everything fits on page 0, so has_more is false and no second page should be asked for.
        server_.handle("GET", kFlowVh1Soft, [locked](const RecordedRequest&) {
            return locked([](MembersFlowServerState& s) {
                return Json{{"capabilities", s.capabilities}, {"total_count", s.capabilities.size()}, {"page", 0},
                            {"has_more", false}};
            });
        });
        server_.handle("GET", kFlowEnables, [locked](const RecordedRequest&) {
            return locked([](MembersFlowServerState& s) { return s.enables; });
        });
    }

    // The member's counts as the server reports them from now on.
    void holdMember(int total, int mounted)
    {
        std::lock_guard lock(held_->mutex);
        held_->members = Json::array({membersFlowMember(total, mounted)});
    }

    // Finds the first visible widget of the type below the main window. The tests use it both
    // ways: to wait until a page or dialog is there, and to check that it has gone, as a hidden
    // one gives nullptr.
    template <class T>
    T* shown() const
    {
        for (T* widget : MainWindow::instance()->findChildren<T*>())
            if (widget->isVisible())
                return widget;
        return nullptr;
    }

    // The shown button labelled `text`.
    GeneralButton* button(const QString& text, QWidget* under = nullptr) const
    {
        // Without `under` the whole window is searched and the first visible match is taken. Where
        // two screens carry a button with the same text, pass the one that is meant.
        QWidget* root = under ? under : static_cast<QWidget*>(MainWindow::instance());
        for (GeneralButton* b : root->findChildren<GeneralButton*>())
            if (b->isVisible() && b->params().text == text)
                return b;
        return nullptr;
    }

    // Clicks the middle of `widget` as the pointer does: on whatever the
    // window shows there, so a part drawn over it takes the click.
    static bool click(QWidget* widget)
    {
        // Does not wait: a null or hidden widget fails at once. Callers therefore wait for the
        // widget first, and let fades end with settle().
        if (!widget || !widget->isVisible())
            return false;
        QWidget* window = widget->window();
        const QPoint point = widget->mapTo(window, widget->rect().center());
        // childAt() gives the innermost child at the point, often a label inside a button. A mouse
        // event that such a child ignores goes on to its parent, so the button still gets it.
        // nullptr means that only the window itself lies there.
        QWidget* target = window->childAt(point);
        if (!target)
            target = window;
        QTest::mouseClick(target, Qt::LeftButton, {}, target->mapFrom(window, point));
        processPendingEvents();
        return true;
    }

    // Types into the field as a user does: ASCII key by key, other text as
    // the input method commits it.
    static void typeInto(AppTextField* field, const QString& text)
    {
        QWidget* editor = field->editorWidget();
        editor->setFocus();
        bool ascii = true;
        // A single character outside ASCII sends the whole text by way of the input method, so
        // mixed text such as "写周报 v2" is not split.
        for (QChar c : text)
            ascii = ascii && c.unicode() < 0x80;
        if (ascii) {
            QTest::keyClicks(editor, text);
        } else {
            QInputMethodEvent commit;
            // The text goes in at the cursor and what the field held stays, so a second call
            // carries on after the first.
            commit.setCommitString(text);
            QApplication::sendEvent(editor, &commit);
        }
        processPendingEvents();
    }

    // Lets the fade of a dialog and the short animations end.
    void settle() { pass(500); }

    // From "/my" through the sidebar and the studio's card to its members
    // tab, once the tab has asked for the members.
    MembersPanel* openMembersTab()
    {
        if (!tapSidebar(routes::aiStudio))
            return nullptr;
        StudioHomePage* home = nullptr;
        // Waits until the list shows the one studio the server holds. A home still initialising or
        // a list still empty just keeps the wait going.
        if (!pumpUntil([&] {
                home = MainWindow::instance()->findChild<StudioHomePage*>();
                return home && !home->isInitialising() && home->listView()
                    && home->listView()->cards().size() == 1;
            }))
            return nullptr;
        settle();
        if (!click(home->listView()->cards().front()))
            return nullptr;
        StudioDetailPage* page = nullptr;
        if (!pumpUntil([&] {
                // The page can be visible before its tabs are there, so the entry is checked along
                // with it.
                page = shown<StudioDetailPage>();
                return page && page->tabEntry(StudioDetailTab::members) != nullptr;
            }))
            return nullptr;
        // Kept for the tests, which read the title and the member count from it after this helper
        // has returned.
        detail_ = page;
        // Lets the page's own delay go by and then waits for the members' request, before the tab
        // is clicked. That fixes the order of the first calls, which the first test compares
        // exactly.
        pass(StudioDetailPage::kMembersDelayMs);
        if (!server_.waitForRequestsTo(kFlowMembers, 1))
            return nullptr;
        if (!click(page->tabEntry(StudioDetailTab::members)))
            return nullptr;
        MembersPanel* panel = nullptr;
        // The result of the wait is not needed: on a timeout `panel` is still nullptr, and that is
        // what the caller asserts on.
        pumpUntil([&] {
            panel = shown<MembersPanel>();
            return panel != nullptr;
        });
        settle();
        return panel;
    }

    // The requests of `method` to `path`, in order.
    std::vector<RecordedRequest> sent(const std::string& method, const std::string& path) const
    {
        // Needed because several methods share a path: the members' path takes GET and POST, and
        // so do the capabilities' and the enables' paths.
        std::vector<RecordedRequest> out;
        for (const RecordedRequest& request : server_.requestsTo(path))
            if (request.method == method)
                out.push_back(request);
        return out;
    }

    // "" when `calls` is the groups one after another, each in any order;
    // else what differs.
    static QString inGroups(const QStringList& calls, std::initializer_list<QStringList> groups)
    {
        // Cuts `calls` into pieces as long as the groups and compares each piece sorted. With
        // calls b, a, c and groups {a, b}, {c}, the first piece b, a sorts to a, b and matches,
        // `from` becomes 2, and c matches the second.
        qsizetype from = 0;
        for (QStringList group : groups) {
            // mid() past the end gives a shorter list, so a missing call shows up as a difference
            // and not as an error of its own.
            QStringList got = calls.mid(from, group.size());
            std::sort(got.begin(), got.end());
            std::sort(group.begin(), group.end());
            if (got != group)
                return QStringLiteral("at %1: %2 instead of %3 in %4")
                    .arg(from)
                    .arg(got.join(", "), group.join(", "), calls.join(", "));
            from += group.size();
        }
        // Calls left over after the last group are a difference too, so an extra request does not
        // go unnoticed.
        return from == calls.size() ? QString() : QStringLiteral("more: ") + calls.mid(from).join(", ");
    }

    // Puts method and target together in the form calls() returns, so the two can be compared as
    // strings.
    QString at(const std::string& method, const std::string& target) const
    {
        return QString::fromStdString(method + " " + target);
    }

    // Made with the fixture, so it exists before SetUp() copies it into the handlers.
    std::shared_ptr<MembersFlowServerState> held_ = std::make_shared<MembersFlowServerState>();
    QPointer<StudioDetailPage> detail_;
};

} // namespace

TEST_F(StudioFlowMembersTest, AVirtualHumanJoinsGoesOfflineAndIsRemoved)
{
    server_.replyJson("GET", kFlowAvailable,
                      studioFlowOk(Json{{"virtual_humans",
                                         Json::array({Json{{"id", "vh1"}, {"name", "林小编"}, {"title", "撰稿人"},
                                                           {"personality", "温和细致"}},
                                                      Json{{"id", "vh2"}, {"name", "周数据"}, {"title", "分析师"}}})},
                                        {"current_page", 0},
                                        {"has_more", false}}));
    // Holds back the answer to the POST. Without it the reply could come before the row is looked
    // at, and the test could not tell an update made at once from one made on the answer.
    auto gate = std::make_shared<ReplyGate>();
    const auto held = held_;
    server_.handle("POST", kFlowMembers, [gate, held](const RecordedRequest&) {
        // Waits before it takes the lock. The other way round, the mutex would stay locked until
        // the gate opens, and whatever else needs the state would be stuck behind it.
        gate->wait();
        std::lock_guard lock(held->mutex);
        held->members = Json::array({membersFlowMember(0, 0)});
        return Reply::json(studioFlowOk(held->members[0]));
    });
    // Changes the member in place, which needs the POST to have filled members[0]. The flow adds
    // the member before it sets a status.
    server_.handle("PUT", kFlowMembers + "/m1/status", [held](const RecordedRequest&) {
        std::lock_guard lock(held->mutex);
        held->members[0]["status"] = "offline";
        return Reply::json(studioFlowOk(nullptr));
    });
    server_.handle("DELETE", kFlowMembers + "/m1", [held](const RecordedRequest&) {
        std::lock_guard lock(held->mutex);
        held->members = Json::array();
        return Reply::json(studioFlowOk(nullptr));
    });
    ASSERT_TRUE(launchSignedIn());
    MembersPanel* panel = openMembersTab();
    ASSERT_TRUE(panel);
    EXPECT_EQ(location(), routes::aiStudioDetail);
    EXPECT_EQ(detail_->titleText()->text(), "成员管理");
    // Waits for the state in which the members have been answered and are none, so the text below
    // is not read while they are still loading.
    ASSERT_TRUE(pumpUntil([&] { return panel->list()->content() == MemberListView::Content::noMembers; }));
    EXPECT_TRUE(panel->list()->stateTexts().contains("暂无成员"));

    // "添加成员": the available virtual humans, then "添加" turns the row at once.
    ASSERT_TRUE(click(button(QStringLiteral("添加成员"))));
    settle();
    VirtualHumanDialog* dialog = shown<VirtualHumanDialog>();
    ASSERT_TRUE(dialog);
    ASSERT_TRUE(pumpUntil([&] { return dialog->rows().size() == 2; }));
    EXPECT_EQ(dialog->headerLine(), "当前工作室：写作室（0 人）");
    ASSERT_FALSE(dialog->rows()[0]->isAdded());
    ASSERT_TRUE(click(dialog->rows()[0]->addButton()));
    // The request has reached the server, but its handler is still held at the gate. What the
    // dialog shows from here to gate->open() is its own doing.
    ASSERT_TRUE(pumpUntil([&] { return !sent("POST", kFlowMembers).empty(); }));
    processPendingEvents();
    EXPECT_TRUE(dialog->rows()[0]->isAdded()) << "已添加 before the server answers";
    EXPECT_TRUE(findByText<GeneralText>(QStringLiteral("已添加"), dialog));
    EXPECT_EQ(dialog->headerLine(), "当前工作室：写作室（1 人）");
    // Taken before the gate opens, so the studio's reload after the addition is the one request
    // more that is awaited below.
    const std::size_t detailLoads = server_.requestCount(kFlowStudio);
    gate->open();
    ASSERT_TRUE(pumpWithClock([&] { return toasts().contains("虚拟人 林小编 添加成功"); }));
    ASSERT_TRUE(server_.waitForRequestsTo(kFlowStudio, detailLoads + 1)) << "the studio again, for its counts";
    const RecordedRequest added = sent("POST", kFlowMembers).at(0);
    // Compares the whole body: the name and title of the chosen virtual human become nickname and
    // role, and the two settings left open are sent as null and not left out.
    EXPECT_EQ(added.json(), (Json{{"virtual_human_id", "vh1"}, {"nickname", "林小编"}, {"custom_role", "撰稿人"},
                                  {"permissions", nullptr}, {"studio_config", nullptr}}));

    ASSERT_TRUE(click(dialog->closeButton()));
    settle();
    ASSERT_FALSE(shown<VirtualHumanDialog>());
    ASSERT_TRUE(pumpUntil([&] { return panel->list()->cardOf("m1") != nullptr; }));
    StudioMemberCard* card = panel->list()->cardOf("m1");
    EXPECT_EQ(card->nameText(), "林小编");
    EXPECT_EQ(card->roleText(), "撰稿人");
    EXPECT_EQ(card->badgeText(), "0/0");
    // The studio's request reached the server above; its answer may be read after the members'.
    EXPECT_TRUE(pumpUntil([&] { return detail_->memberStat()->text() == "1/1"; }))
        << "the side panel follows the reloaded studio";

    // The card's menu: "状态设置" to offline.
    ASSERT_TRUE(click(card->menuButton()));
    PopupMenu* menu = openPopupMenu(MainWindow::instance());
    ASSERT_TRUE(menu);
    EXPECT_EQ(menu->labels(), (QStringList{"状态设置", "移除成员"}));
    ASSERT_TRUE(click(menu->row("config")));
    settle();
    MemberStatusDialog* status = shown<MemberStatusDialog>();
    ASSERT_TRUE(status);
    // Should no option be the offline one, nothing is clicked and the check of the selection below
    // fails.
    for (MemberStatusOption* option : status->options())
        if (option->status() == AIStudioMemberStatus::offline) {
            ASSERT_TRUE(click(option));
        }
    EXPECT_EQ(status->selectedStatus(), AIStudioMemberStatus::offline);
    EXPECT_EQ(server_.requestCount(kFlowMembers + "/m1/status"), 0u) << "choosing sends nothing";
    // Again a count from before the action, so that earlier loads of the studio cannot satisfy the
    // wait for the reload.
    const std::size_t beforeStatus = server_.requestCount(kFlowStudio);
    ASSERT_TRUE(click(status->confirmButton()));
    ASSERT_TRUE(pumpWithClock([&] { return toasts().contains("成员更新成功"); }));
    const RecordedRequest offline = server_.requestsTo(kFlowMembers + "/m1/status").at(0);
    EXPECT_EQ(offline.method, "PUT");
    EXPECT_EQ(offline.json(), (Json{{"status", "offline"}}));
    ASSERT_TRUE(server_.waitForRequestsTo(kFlowStudio, beforeStatus + 1)) << "the studio again, for its online count";
    settle();
    EXPECT_FALSE(shown<MemberStatusDialog>());
    // The card is fetched anew and not through `card`, since the list may have replaced it when
    // the status changed.
    ASSERT_TRUE(panel->list()->cardOf("m1"));
    EXPECT_EQ(panel->list()->cardOf("m1")->member().status, AIStudioMemberStatus::offline);

    // "移除成员" after its confirmation.
    const std::size_t beforeRemoval = server_.requestCount(kFlowStudio);
    ASSERT_TRUE(click(panel->list()->cardOf("m1")->menuButton()));
    menu = openPopupMenu(MainWindow::instance());
    ASSERT_TRUE(menu);
    ASSERT_TRUE(click(menu->row("remove")));
    settle();
    RemoveMemberDialog* remove = shown<RemoveMemberDialog>();
    ASSERT_TRUE(remove);
    ASSERT_TRUE(click(remove->confirmButton()));
    // Awaits the DELETE first and then the studio's reload, so a failure tells which of the two
    // did not come.
    ASSERT_TRUE(server_.waitForRequestsTo(kFlowMembers + "/m1", 1));
    ASSERT_TRUE(server_.waitForRequestsTo(kFlowStudio, beforeRemoval + 1));
    ASSERT_TRUE(pumpWithClock([&] { return !shown<RemoveMemberDialog>(); }));
    ASSERT_TRUE(pumpUntil([&] { return panel->list()->content() == MemberListView::Content::noMembers; }));
    ASSERT_TRUE(pumpUntil([&] { return detail_->memberStat()->text() == "0/0"; }));

    // Exact and in order. After the addition, the status and the removal it is the studio that is
    // loaded again, while the members' list is not, so the changes seen in the list do not come
    // from another GET of the members.
    EXPECT_EQ(calls({kStudios, kFlowAvailable}),
              (QStringList{at("GET", kStudios + "?page=0&page_size=20"), at("GET", kFlowStudio),
                           at("GET", kFlowMembers), at("GET", kFlowMembers),
                           at("GET", kFlowAvailable + "?page=0&page_size=20&available_only=true"),
                           at("POST", kFlowMembers), at("GET", kFlowStudio),
                           at("PUT", kFlowMembers + "/m1/status"), at("GET", kFlowStudio),
                           at("DELETE", kFlowMembers + "/m1"), at("GET", kFlowStudio)}));
}

TEST_F(StudioFlowMembersTest, AMemberGetsACapabilityMountedAndUnmounted)
{
    // Set before the launch, so the member is already in the first reply and its card can be
    // waited for.
    holdMember(0, 0);
    const auto held = held_;
    // The new capability and the member's new count change under one lock, so a load that comes
    // right after sees either both or neither.
    server_.handle("POST", kFlowVh1Soft, [held](const RecordedRequest&) {
        std::lock_guard lock(held->mutex);
        held->capabilities = Json::array({membersFlowCapability()});
        held->members = Json::array({membersFlowMember(1, 0)});
        return Reply::json(studioFlowOk(membersFlowCapability()));
    });
    server_.handle("POST", kFlowEnables, [held](const RecordedRequest&) {
        std::lock_guard lock(held->mutex);
        held->enables = Json::array({membersFlowEnable(true)});
        held->members = Json::array({membersFlowMember(1, 1)});
        return Reply::json(studioFlowOk(membersFlowEnable(true)));
    });
    // Answers with the enable switched off and lowers the mounted count to 0 while the total stays
    // 1, so the badge should go from "1/1" back to "0/1".
    server_.handle("PUT", kFlowEnables + "/e1", [held](const RecordedRequest&) {
        std::lock_guard lock(held->mutex);
        held->enables = Json::array({membersFlowEnable(false)});
        held->members = Json::array({membersFlowMember(1, 0)});
        return Reply::json(studioFlowOk(membersFlowEnable(false)));
    });
    ASSERT_TRUE(launchSignedIn());
    MembersPanel* panel = openMembersTab();
    ASSERT_TRUE(panel);
    ASSERT_TRUE(pumpUntil([&] { return panel->list()->cardOf("m1") != nullptr; }));
    EXPECT_EQ(panel->list()->cardOf("m1")->badgeText(), "0/0");
    // An empty text while the card is missing lets the waits below poll on through a reload of the
    // list.
    const auto badge = [&] {
        StudioMemberCard* card = panel->list()->cardOf("m1");
        return card ? card->badgeText() : QString();
    };
    // Drops the calls of the way here, so the comparison at the end starts with selecting the
    // member.
    server_.clearRequests();

    // Selecting the member: its card and capability centre, the section empty.
    ASSERT_TRUE(click(panel->list()->cardOf("m1")));
    ASSERT_TRUE(panel->detail()->centre());
    CapabilityManagementCenter* centre = panel->detail()->centre();
    // The section has to have its answer before it can call itself empty, so this also waits for
    // the capabilities' first page.
    ASSERT_TRUE(pumpUntil([&] {
        return centre->section() && centre->section()->content() == MemberCapabilitySection::Content::empty;
    }));
    settle();
    EXPECT_FALSE(panel->detail()->showsPlaceholder());
    EXPECT_EQ(sent("GET", kFlowVh1Soft).at(0).target, kFlowVh1Soft + "?page=0&page_size=20");

    // "立即创建能力" leads to the management page, whose welcome creates one.
    ASSERT_TRUE(click(button(QStringLiteral("立即创建能力"), centre->section())));
    CapabilityManagementPage* management = nullptr;
    ASSERT_TRUE(pumpUntil([&] {
        management = shown<CapabilityManagementPage>();
        return management && management->view()->grid()->content() == CapabilityGridView::Content::welcome;
    }));
    settle();
    // The button carries the same text as the one in the member's section, so the search is
    // limited to the management page.
    ASSERT_TRUE(click(button(QStringLiteral("立即创建能力"), management)));
    settle();
    auto* create = shown<CreateCapabilityDialog>();
    ASSERT_TRUE(create);
    typeInto(create->form()->nameField()->input(), QStringLiteral("周报助手"));
    // Three characters, fewer than the ten the form asks for.
    typeInto(create->form()->promptField()->input(), QStringLiteral("写周报"));
    ASSERT_TRUE(click(create->footer()->submitButton()));
    EXPECT_EQ(create->form()->promptField()->errorText(), "提示词至少需要10个字符");
    EXPECT_TRUE(sent("POST", kFlowVh1Soft).empty()) << "a short prompt sends nothing";
    // Adds 16 characters to the three already there, which makes 19 and passes the limit. The
    // request is then expected to hold both parts as one text.
    typeInto(create->form()->promptField()->input(), QStringLiteral("：请根据本周的工作记录写一份周报"));
    ASSERT_TRUE(click(create->footer()->submitButton()));
    ASSERT_TRUE(pumpWithClock([&] { return toasts().contains("创建能力成功"); }));
    const Json created = sent("POST", kFlowVh1Soft).at(0).json();
    EXPECT_EQ(created.value("name", ""), "周报助手");
    EXPECT_EQ(created.value("prompt", ""), "写周报：请根据本周的工作记录写一份周报");
    settle();
    EXPECT_FALSE(shown<CreateCapabilityDialog>());
    ASSERT_TRUE(pumpUntil([&] { return management->view()->grid()->content() == CapabilityGridView::Content::grid; }));
    // The badge is on the members tab, not on the page now in front, so a change there shows that
    // creating a capability reaches the member's list as well.
    ASSERT_TRUE(pumpUntil([&] { return badge() == "0/1"; })) << "the members again, with the server's counts";

    // Back to the centre, then "能力挂载".
    auto* back = management->findChild<TooltipIconButton*>(QStringLiteral("back"));
    ASSERT_TRUE(back);
    ASSERT_TRUE(click(back->button()));
    // The click helper hits whatever lies on top, so the page has to be gone before the tab behind
    // it is clicked.
    ASSERT_TRUE(pumpUntil([&] { return !shown<CapabilityManagementPage>(); }));
    ASSERT_TRUE(click(centre->tab(CapabilityManagementMode::enable)));
    settle();
    ASSERT_EQ(centre->mode(), CapabilityManagementMode::enable);
    CapabilityMountPanel* mounts = centre->mountPanel();
    ASSERT_TRUE(mounts);
    ASSERT_TRUE(pumpUntil([&] { return mounts->rowOf("c1") != nullptr; }));
    // The server holds no enable yet, and a capability without one reads as not mounted.
    EXPECT_EQ(mounts->rowOf("c1")->chipText(), "未挂载");

    // The base for both waits on the members' reload: mounting brings one request more and
    // unmounting a second.
    const std::size_t membersBefore = server_.requestCount(kFlowMembers);
    ASSERT_TRUE(click(button(QStringLiteral("挂载"), mounts->rowOf("c1"))));
    ASSERT_TRUE(pumpWithClock([&] { return toasts().contains("能力已挂载"); }));
    // The whole body again, with the open settings sent as null.
    EXPECT_EQ(sent("POST", kFlowEnables).at(0).json(),
              (Json{{"virtual_human_id", "vh1"}, {"soft_capability_id", "c1"}, {"is_enabled", true}, {"priority", 0},
                    {"custom_prompt", nullptr}, {"custom_config", nullptr}, {"usage_limits", nullptr}}));
    ASSERT_TRUE(server_.waitForRequestsTo(kFlowMembers, membersBefore + 1));
    ASSERT_TRUE(pumpUntil([&] { return badge() == "1/1"; }));
    // The row is looked up at each poll, because a reload of the mounts may replace it or leave it
    // out for a moment.
    ASSERT_TRUE(pumpUntil([&] { return mounts->rowOf("c1") && mounts->rowOf("c1")->chipText() == "已挂载"; }));
    EXPECT_EQ(centre->counterText(), "已挂载 1/1");

    settle();
    ASSERT_TRUE(click(button(QStringLiteral("卸载"), mounts->rowOf("c1"))));
    ASSERT_TRUE(pumpWithClock([&] { return toasts().contains("能力已卸载"); }));
    // Changes the existing enable by its id and sends the one field that differs, where mounting
    // for the first time used a POST.
    EXPECT_EQ(sent("PUT", kFlowEnables + "/e1").at(0).json(), (Json{{"is_enabled", false}}));
    ASSERT_TRUE(server_.waitForRequestsTo(kFlowMembers, membersBefore + 2));
    ASSERT_TRUE(pumpUntil([&] { return badge() == "0/1"; }));
    ASSERT_TRUE(pumpUntil([&] { return mounts->rowOf("c1") && mounts->rowOf("c1")->chipText() == "未挂载"; }));

    // The loads started together may reach the server in either order.
    const QString soft = at("GET", kFlowVh1Soft + "?page=0&page_size=20");
    const QString enables = at("GET", kFlowEnables);
    const QString members = at("GET", kFlowMembers);
    // Within a group the order is free, between groups it is fixed. Creating the capability starts
    // three loads at once, while mounting and unmounting each load the enables first and then the
    // members. The enables' and members' paths begin with kStudios, so the two prefixes cover
    // them.
    EXPECT_EQ(inGroups(calls({kStudios, kCapabilities}),
                       {{soft, enables}, // the centre's two holders, sharing the first page
                        {soft},                // the management page
                        {at("POST", kFlowVh1Soft)},
                        {soft, members, enables}, // the list and the mounts' page, the members, the enables
                        {at("POST", kFlowEnables)}, {enables}, {members},
                        {at("PUT", kFlowEnables + "/e1")}, {enables}, {members}}),
              "");
}
