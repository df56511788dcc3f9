// The members tab against the loopback server: loading when the tab opens,
// the search, the list's states, the member card and its menu with removal,
// and the add-virtual-humans dialog with its debounced search, paging and
// optimistic adds and removes.
#include "studio/views/members/members_panel.h"

#include "studio/state/ai_studio_cubit.h"
#include "studio/studio_services.h"
#include "studio/state/virtual_member_cubit.h"
#include "studio/views/capabilities/capability_view_env.h"
#include "studio/views/member_info_card.h"
#include "studio/views/member_status_dialog.h"
#include "studio/views/capabilities/capability_centre.h"
#include "studio/views/capabilities/member_capability_section.h"
#include "studio/views/members/member_detail_pane.h"
#include "studio/views/members/member_list_view.h"
#include "studio/views/members/virtual_human_dialog.h"

#include "core/state/run_detached.h"
#include "kit/buttons/general_button.h"
#include "kit/dialogs/show_modal_dialog.h"
#include "kit/inputs/text_controller.h"
#include "kit/menu/popup_menu.h"
#include "kit/text/general_text.h"
#include "support/console_capture.h"
#include "support/reply_gate.h"

#include <QScrollArea>

#include <algorithm>
#include <map>
#include <vector>

using namespace mofan;
using namespace mofan::test;

namespace {

// Every member request for the studio that studio() describes goes here or below: the list and an
// add use this path itself, one member's removal uses /<id>, and its status /<id>/status. Counts
// taken on this path therefore mix GET and POST.
const std::string kMembersS1Path = kStudiosPath + "/s1/members";

// Shared ground for the panel and dialog tests. cubit_ holds the loaded members and panel_ is a
// view on it, so a test can delete the panel, build another and find the members still held.
// Replies are registered on server_ before a panel or dialog is shown, because showing it is what
// sets the requests going.
class MembersPanelTest : public CapabilityViewEnv {
protected:
    static AIStudio studio()
    {
        AIStudio s;
        s.id = QStringLiteral("s1");
        s.name = QStringLiteral("写作室");
        return s;
    }
    // A null nickname or role adds no key and leaves whatever memberJson wrote, which is how the
    // cases without a nickname or role are made. The capability counts are always written, so a
    // member made with the defaults has 0 mounted of 0.
    static Json member(const std::string& id, const std::string& vh, const char* nickname, const char* role,
                       int total = 0, int mounted = 0)
    {
        Json m = memberJson(id, vh);
        if (nickname)
            m["nickname"] = nickname;
        if (role)
            m["custom_role"] = role;
        m["capability_stats"] = Json{{"total_capabilities", total}, {"mounted_capabilities", mounted}};
        return m;
    }
    // The entries differ on purpose, and the search, badge and name checks depend on it: m1 has 2
    // of 5 mounted, m2 none of 5, m4 all 3. m3 has no nickname but an id that can be searched for,
    // and m5 has no role. Change one and the expected lists and badge texts change too.
    static Json six()
    {
        return Json::array({member("m1", "vh1", "小编", "撰稿人", 5, 2), member("m2", "vh2", "Alice", "Editor", 5, 0),
                            member("m3", "vh-bob", nullptr, "审校"), member("m4", "vh4", "数据", "分析师", 3, 3),
                            member("m5", "vh5", "设计", nullptr), member("m6", "vh6", "运营", "增长")});
    }
    // Registers the replies first, then builds and shows the panel, and returns without running
    // the event loop. A caller can thus still look at the moment before the first frame, and has
    // to pump events before it expects members.
    MembersPanel* makePanel(Json members = six())
    {
        server_.replyJson("GET", kMembersS1Path, ok(std::move(members)));
        // The members' own capability centres ask too.
        server_.replyJson("GET", kStudiosPath + "/s1/soft-capabilities", ok(Json::array()));
        // The window is the parent and deletes the panel with itself. A test that wants a second
        // panel deletes the first one, as otherwise both would sit in the same window and listen
        // to the same cubit.
        panel_ = new MembersPanel(studio(), cubit_, newStudioMakers(), window_.get());
        panel_->setGeometry(window_->rect());
        panel_->show();
        return panel_;
    }
    // Four capabilities with descriptions longer than the pane is wide, tags on
    // two of them.
    static Json fourLongCapabilities()
    {
        Json caps = Json::array();
        for (int i = 1; i <= 4; ++i) {
            Json c = capabilityJson("c" + std::to_string(i), "周报能力" + std::to_string(i));
            c["description"] = "根据本周的工作记录、会议纪要与任务进度，整理出一份条理清晰、重点突出、便于上级快速阅读的周报总结";
            // Odd numbers, so c1 and c3 get tags and c2 and c4 do not: rows with and without a tag
            // line alternate in the layout checks.
            if (i % 2)
                c["tags"] = Json::array({"写作", "周报", "总结"});
            caps.push_back(c);
        }
        return caps;
    }
    // Hands out a reference and keeps no shared_ptr copy. One test waits for the use_count of this
    // holder to fall to 1, which a copy kept in the fixture would prevent.
    VirtualMemberCubit& members() const { return *cubit_->memberCubit(); }
    // Both halves are needed: before the first load starts nothing is loading either, and only the
    // empty list tells that apart from a finished load. It never turns true for an empty studio,
    // and with members held it is already true before a reload begins, so reload tests wait for
    // the request first.
    bool membersLoaded() const { return !members().state().isLoading && !members().state().members.isEmpty(); }
    // Pending events run first, so that the names come from cards that have caught up with the
    // latest state or search text.
    QStringList shownNames() const
    {
        processPendingEvents();
        QStringList names;
        for (StudioMemberCard* card : panel_->list()->cards())
            names << card->nameText();
        return names;
    }

    // Outlives any single panel of a test, so members loaded through one panel or by a direct
    // loadMembers call are there for the next view.
    std::shared_ptr<AIStudioCubit> cubit_ = newStudioCubit();
    // Not an owner: the window deletes the panel unless the test does so first.
    MembersPanel* panel_ = nullptr;
};

TEST_F(MembersPanelTest, MembersLoadAfterTheFirstFrameAndOnlyWhenNotHeld)
{
    makePanel();
    // No event has been processed since show(), so a request counted here could only have been
    // sent while the panel was being built or shown.
    EXPECT_EQ(server_.requestsTo(kMembersS1Path).size(), 0u) << "not before the first frame";
    ASSERT_TRUE(pumpUntil([this] { return membersLoaded(); }));
    EXPECT_EQ(shownNames().size(), 6);
    // Only the view goes. cubit_ still holds the six members of s1, and that is the state the
    // second panel has to recognise.
    delete panel_;

    const std::size_t loads = server_.requestsTo(kMembersS1Path).size();
    makePanel();
    // Two rounds of events give a load put off until after the first frame its chance to go out.
    // Without them the unchanged count would hold even for a panel that does reload.
    processPendingEvents();
    processPendingEvents();
    EXPECT_EQ(server_.requestsTo(kMembersS1Path).size(), loads) << "held for this studio: nothing sent";

    // Capturing starts before the callback, so the line it logs is among those collected.
    ConsoleCapture console;
    panel_->onMembersUpdated();
    ASSERT_TRUE(server_.waitForRequestsTo(kMembersS1Path, loads + 1));
    bool logged = false;
    for (const auto& line : console.lines())
        logged = logged || line.text == "[MembersPanel] 成员数据更新回调被触发";
    EXPECT_TRUE(logged);
    // The reload is seen through to its end here, so that it does not run on into the teardown of
    // the fixture.
    ASSERT_TRUE(pumpUntil([this] { return !members().state().isLoading; }));
}

TEST_F(MembersPanelTest, UpdatesToldInOneTurnShareOneReload)
{
    makePanel();
    ASSERT_TRUE(pumpUntil([this] { return membersLoaded(); }));
    processPendingEvents();
    // The baseline is taken once the first load is over and its events are handled, so any growth
    // comes from the updates told below.
    const std::size_t loads = server_.requestsTo(kMembersS1Path).size();
    // As a creation from the management page tells it: itself, then through the change action.
    panel_->onMembersUpdated();
    panel_->onMembersUpdated();
    ASSERT_TRUE(server_.waitForRequestsTo(kMembersS1Path, loads + 1));
    ASSERT_TRUE(pumpUntil([this] { return !members().state().isLoading; }));
    // The first reload has ended, but a second one could still be on its way. Letting things
    // settle before counting is what makes loads + 1 mean one shared reload.
    settle();
    EXPECT_EQ(server_.requestsTo(kMembersS1Path).size(), loads + 1);

    // Sharing must last for one turn only: if the mark of a pending reload were never cleared,
    // this update would be swallowed and the wait would fail.
    panel_->onMembersUpdated();
    ASSERT_TRUE(server_.waitForRequestsTo(kMembersS1Path, loads + 2)) << "a later change loads again";
    ASSERT_TRUE(pumpUntil([this] { return !members().state().isLoading; }));
}

TEST_F(MembersPanelTest, SearchFiltersFromTwoCharactersOnNicknameElseIdThenRole)
{
    // The filter is a free function and is tried on parsed members without a panel. The lower half
    // of the test then checks that the search field is wired to it.
    const QList<AIStudioMember> all = [] {
        QList<AIStudioMember> list;
        for (const Json& m : six())
            list.append(AIStudioMember::fromJson(m));
        return list;
    }();
    const auto ids = [&all](const QString& search) {
        QStringList out;
        for (const AIStudioMember& m : filterMembersBySearch(all, search))
            out << m.id;
        return out;
    };
    // Alice contains an "a", so a filter that already worked at one character would return a
    // single id here instead of six.
    EXPECT_EQ(ids("a").size(), 6) << "one character lists everyone";
    EXPECT_EQ(ids("AL"), QStringList{"m2"});
    EXPECT_EQ(ids("  alice "), QStringList{"m2"}) << "trimmed after counting";
    // m3 is the member made without a nickname, so its virtual-human id takes the place of the
    // name in the comparison.
    EXPECT_EQ(ids("vh-bob"), QStringList{"m3"}) << "no nickname: its virtual-human id";
    EXPECT_EQ(ids("editor"), QStringList{"m2"}) << "the role";
    // Two Chinese characters reach the minimum length just as two Latin letters do, and match part
    // of the role 分析师.
    EXPECT_EQ(ids("分析"), QStringList{"m4"});
    // vh1 belongs to m1, which has the nickname 小编. The id is a replacement for a missing nickname
    // and not a further field to search, so nothing is found.
    EXPECT_TRUE(ids("vh1").isEmpty()) << "a nickname hides the id";

    makePanel();
    ASSERT_TRUE(pumpUntil([this] { return membersLoaded(); }));
    // isVisibleTo asks about the button's own state relative to the panel, so the answer does not
    // depend on whether the window is on screen.
    EXPECT_FALSE(panel_->searchClear()->isVisibleTo(panel_));
    type(panel_->searchField(), QStringLiteral("al"));
    EXPECT_EQ(shownNames(), QStringList{"Alice"});
    EXPECT_TRUE(panel_->searchClear()->isVisibleTo(panel_));
    click(panel_->searchClear());
    EXPECT_EQ(panel_->searchField()->text(), "");
    EXPECT_EQ(shownNames().size(), 6);
    EXPECT_FALSE(panel_->searchClear()->isVisibleTo(panel_));
}

TEST_F(MembersPanelTest, ListStates)
{
    auto gate = std::make_shared<ReplyGate>();
    // The reply waits until the gate is opened, which holds the panel in its loading state long
    // enough to be examined. The handler shares ownership of the gate, so the gate exists as long
    // as the handler does.
    server_.handle("GET", kMembersS1Path, [gate](const RecordedRequest&) {
        gate->wait();
        return Reply::json(ok(six()));
    });
    // Built by hand because makePanel would register an immediate reply for the same path and take
    // the place of the gated one.
    panel_ = new MembersPanel(studio(), cubit_, newStudioMakers(), window_.get());
    panel_->setGeometry(window_->rect());
    panel_->show();
    ASSERT_TRUE(pumpUntil([this] { return members().state().isLoading; }));
    processPendingEvents();
    EXPECT_EQ(panel_->list()->content(), MemberListView::Content::loading);
    gate->open();
    ASSERT_TRUE(pumpUntil([this] { return membersLoaded(); }));
    processPendingEvents();

    // A failed reload with members listed keeps the list.
    server_.replyJson("GET", kMembersS1Path, refused("服务繁忙"));
    // Runs the load to its end, so the refusal is already in the state when the content is read.
    // Six members are still held at this point, and that is why the list wins over the error.
    runTask(members().loadMembers("s1"));
    processPendingEvents();
    EXPECT_EQ(panel_->list()->content(), MemberListView::Content::list);

    type(panel_->searchField(), QStringLiteral("nobody"));
    EXPECT_EQ(panel_->list()->content(), MemberListView::Content::noMatch);
    EXPECT_TRUE(panel_->list()->stateTexts().contains("没有找到匹配的成员"));
    // Asserted and not merely expected, since first() on an empty list on the next line would be
    // undefined.
    ASSERT_EQ(panel_->list()->stateButtons().size(), 1);
    click(panel_->list()->stateButtons().first());
    EXPECT_EQ(panel_->searchField()->text(), "") << "清除筛选";
    EXPECT_EQ(panel_->list()->content(), MemberListView::Content::list);

    // A successful empty answer replaces the six members. This step also prepares the next one: a
    // refused load turns into the error page only when no members are held.
    server_.replyJson("GET", kMembersS1Path, ok(Json::array()));
    runTask(members().loadMembers("s1"));
    processPendingEvents();
    EXPECT_EQ(panel_->list()->content(), MemberListView::Content::noMembers);
    EXPECT_TRUE(panel_->list()->stateTexts().contains("暂无成员"));
    EXPECT_TRUE(panel_->list()->stateButtons().isEmpty());

    // The same refusal as before, now with an empty list, gives the error page. Swapping this step
    // with the empty answer above would show the member list instead.
    server_.replyJson("GET", kMembersS1Path, refused("服务繁忙"));
    runTask(members().loadMembers("s1"));
    processPendingEvents();
    EXPECT_EQ(panel_->list()->content(), MemberListView::Content::error);
    EXPECT_TRUE(panel_->list()->stateTexts().contains("加载成员数据失败"));
    QStringList labels;
    for (GeneralButton* b : panel_->list()->stateButtons())
        labels << b->params().text;
    EXPECT_EQ(labels, (QStringList{"重试加载", "清除错误"}));
    // The last button is 清除错误, as the label check just above has fixed. It clears the message in
    // the cubit's state, not just the view.
    click(panel_->list()->stateButtons().last());
    EXPECT_FALSE(members().state().errorMessage);
    server_.replyJson("GET", kMembersS1Path, ok(six()));
    runTask(members().loadMembers("s1"));
    processPendingEvents();
    EXPECT_EQ(panel_->list()->content(), MemberListView::Content::list);
}

TEST_F(MembersPanelTest, CardsShowNameRoleAndBadgeAndSelect)
{
    makePanel();
    ASSERT_TRUE(pumpUntil([this] { return membersLoaded(); }));
    processPendingEvents();
    MemberListView* list = panel_->list();
    // Without a nickname the card falls back to a fixed label, while the search falls back to the
    // virtual-human id. The two are meant to differ.
    StudioMemberCard* nameless = list->cardOf("m3");
    EXPECT_EQ(nameless->nameText(), "虚拟成员");
    EXPECT_EQ(list->cardOf("m5")->roleText(), "未设置角色");
    EXPECT_EQ(list->cardOf("m1")->badgeText(), "2/5");
    EXPECT_EQ(list->cardOf("m2")->badgeText(), "0/5");
    EXPECT_EQ(nameless->badgeText(), "0/0");
    // Three cases have to be told apart by colour: some mounted (2/5), none mounted although there
    // are some (0/5), and no capabilities at all (0/0).
    EXPECT_NE(list->cardOf("m1")->badgeColour(), list->cardOf("m2")->badgeColour());
    EXPECT_NE(list->cardOf("m2")->badgeColour(), nameless->badgeColour());
    // Inconsistent counts: 3 mounted out of a total of 0. The text must be 0/0 and not 3/0, so the
    // total is looked at before the mounted number.
    AIStudioMember odd = AIStudioMember::fromJson(member("x", "vx", "x", "x", 0, 3));
    EXPECT_EQ(memberCapabilityBadgeText(odd), "0/0") << "a total below 1, whatever is mounted";

    click(list->cardOf("m1"));
    ASSERT_TRUE(panel_->selectedMember());
    EXPECT_EQ(panel_->selectedMember()->id, "m1");
    EXPECT_TRUE(panel_->list()->cardOf("m1")->isSelected());
    // The pointer is kept to notice a rebuild: a second click on the selected card must leave this
    // very centre in place, with whatever it has loaded.
    auto* centre = panel_->detail()->centre();
    ASSERT_NE(centre, nullptr);
    click(panel_->list()->cardOf("m1"));
    EXPECT_EQ(panel_->detail()->centre(), centre) << "the selected card changes nothing";

    // A status change of the selected member shows after the next frame.
    server_.replyJson("PUT", kMembersS1Path + "/m1/status", ok(nullptr));
    // The change goes through the cubit and not through the panel, so the panel has to pick it up
    // from the state. Both its own selected member and the card in the detail pane are checked, as
    // either could keep an old copy.
    runTask(members().updateMemberStatus("s1", "m1", AIStudioMemberStatus::offline));
    processPendingEvents();
    EXPECT_EQ(panel_->selectedMember()->status, AIStudioMemberStatus::offline);
    EXPECT_EQ(panel_->detail()->card()->member().status, AIStudioMemberStatus::offline);
}

TEST_F(MembersPanelTest, TheMenuSetsTheStatusOrRemovesAfterConfirmation)
{
    makePanel();
    ASSERT_TRUE(pumpUntil([this] { return membersLoaded(); }));
    processPendingEvents();
    click(panel_->list()->cardOf("m2")->menuButton());
    PopupMenu* menu = openPopupMenu(window_.get());
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->labels(), (QStringList{"状态设置", "移除成员"}));
    // Rows are found by their value, "config" or "remove", and not by the label shown to the user.
    click(menu->row("config"));
    settle();
    auto* status = shown<MemberStatusDialog>();
    ASSERT_NE(status, nullptr);
    status->selectStatus(AIStudioMemberStatus::offline);
    server_.replyJson("PUT", kMembersS1Path + "/m2/status", ok(nullptr));
    click(status->confirmButton());
    // The toast marks the end of the status request. The removal below relies on it, because its
    // dialog shows the new status.
    ASSERT_TRUE(pumpUntil([this] { return !toasts_->infos.isEmpty(); }));
    settle();
    EXPECT_EQ(toasts_->infos, QStringList{"成员更新成功"});

    // A refused removal keeps the dialog open with its buttons, the member back in the list.
    auto gate = std::make_shared<ReplyGate>();
    // The refusal is held back so that the state in between can be seen: the member already gone
    // from the list, the dialog busy. Opening the gate then lets the rollback happen.
    server_.handle("DELETE", kMembersS1Path + "/m2", [gate](const RecordedRequest&) {
        gate->wait();
        return Reply::json(refused("权限不足"));
    });
    // Picks the menu entry directly on the card, without opening the popup again.
    panel_->list()->cardOf("m2")->chooseMenuValue("remove");
    settle();
    auto* remove = shown<RemoveMemberDialog>();
    ASSERT_NE(remove, nullptr);
    // The member's status as a chip beside its name, in full.
    ASSERT_NE(remove->statusChip(), nullptr);
    EXPECT_TRUE(remove->statusChip()->isVisible());
    // Offline comes from the status set earlier in this test, so the chip also shows that the
    // dialog was given the updated member.
    EXPECT_EQ(remove->statusChip()->label(), "离线");
    // Wider than the bare text, so the label has room and padding. The next check makes sure that
    // the whole chip lies inside the dialog and is not cut at its edge.
    EXPECT_GT(remove->statusChip()->width(),
              QFontMetrics(remove->statusChip()->font()).horizontalAdvance(remove->statusChip()->label()));
    EXPECT_TRUE(remove->rect().contains(
        QRect(remove->statusChip()->mapTo(remove, QPoint()), remove->statusChip()->size())));
    click(remove->confirmButton());
    // Waiting for the request proves that the removal is under way and held at the gate. The
    // checks that follow would otherwise race with it.
    ASSERT_TRUE(server_.waitForRequestsTo(kMembersS1Path + "/m2", 1));
    processPendingEvents();
    EXPECT_TRUE(remove->isRemoving());
    EXPECT_FALSE(remove->cancelButton()->isEnabled());
    EXPECT_EQ(panel_->list()->cardOf("m2"), nullptr) << "gone at once";
    gate->open();
    ASSERT_TRUE(pumpUntil([remove] { return !remove->isRemoving(); }));
    processPendingEvents();
    EXPECT_TRUE(remove->isVisible());
    EXPECT_TRUE(remove->confirmButton()->isEnabled());
    EXPECT_NE(panel_->list()->cardOf("m2"), nullptr) << "back after the refusal";
    // The server said 权限不足, but the user is shown a full sentence: the refusal is translated
    // before it reaches the toast.
    EXPECT_EQ(toasts_->errors, QStringList{"移除失败：没有删除该成员的权限"}) << "and the user is told why";

    // Replaces the gated refusal, and the same dialog is used again: it must be able to retry
    // after a failure without being reopened.
    server_.replyJson("DELETE", kMembersS1Path + "/m2", ok(nullptr));
    server_.replyJson("GET", kStudiosPath + "/s1", ok(studioJson("s1")));
    // The status change above read the studio too: only a read after the removal counts.
    const std::size_t reads = server_.requestCount(kStudiosPath + "/s1");
    click(remove->confirmButton());
    ASSERT_TRUE(server_.waitForRequestsTo(kStudiosPath + "/s1", reads + 1)) << "loadStudioDetail";
    settle();
    EXPECT_EQ(shown<RemoveMemberDialog>(), nullptr);
    EXPECT_EQ(panel_->list()->cardOf("m2"), nullptr);
}

// Checks geometry at two window sizes, since descriptions wrap differently at each width. A row
// could pass at 1440 and still be squeezed or clipped at 1000.
TEST_F(MembersPanelTest, TheCapabilityRowsTakeTheirHeightInThePanesOneScroll)
{
    // The height a widget needs at the width it was given.
    const auto needed = [](const QWidget* w) {
        return w->hasHeightForWidth() ? w->heightForWidth(w->width()) : w->sizeHint().height();
    };
    // vh1 is the virtual human behind m1, the member clicked below, so its centre is the one that
    // receives the four long capabilities.
    server_.replyJson("GET", kCapabilitiesVh1Path, pageJson(fourLongCapabilities(), 4));
    for (const QSize window : {QSize(1440, 900), QSize(1000, 700)}) {
        SCOPED_TRACE(window.width());
        window_->resize(window);
        makePanel();
        ASSERT_TRUE(pumpUntil([this] { return membersLoaded(); }));
        processPendingEvents();
        click(panel_->list()->cardOf("m1"));
        CapabilityManagementCenter* centre = panel_->detail()->centre();
        ASSERT_NE(centre, nullptr);
        // The section may not exist yet right after the click, so it is tested before its rows are
        // counted.
        ASSERT_TRUE(pumpUntil([&] { return centre->section() && centre->section()->rows().size() == 4; }));
        settle();

        auto* pane = panel_->detail()->findChild<QScrollArea*>(QStringLiteral("memberPaneArea"));
        ASSERT_NE(pane, nullptr);
        QWidget* body = pane->widget();
        // Starts at -1 so that a first row at 0 passes the strict comparison. QRect::bottom() is
        // top + height - 1: a row 100 high at 0 ends at 99, and the next one may start at 100 but
        // not at 99.
        int previousBottom = -1;
        for (CapabilitySectionRow* row : centre->section()->rows()) {
            SCOPED_TRACE(row->capability().name.toStdString());
            QList<QScrollArea*> scrolls;
            // Walks up from the row to the panel and collects the scroll areas on the way. Exactly
            // one may be found, the pane's own.
            for (QWidget* w = row->parentWidget(); w && w != panel_; w = w->parentWidget())
                if (auto* area = qobject_cast<QScrollArea*>(w))
                    scrolls.append(area);
            ASSERT_EQ(scrolls.size(), 1) << "the list scrolls with the pane, not in a box of its own";
            EXPECT_EQ(scrolls[0], pane);
            // Laid out whole in the pane's content, below the row before it.
            const QRect inBody(row->mapTo(body, QPoint(0, 0)), row->size());
            EXPECT_GE(inBody.top(), 0);
            EXPECT_LE(inBody.bottom(), body->height() - 1);
            EXPECT_GT(inBody.top(), previousBottom);
            previousBottom = inBody.bottom();
            EXPECT_GE(row->height(), needed(row));
            // Each line inside the row's edge and as tall as its text.
            const QList<GeneralText*> lines = row->findChildren<GeneralText*>();
            ASSERT_GE(lines.size(), 2);
            for (GeneralText* line : lines) {
                // A hidden line takes no part in the layout, so its geometry says nothing.
                if (!line->isVisibleTo(row))
                    continue;
                const QRect inRow(line->mapTo(row, QPoint(0, 0)), line->size());
                EXPECT_GE(line->height(), needed(line)) << line->text().toStdString();
                // Strict on both sides, so a line may not touch the row's edge. In a row 80 high
                // its top is at least 1 and its bottom at most 78.
                EXPECT_GT(inRow.top(), 0) << line->text().toStdString();
                EXPECT_LT(inRow.bottom(), row->height() - 1) << line->text().toStdString();
            }
        }
        // The pane scrolls down to the last row.
        CapabilitySectionRow* last = centre->section()->rows().last();
        // Margins of 0 scroll just far enough to show the row. The rectangle below is then taken
        // in viewport coordinates, which move with the scrolling, unlike those of the body used
        // above.
        pane->ensureWidgetVisible(last, 0, 0);
        processPendingEvents();
        const QRect shown(last->mapTo(pane->viewport(), QPoint(0, 0)), last->size());
        EXPECT_TRUE(pane->viewport()->rect().contains(shown)) << shown.top() << ".." << shown.bottom();
        // The panel goes before the next size is tried, so the second pass lays out a new one.
        // cubit_ keeps the members, so that pass need not wait for a list.
        delete panel_;
        panel_ = nullptr;
    }
}

TEST_F(MembersPanelTest, SelectingAMemberAsksForEachOfItsListsOnce)
{
    server_.replyJson("GET", kCapabilitiesVh1Path, pageJson(fourLongCapabilities(), 4));
    makePanel();
    ASSERT_TRUE(pumpUntil([this] { return membersLoaded(); }));
    processPendingEvents();
    // Forgets what opening the panel has asked, leaving in the record just what the click causes.
    server_.clearRequests();
    click(panel_->list()->cardOf("m1"));
    CapabilityManagementCenter* centre = panel_->detail()->centre();
    ASSERT_NE(centre, nullptr);
    // Both answers are waited for, because the two lists come from different paths and either may
    // arrive last.
    ASSERT_TRUE(pumpUntil([&] {
        return centre->section() && centre->section()->rows().size() == 4 && !server_.requestsTo(kStudiosPath + "/s1/soft-capabilities").empty();
    }));
    settle();
    std::map<std::string, int> asked;
    for (const RecordedRequest& r : server_.requests())
        ++asked[r.method + " " + r.path];
    // The whole map is compared, so a second request for one of the lists fails the test, and so
    // does a request to any other path.
    EXPECT_EQ(asked, (std::map<std::string, int>{{"GET " + kCapabilitiesVh1Path, 1},
                                                 {"GET " + kStudiosPath + "/s1/soft-capabilities", 1}}));
}

// Adds the dialog's helpers to the panel fixture. Most tests here need no panel: they fill the
// cubit with loadMembers or open the dialog directly, and look at the same shared state through
// it.
class VirtualHumanDialogTest : public MembersPanelTest {
protected:
    // Wraps one page of virtual humans as the server sends it. h1 alone gets an empty personality,
    // which gives the row with fewer lines. hasMore decides whether the dialog offers to load
    // more.
    static Json humans(std::vector<std::pair<std::string, std::string>> idsAndTitles, int page, bool hasMore)
    {
        Json list = Json::array();
        for (const auto& [id, title] : idsAndTitles)
            list.push_back(Json{{"id", id}, {"name", "虚拟人" + id}, {"title", title},
                                {"personality", id == "h1" ? "" : "温和细致"}});
        return ok(Json{{"virtual_humans", list}, {"current_page", page}, {"has_more", hasMore}});
    }
    // The dialog's task is started without waiting for it, so the test can go on and work inside
    // the open dialog. The caller's replies for the available list must be registered by then.
    VirtualHumanDialog* open()
    {
        runDetached(showVirtualHumanDialog(window_.get(), studio(), cubit_));
        settle();
        return shown<VirtualHumanDialog>();
    }
};

TEST_F(VirtualHumanDialogTest, SearchReloadsOnce500MsAfterTheLastKeystroke)
{
    // An empty member list is loaded first, which gives the header its count of 0. has_more is
    // true in the reply after it, so that there is a load-more button at the end of the test.
    server_.replyJson("GET", kMembersS1Path, ok(Json::array()));
    runTask(members().loadMembers("s1"));
    server_.replyJson("GET", kAvailablePath, humans({{"h1", ""}, {"h2", "写手"}}, 0, true));
    VirtualHumanDialog* dialog = open();
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(pumpUntil([this] { return members().state().availableVirtualHumans.size() == 2; }));
    processPendingEvents();
    EXPECT_EQ(dialog->headerLine(), "当前工作室：写作室（0 人）");
    ASSERT_EQ(dialog->rows().size(), 2);
    // An empty title is replaced by 专业助手, while an empty personality adds no line at all: h1 shows
    // two texts and h2 three.
    EXPECT_EQ(dialog->rows()[0]->texts(), (QStringList{"虚拟人h1", "专业助手"})) << "no title, no personality";
    EXPECT_EQ(dialog->rows()[1]->texts(), (QStringList{"虚拟人h2", "写手", "温和细致"}));
    EXPECT_FALSE(dialog->rows()[0]->showsPicture());
    // Two lines sit together in the middle of the row, as three do.
    for (VirtualHumanRow* row : dialog->rows()) {
        QList<GeneralText*> lines = row->findChildren<GeneralText*>(QStringLiteral("humanLine"));
        // findChildren gives no promise of top-to-bottom order, so the lines are sorted by
        // position before neighbours are compared.
        std::sort(lines.begin(), lines.end(), [](GeneralText* a, GeneralText* b) { return a->y() < b->y(); });
        // Two lines that touch have a difference of 1, because bottom() is the last pixel inside.
        // Up to 4 allows small spacing but not lines pushed apart to fill the row.
        for (qsizetype i = 1; i < lines.size(); ++i)
            EXPECT_LE(lines[i]->geometry().top() - lines[i - 1]->geometry().bottom(), 4) << row->texts().join(" ").toStdString();
        for (GeneralText* line : lines)
            EXPECT_LE(line->height(), line->sizeHint().height()) << "no room inside a line: " << line->text().toStdString();
        const int middle = (lines.front()->geometry().top() + lines.back()->geometry().bottom()) / 2;
        EXPECT_NEAR(middle, row->height() / 2, 4);
    }

    const std::size_t loads = server_.requestsTo(kAvailablePath).size();
    // Keystrokes fall at 0, 300 and 600 ms, and the count is read at 900, only 300 after the last.
    // A timer not restarted by typing would have fired at 500 and shown up there. The 200 ms after
    // the loop complete the 500.
    for (const char* text : {"写", "写手", "写手 "}) {
        type(dialog->searchField(), QString::fromUtf8(text));
        advance(300);
    }
    EXPECT_EQ(server_.requestsTo(kAvailablePath).size(), loads);
    advance(200);
    ASSERT_TRUE(server_.waitForRequestsTo(kAvailablePath, loads + 1));
    EXPECT_EQ(server_.requestsTo(kAvailablePath).back().param("page"), "0");
    // Loads of the list overlap when not awaited, and the last answer wins.
    ASSERT_TRUE(pumpUntil([this] { return !members().state().isLoadingAvailable; }));
    // Far beyond another full delay, so a timer left over from an earlier keystroke would send its
    // request before the count is checked.
    advance(1000);
    processPendingEvents();
    EXPECT_EQ(server_.requestsTo(kAvailablePath).size(), loads + 1) << "once";
    // Trimmed, this is the text already searched for, yet the change in the field still starts a
    // reload. Only the stored search text loses its blanks.
    type(dialog->searchField(), QStringLiteral(" 写手 "));
    advance(500);
    ASSERT_TRUE(server_.waitForRequestsTo(kAvailablePath, loads + 2)) << "surrounding blanks still reload";
    EXPECT_EQ(dialog->searchText(), "写手");
    ASSERT_TRUE(pumpUntil([this] { return !members().state().isLoadingAvailable; }));
    processPendingEvents();

    ASSERT_NE(dialog->loadMoreButton(), nullptr);
    server_.replyJson("GET", kAvailablePath, humans({{"h3", "x"}}, 1, false));
    click(dialog->loadMoreButton());
    ASSERT_TRUE(server_.waitForRequestsTo(kAvailablePath, loads + 3));
    EXPECT_EQ(server_.requestsTo(kAvailablePath).back().param("page"), "1");
    // Three and not one: page 1 is added to the two already held, whereas a search starts again at
    // page 0.
    ASSERT_TRUE(pumpUntil([this] { return members().state().availableVirtualHumans.size() == 3; }));
}

TEST_F(VirtualHumanDialogTest, EmptyStatesWithAndWithoutASearch)
{
    server_.replyJson("GET", kAvailablePath, humans({}, 0, false));
    VirtualHumanDialog* dialog = open();
    ASSERT_TRUE(pumpUntil([dialog] { return dialog->content() == VirtualHumanDialog::Content::empty; }));
    EXPECT_TRUE(dialog->stateTexts().contains("暂无可用的虚拟人"));
    ASSERT_EQ(dialog->stateButtons().size(), 1);
    EXPECT_EQ(dialog->stateButtons().first()->params().text, "重新加载");

    // No time is advanced after typing, so the other message and button come from the text in the
    // field and not from a new answer.
    type(dialog->searchField(), QStringLiteral("没有"));
    EXPECT_TRUE(dialog->stateTexts().contains("没有找到匹配的虚拟人"));
    ASSERT_EQ(dialog->stateButtons().size(), 1);
    EXPECT_EQ(dialog->stateButtons().first()->params().text, "清除搜索");
    const std::size_t loads = server_.requestsTo(kAvailablePath).size();
    click(dialog->stateButtons().first());
    EXPECT_EQ(dialog->searchField()->text(), "");
    // Together the two steps pin the delay exactly: nothing after 499 ms, the request after 500,
    // counted from the click that cleared the field.
    advance(499);
    EXPECT_EQ(server_.requestsTo(kAvailablePath).size(), loads);
    advance(1);
    ASSERT_TRUE(server_.waitForRequestsTo(kAvailablePath, loads + 1)) << "the reload follows 500 ms later";
    // With the search cleared, the parameter is left out altogether instead of being sent empty.
    EXPECT_FALSE(server_.requestsTo(kAvailablePath).back().hasParam("search_query"));
    ASSERT_TRUE(pumpUntil([this] { return !members().state().isLoadingAvailable; }));
}

TEST_F(VirtualHumanDialogTest, TypingOnShowsOnlyTheLastSearchsAnswer)
{
    server_.replyJson("GET", kAvailablePath, humans({{"h1", ""}}, 0, false));
    VirtualHumanDialog* dialog = open();
    ASSERT_TRUE(pumpUntil([dialog] { return dialog->rows().size() == 1; }));
    server_.clearRequests();
    // The flag says whether a reply is held until it is opened by its index. The answer to 写 is
    // held and the one to 写手 comes at once, so the older answer arrives last.
    auto replies = OrderedReplies::make({{humans({{"h2", "写"}}, 0, false), true}, {humans({{"h3", "写手"}}, 0, false), false}});
    server_.handle("GET", kAvailablePath, replies->handler());
    type(dialog->searchField(), QStringLiteral("写"));
    advance(500);
    ASSERT_TRUE(server_.waitForRequestsTo(kAvailablePath, 1));
    type(dialog->searchField(), QStringLiteral("写手"));
    advance(500);
    ASSERT_TRUE(server_.waitForRequestsTo(kAvailablePath, 2));
    // The later search counts as finished although the earlier request is still unanswered, so
    // loading follows the newest search.
    ASSERT_TRUE(pumpUntil([this] { return !members().state().isLoadingAvailable; }));
    replies->open(0);
    // The earlier search's answer comes (the holder is no longer kept by
    // a load of its own) and changes nothing.
    ASSERT_TRUE(pumpUntil([this] { return cubit_->memberCubit().use_count() == 1; }));
    processPendingEvents();
    ASSERT_EQ(dialog->rows().size(), 1);
    EXPECT_EQ(dialog->rows()[0]->texts().value(0), "虚拟人h3");
    EXPECT_EQ(server_.requestsTo(kAvailablePath)[0].param("search_query"), "写");
    EXPECT_EQ(server_.requestsTo(kAvailablePath)[1].param("search_query"), "写手");
    replies->openAll();
}

TEST_F(VirtualHumanDialogTest, AMemberAddedWhileTheListLoadsStaysWhenTheListComes)
{
    // The list reply without the new member is held back. It stands for what the server knew
    // before the add.
    auto list = OrderedReplies::make({{ok(six()), true}});
    server_.handle("GET", kMembersS1Path, list->handler());
    server_.replyJson("GET", kStudiosPath + "/s1/soft-capabilities", ok(Json::array()));
    server_.replyJson("GET", kStudiosPath + "/s1", ok(studioJson("s1")));
    server_.replyJson("GET", kAvailablePath, humans({{"h1", ""}}, 0, false));
    server_.replyJson("POST", kMembersS1Path, ok(member("m7", "h1", "新人", "写手")));
    panel_ = new MembersPanel(studio(), cubit_, newStudioMakers(), window_.get());
    panel_->setGeometry(window_->rect());
    panel_->show();
    // The list must have been asked before the add is clicked. Otherwise the order under test, an
    // old list arriving after a new member, would not occur.
    ASSERT_TRUE(server_.waitForRequestsTo(kMembersS1Path, 1));
    // The user adds a virtual human before the tab's list has come.
    click(panel_->findChild<GeneralButton*>(QStringLiteral("addMember")));
    settle();
    VirtualHumanDialog* dialog = shown<VirtualHumanDialog>();
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(pumpUntil([dialog] { return dialog->rows().size() == 1; }));
    click(dialog->rows()[0]->addButton());
    ASSERT_TRUE(pumpUntil([this] { return toasts_->successes.contains("虚拟人 虚拟人h1 添加成功"); }));
    list->open(0);
    ASSERT_TRUE(pumpUntil([this] { return !members().state().isLoading; }));
    // The late reply holds six members and no m7, so simply replacing the state would lose 新人. It
    // has to be merged, with the new member kept at the end.
    EXPECT_EQ(shownNames(), (QStringList{"小编", "Alice", "虚拟成员", "数据", "设计", "运营", "新人"}))
        << "the list asked before the add keeps the member it made";
    EXPECT_EQ(dialog->headerLine(), "当前工作室：写作室（7 人）");
}

TEST_F(VirtualHumanDialogTest, TheStudioReadAfterTheLaterAddIsTheOneShown)
{
    server_.replyJson("GET", kMembersS1Path, ok(Json::array()));
    runTask(members().loadMembers("s1"));
    server_.replyJson("GET", kAvailablePath, humans({{"h1", ""}, {"h2", "写手"}}, 0, false));
    VirtualHumanDialog* dialog = open();
    ASSERT_TRUE(pumpUntil([dialog] { return dialog->rows().size() == 2; }));
    // The new member's id is built from the requested one, h1 giving m-h1, so that it agrees with
    // the ids in the two studio replies below.
    server_.handle("POST", kMembersS1Path, [](const RecordedRequest& r) {
        const std::string id = Json::parse(r.body).at("virtual_human_id");
        return Reply::json(ok(memberJson("m-" + id, id)));
    });
    // Each add reads the studio again; the read after the first add answers last.
    Json one = studioJson("s1");
    one["members"] = Json::array({memberJson("m-h1", "h1")});
    Json two = studioJson("s1");
    two["members"] = Json::array({memberJson("m-h1", "h1"), memberJson("m-h2", "h2")});
    auto reads = OrderedReplies::make({{ok(one), true}, {ok(two), false}});
    server_.handle("GET", kStudiosPath + "/s1", reads->handler());
    click(dialog->rows()[0]->addButton());
    // The first read has to be on its way before the second add, so that it is the one to take the
    // held reply with a single member.
    ASSERT_TRUE(server_.waitForRequestsTo(kStudiosPath + "/s1", 1));
    processPendingEvents();
    click(dialog->rows()[1]->addButton());
    ASSERT_TRUE(pumpUntil([this] { return toasts_->successes.size() == 2; }));
    ASSERT_TRUE(pumpUntil([this] { return !cubit_->detailCubit()->state().isLoading; }));
    reads->open(0);
    // The earlier read ends (no load keeps the holder) and changes nothing.
    ASSERT_TRUE(pumpUntil([this] { return cubit_->detailCubit().use_count() == 1; }));
    settle();
    ASSERT_TRUE(cubit_->detailCubit()->state().studio);
    // Two members, as in the later read. A count of 1 would mean that the older answer had
    // overwritten it.
    EXPECT_EQ(cubit_->detailCubit()->state().studio->members.size(), 2);
    EXPECT_FALSE(cubit_->detailCubit()->state().isLoading);
}

TEST_F(VirtualHumanDialogTest, AddAndRemoveOptimisticallyWithTheirToasts)
{
    server_.replyJson("GET", kMembersS1Path, ok(Json::array()));
    runTask(members().loadMembers("s1"));
    server_.replyJson("GET", kAvailablePath, humans({{"h1", ""}, {"h2", "写手"}}, 0, false));
    server_.replyJson("GET", kStudiosPath + "/s1", ok(studioJson("s1")));
    VirtualHumanDialog* dialog = open();
    ASSERT_TRUE(pumpUntil([dialog] { return dialog->rows().size() == 2; }));

    auto gate = std::make_shared<ReplyGate>();
    server_.handle("POST", kMembersS1Path, [gate](const RecordedRequest&) {
        gate->wait();
        return Reply::json(ok(memberJson("m9", "h2")));
    });
    click(dialog->rows()[1]->addButton());
    // Two requests on this path: the GET of loadMembers above and the POST of this add. The body
    // check below therefore looks at the last one.
    ASSERT_TRUE(server_.waitForRequestsTo(kMembersS1Path, 2));
    processPendingEvents();
    EXPECT_TRUE(dialog->rows()[1]->isAdded()) << "at once";
    EXPECT_NE(dialog->rows()[1]->removeButton(), nullptr);
    EXPECT_EQ(dialog->headerLine(), "当前工作室：写作室（1 人）");
    // The exact text is compared: name and title become nickname and custom_role, and the two
    // unset fields are written as null instead of being left out.
    EXPECT_EQ(server_.requestsTo(kMembersS1Path).back().body,
              R"({"virtual_human_id":"h2","nickname":"虚拟人h2","custom_role":"写手","permissions":null,"studio_config":null})");
    gate->open();
    ASSERT_TRUE(pumpUntil([this] { return toasts_->successes.contains("虚拟人 虚拟人h2 添加成功"); }));
    ASSERT_TRUE(server_.waitForRequestsTo(kStudiosPath + "/s1", 1)) << "loadStudioDetail";

    server_.replyJson("POST", kMembersS1Path, refused("Exception: 工作室已满"));
    // Calls the dialog's own add and runs it to the end, so the member shown in advance has
    // already been taken back when the count is read: 1, then 2, then 1 again.
    runTask(dialog->addVirtualHumanFromDialog(members().state().availableVirtualHumans[0]));
    processPendingEvents();
    EXPECT_EQ(dialog->headerLine(), "当前工作室：写作室（1 人）") << "the count drops back";
    EXPECT_EQ(dialog->content(), VirtualHumanDialog::Content::list) << "a refused add is a toast, not an error page";
    EXPECT_EQ(dialog->rows().size(), 2);
    ASSERT_FALSE(toasts_->errors.isEmpty());
    EXPECT_TRUE(toasts_->errors.last().startsWith("添加失败：")) << toasts_->errors.last().toStdString();
    EXPECT_FALSE(toasts_->errors.last().contains("Exception: "));

    // m9 is the id from the server's answer to the add. Removing h2 reaches this path only if the
    // member shown in advance has taken over that id.
    server_.replyJson("DELETE", kMembersS1Path + "/m9", ok(nullptr));
    runTask(dialog->removeVirtualHumanFromDialog(members().state().availableVirtualHumans[1]));
    EXPECT_TRUE(toasts_->successes.contains("虚拟人 虚拟人h2 移除成功"));
    const QList<AIStudioMember> before = members().state().members;
    toasts_->errors.clear();
    // h2 has no member any more, so this must end in one error toast and leave the list as it was.
    // The errors were cleared just before, so the count covers this call alone.
    runTask(dialog->removeVirtualHumanFromDialog(members().state().availableVirtualHumans[1]));
    ASSERT_EQ(toasts_->errors.size(), 1);
    EXPECT_TRUE(toasts_->errors.first().startsWith("移除失败：")) << toasts_->errors.first().toStdString();
    EXPECT_EQ(members().state().members, before);

    // Nothing is toasted after the dialog was closed.
    closeModalDialog(dialog);
    settle();
    toasts_->successes.clear();
    server_.replyJson("POST", kMembersS1Path, ok(memberJson("m10", "h1")));
    VirtualHuman h1 = members().state().availableVirtualHumans[0];
    // Built directly, without a parent and without being shown, so the test has to delete it.
    // markClosed puts it in the closed state before the add starts.
    auto* again = new VirtualHumanDialog(studio(), cubit_);
    again->markClosed();
    // The server accepts this add, so an open dialog would toast a success as it did for h2. The
    // empty list shows that the closed state alone holds it back.
    runTask(again->addVirtualHumanFromDialog(h1));
    EXPECT_TRUE(toasts_->successes.isEmpty());
    delete again;
}

} // namespace

