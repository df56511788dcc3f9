// The capability centre of a studio member and its mount panel against the
// loopback server: holders made and replaced on a member switch, the
// counters, tabs and chips, the mount panel's states, filters, mounts and
// unmounts, paging and error toasts, and the member detail pane around it.
#include "studio/views/capabilities/capability_centre.h"
#include "studio/studio_services.h"

#include "studio/models/capability_filters.h"
#include "studio/state/capability_mount_cubit.h"
#include "studio/views/capabilities/capability_dialogs.h"
#include "studio/views/capabilities/capability_management_page.h"
#include "studio/views/capabilities/capability_mount_panel.h"
#include "studio/views/capabilities/capability_view_env.h"
#include "studio/views/capabilities/member_capability_section.h"
#include "studio/views/member_info_card.h"
#include "studio/views/members/member_detail_pane.h"

#include "kit/buttons/general_button.h"
#include "kit/hover/tap_area.h"
#include "kit/icons/material_icon.h"
#include "kit/scroll/lazy_row_list.h"
#include "kit/text/general_text.h"
#include "support/console_capture.h"
#include "support/reply_gate.h"

#include <QScrollArea>
#include <QScrollBar>

#include <map>
#include <vector>

using namespace mofan;
using namespace mofan::test;

namespace {

// Runs the capability centre, alone in the window or inside a member detail pane, against scripted
// server replies. The centre works with two holders, one for the virtual human's capability list
// and one for what is mounted in the studio. A test sets its replies first, then builds the
// centre, then waits for both holders; toEnableMode replaces the list section with the mount
// panel. The waiting helpers read centre_, so the pane tests point it at the pane's centre. steps_
// records the members callback, while toasts_ holds the messages shown.
const std::string kEnablesPath = "/api/v1/ai/studio-v2/studios/s1/soft-capabilities";
const std::string kCapabilitiesVh2Path = "/api/v1/ai/capabilities/virtual-humans/vh2/soft";

class CapabilityCentreTest : public CapabilityViewEnv {
protected:
    static AIStudioMember member(const QString& id, const QString& virtualHumanId, Nullable<QString> nickname)
    {
        AIStudioMember m;
        m.id = id;
        m.virtualHumanId = virtualHumanId;
        m.studioId = QStringLiteral("s1");
        m.nickname = nickname;
        return m;
    }
    static AIStudio studio()
    {
        AIStudio s;
        s.id = QStringLiteral("s1");
        s.name = QStringLiteral("写作室");
        return s;
    }
    // Passing nullopt leaves the is_enabled key out of the reply altogether, which is not the same
    // as false: an enable without the key counts as mounted.
    static Json enable(const std::string& id, const std::string& capability, const std::string& virtualHuman,
                       std::optional<bool> on = true)
    {
        Json e{{"id", id}, {"studio_id", "s1"}, {"virtual_human_id", virtualHuman}, {"soft_capability_id", capability}};
        if (on)
            e["is_enabled"] = *on;
        return e;
    }
    // The total is given apart from the list, since the server may count more than one page holds,
    // such as 25 in all with 20 sent. The replies must be set before the centre is made, as making
    // it starts the reads.
    void serve(Json capabilities, int total, Json enables, bool hasMore = false)
    {
        server_.replyJson("GET", kCapabilitiesVh1Path, pageJson(std::move(capabilities), total, 0, hasMore));
        server_.replyJson("GET", kEnablesPath, ok(std::move(enables)));
    }
    // Returns with the reads possibly still running, so that a test can look at the loading state;
    // call waitLoaded before relying on data. The window is the centre's parent and deletes it.
    CapabilityManagementCenter* makeCentre(AIStudioMember m)
    {
        centre_ = new CapabilityManagementCenter(
            {.member = std::move(m),
             .studio = studio(),
             .onMembersUpdated = [this] { steps_.push_back("members"); },
             .makers = newStudioMakers()},
            window_.get());
        centre_->setGeometry(20, 20, 620, 820);
        centre_->show();
        settle();
        return centre_;
    }
    // Needs centre_ to be set. The mount holder's two reads end independently, so one finished
    // flag does not mean that the other is down as well.
    bool loaded() const
    {
        const auto& list = centre_->capabilityCubit()->state();
        const auto& mount = centre_->mountCubit()->state();
        return !list.isLoading && !mount.isLoadingCapabilities && !mount.isLoadingEnables;
    }
    // An ASSERT inside a helper only leaves the helper: after a time-out the failure is recorded,
    // but the calling test goes on.
    void waitLoaded() { ASSERT_TRUE(pumpUntil([this] { return loaded(); })); processPendingEvents(); }
    // The panel exists only in enable mode, and the section of the management mode is gone after
    // this call; pointers to its rows must not be kept across it.
    CapabilityMountPanel* toEnableMode()
    {
        centre_->switchManagementMode(CapabilityManagementMode::enable);
        settle();
        return centre_->mountPanel();
    }
    // Loading the enables and mounting use the same path, so the method is what tells them apart.
    static std::vector<RecordedRequest> posts(const std::vector<RecordedRequest>& all)
    {
        std::vector<RecordedRequest> out;
        for (const RecordedRequest& r : all)
            if (r.method == "POST")
                out.push_back(r);
        return out;
    }

    // The creation dialog once shown, filled in, with the server ready to
    // create "写作助手" and list it.
    CreateCapabilityDialog* filledCreateDialog()
    {
        // Returns null instead of asserting, because GoogleTest's ASSERT macros need a function
        // returning void. The caller has to assert on the result.
        if (!pumpUntil([this] { return shown<CreateCapabilityDialog>() != nullptr; }))
            return nullptr;
        settle();
        auto* dialog = shown<CreateCapabilityDialog>();
        type(dialog->form()->nameField()->input(), QStringLiteral("写作助手"));
        type(dialog->form()->promptField()->input(), QStringLiteral("请帮我写一篇关于科技的文章"));
        // Set before the caller submits: the creation answers with n1, and the reload that follows
        // lists n1 as the only capability.
        server_.replyJson("POST", kCapabilitiesVh1Path, ok(capabilityJson("n1", "写作助手")));
        server_.replyJson("GET", kCapabilitiesVh1Path, pageJson(Json::array({capabilityJson("n1", "写作助手")}), 1));
        return dialog;
    }

    // Not owned: the window or a pane holds the centre. Tests with a pane of their own set it back
    // to null, as the pane takes its centre along when it goes.
    CapabilityManagementCenter* centre_ = nullptr;
    std::vector<std::string> steps_;
};

TEST_F(CapabilityCentreTest, TheDetailPaneShowsThePlaceholderThenTheMemberAndItsCentre)
{
    serve(Json::array({capabilityJson("c1", "周报")}), 1, Json::array());
    MemberDetailPane pane({.studio = studio(), .makers = newStudioMakers()});
    pane.resize(700, 900);
    pane.show();
    processPendingEvents();
    EXPECT_TRUE(pane.showsPlaceholder());
    EXPECT_EQ(pane.centre(), nullptr);
    QStringList texts;
    for (GeneralText* t : pane.placeholder()->findChildren<GeneralText*>())
        texts << t->text();
    EXPECT_EQ(texts, (QStringList{"选择成员查看详情", "在左侧成员列表中点击任意成员\n即可查看详细信息"}));

    const AIStudioMember first = member("m1", "vh1", QStringLiteral("小编"));
    pane.setMember(first, studio());
    ASSERT_NE(pane.centre(), nullptr);
    EXPECT_FALSE(pane.showsPlaceholder());
    centre_ = pane.centre();
    waitLoaded();
    // Kept to compare holders by identity: the same object afterwards means that nothing was
    // loaded from scratch.
    const auto holder = centre_->capabilityCubit();

    // The same member with only another status: the card must follow, the holders must stay.
    AIStudioMember busy = first;
    busy.status = AIStudioMemberStatus::online;
    pane.setMember(busy, studio());
    EXPECT_EQ(pane.card()->member().status, AIStudioMemberStatus::online);
    EXPECT_EQ(pane.centre()->capabilityCubit(), holder) << "no new holders";

    // Another member id with the same virtual human. What decides about new holders is the virtual
    // human, not the member.
    pane.setMember(member("m3", "vh1", QStringLiteral("同一个")), studio());
    EXPECT_EQ(pane.centre()->capabilityCubit(), holder) << "same virtual human: the same holders";
    // Squeezes the card's area to 60 px so that it has something to scroll. The assertion on the
    // bar below guards the test itself: had it never moved, finding it at 0 later would prove
    // nothing.
    pane.cardArea()->setFixedHeight(60);
    processPendingEvents();
    pane.cardArea()->verticalScrollBar()->setValue(40);
    ASSERT_GT(pane.cardArea()->verticalScrollBar()->value(), 0);
    // vh2 has a path of its own, which needs a reply before the switch starts reading it.
    server_.replyJson("GET", kCapabilitiesVh2Path, pageJson(Json::array(), 0));
    pane.setMember(member("m2", "vh2", QStringLiteral("另一个")), studio());
    processPendingEvents();
    EXPECT_EQ(pane.cardArea()->verticalScrollBar()->value(), 0);
    waitLoaded();
    // Taking the member away destroys the centre, so centre_ dangles from here until it is
    // cleared.
    pane.setMember(std::nullopt, studio());
    EXPECT_TRUE(pane.showsPlaceholder());
    EXPECT_EQ(pane.centre(), nullptr);
    centre_ = nullptr;
}

TEST_F(CapabilityCentreTest, ALowPaneScrollsRatherThanSqueezingTheCentre)
{
    serve(Json::array(), 0, Json::array());
    MemberDetailPane pane({.studio = studio(), .makers = newStudioMakers()});
    pane.resize(300, 900);
    pane.show();
    pane.setMember(member("m1", "vh1", QStringLiteral("小编")), studio());
    centre_ = pane.centre();
    waitLoaded();
    processPendingEvents();
    // The height the centre takes when there is plenty of room, as the measure for the low pane.
    const int roomy = pane.centre()->height();

    // The minimum window leaves the pane about 500 px.
    pane.resize(300, 500);
    processPendingEvents();
    // The centre must keep 400 px, or its roomy height if that was already less: a roomy 620 asks
    // for 400, a roomy 380 for 380.
    EXPECT_GE(pane.centre()->height(), std::min(roomy, 400)) << "the centre keeps its room";
    EXPECT_GE(pane.card()->height(), pane.card()->sizeHint().height()) << "the card is not cut";
    auto* area = pane.findChild<QScrollArea*>("memberPaneArea");
    ASSERT_NE(area, nullptr);
    EXPECT_GT(area->verticalScrollBar()->maximum(), 0) << "card and centre scroll together";
    centre_ = nullptr;
}

TEST_F(CapabilityCentreTest, TheCardAreaHoldsTheWholeCardAsItStacksInANarrowPane)
{
    serve(Json::array(), 0, Json::array());
    MemberDetailPane pane({.studio = studio(), .makers = newStudioMakers()});
    // What the minimum window leaves the pane: its name beside the picture
    // got no width, and the stacked card was cut by an area sized once.
    pane.resize(270, 900);
    pane.show();
    pane.setMember(member("m1", "vh1", QStringLiteral("小编")), studio());
    centre_ = pane.centre();
    waitLoaded();
    processPendingEvents();
    // Two conditions, as either can fail alone: the area must be high enough to show the card, and
    // the card must not be pressed below the height it asks for. The card is fetched at each call
    // because a member change may put a new one in its place.
    const auto holdsTheCard = [&pane] {
        return pane.cardArea()->viewport()->height() >= pane.card()->sizeHint().height()
               && pane.card()->height() >= pane.card()->sizeHint().height();
    };
    EXPECT_TRUE(pane.card()->isStacked());
    EXPECT_TRUE(holdsTheCard());
    const int stackedArea = pane.cardArea()->height();
    // In a low pane (with its scroll bar) the centre's chips wrap rather than
    // pushing it past the pane's edge.
    pane.resize(270, 500);
    processPendingEvents();
    auto* paneArea = pane.findChild<QScrollArea*>("memberPaneArea");
    ASSERT_NE(paneArea, nullptr);
    const int left = pane.centre()->mapTo(paneArea->viewport(), QPoint()).x();
    // Mirrors the centre's left margin to the right side. With a viewport 250 wide and the centre
    // starting at 16, no part may reach beyond 234.
    const int right = paneArea->viewport()->width() - left;
    // Checks just the visible tap areas and counters; a hidden part may hold a geometry that was
    // never laid out for this width.
    for (QWidget* part : pane.centre()->findChildren<QWidget*>())
        if (part->isVisible() && (qobject_cast<TapArea*>(part) || part->objectName() == "centreCounter")) {
            EXPECT_LE(part->mapTo(paneArea->viewport(), QPoint(part->width(), 0)).x(), right)
                << part->metaObject()->className();
        }
    // Back to the size at which stackedArea was measured, or the heights could not be compared.
    pane.resize(270, 900);
    processPendingEvents();

    pane.setMember(member("m3", "vh1", QStringLiteral("同一个")), studio());
    processPendingEvents();
    EXPECT_TRUE(pane.card()->isStacked()) << "a new card keeps the stacking";
    EXPECT_EQ(pane.cardArea()->height(), stackedArea);

    // Wide enough for picture and name side by side, so the area has to shrink along with the
    // lower card.
    pane.resize(640, 900);
    processPendingEvents();
    EXPECT_FALSE(pane.card()->isStacked());
    EXPECT_TRUE(holdsTheCard());
    EXPECT_LT(pane.cardArea()->height(), stackedArea) << "side by side the card is lower";
    centre_ = nullptr;
}

TEST_F(CapabilityCentreTest, ACreationFromTheManagementPageReadsEachListBackOnce)
{
    serve(Json::array(), 0, Json::array());
    makeCentre(member("m1", "vh1", QStringLiteral("小编")));
    waitLoaded();
    ASSERT_NE(centre_->section()->emptyCreateButton(), nullptr);
    click(centre_->section()->emptyCreateButton());
    auto* page = window_->findChild<CapabilityManagementPage*>();
    ASSERT_NE(page, nullptr);
    // Lets any read started by opening the page end, so that none of them falls into the count
    // taken before the submit.
    ASSERT_TRUE(pumpUntil([this] { return loaded(); }));
    settle();
    click(page->view()->createButton());
    CreateCapabilityDialog* dialog = filledCreateDialog();
    ASSERT_NE(dialog, nullptr);

    const std::size_t before = server_.requests().size();
    click(dialog->footer()->submitButton());
    ASSERT_TRUE(pumpUntil([this] { return steps_ == std::vector<std::string>{"members"}; }));
    // Three requests are expected: the creation, one read of the list and one of the enables.
    // Waiting for at least three and then settling gives a superfluous fourth the time to show up.
    ASSERT_TRUE(pumpUntil([this, before] { return server_.requests().size() >= before + 3 && loaded(); }));
    settle();
    std::map<std::string, int> asked;
    // Works on one copy, so that the bound of the loop and the entries belong together.
    const std::vector<RecordedRequest> all = server_.requests();
    for (std::size_t i = before; i < all.size(); ++i)
        ++asked[all[i].method + " " + all[i].path];
    // The whole map is compared, so a repeated read fails the test, and so does a request to any
    // other path.
    EXPECT_EQ(asked, (std::map<std::string, int>{{"POST " + kCapabilitiesVh1Path, 1},
                                                 {"GET " + kCapabilitiesVh1Path, 1},
                                                 {"GET " + kEnablesPath, 1}}))
        << "the page's list and the mounts share one read of the first page";
    // Both holders must end up with the new capability although only one read was made for the
    // two.
    EXPECT_EQ(centre_->capabilityCubit()->state().totalCount, 1);
    EXPECT_EQ(centre_->mountCubit()->state().capabilities.size(), 1);
    page->close();
    processPendingEvents();
}

TEST_F(CapabilityCentreTest, AMemberSwitchReplacesBothHoldersOnlyForAnotherVirtualHuman)
{
    serve(Json::array({capabilityJson("c1", "周报")}), 1, Json::array());
    makeCentre(member("m1", "vh1", QStringLiteral("A")));
    waitLoaded();
    // Kept beyond the switch, to ask the replaced holders whether they were closed.
    const auto oldList = centre_->capabilityCubit();
    const auto oldMount = centre_->mountCubit();

    // The holders stay, yet the member is taken over: the log line of the next switch names A2,
    // not A.
    centre_->setMember(member("m3", "vh1", QStringLiteral("A2")), studio());
    EXPECT_EQ(centre_->capabilityCubit(), oldList);
    EXPECT_EQ(centre_->mountCubit(), oldMount);

    server_.replyJson("GET", kCapabilitiesVh2Path, pageJson(Json::array({capabilityJson("c9", "月报")}), 1));
    ConsoleCapture console;
    centre_->setMember(member("m2", "vh2", QStringLiteral("B")), studio());
    // Other code may log during the switch too, so only the lines with these two beginnings are
    // compared, in their order.
    QStringList lines;
    for (const auto& line : console.lines())
        if (line.text.startsWith("成员切换") || line.text.startsWith("重新初始化"))
            lines << line.text;
    EXPECT_EQ(lines, (QStringList{"成员切换：从 A2 (vh1) 切换到 B (vh2)", "重新初始化能力管理Cubits - 新成员: B"}));
    EXPECT_TRUE(oldList->isClosed());
    EXPECT_TRUE(oldMount->isClosed());
    EXPECT_NE(centre_->capabilityCubit(), oldList);
    // Both new holders must already carry the new ids when setMember returns, before any reply has
    // come.
    EXPECT_EQ(centre_->capabilityCubit()->state().virtualHumanId, Nullable<QString>(QStringLiteral("vh2")));
    EXPECT_EQ(centre_->mountCubit()->state().virtualHumanId, "vh2");
    EXPECT_EQ(centre_->mountCubit()->state().studioId, "s1");
    ASSERT_TRUE(server_.waitForRequestsTo(kCapabilitiesVh2Path, 1));
    waitLoaded();
    // Counted after both holders have finished, when a second read would already have been sent.
    EXPECT_EQ(server_.requestsTo(kCapabilitiesVh2Path).size(), 1u) << "the list and the mount holder share one read";
    EXPECT_EQ(centre_->capabilityCubit()->state().totalCount, 1);
    EXPECT_EQ(centre_->mountCubit()->state().capabilities.size(), 1);

    ConsoleCapture unknown;
    serve(Json::array(), 0, Json::array());
    // A member without a nickname appears as "Unknown" in the log line, while the virtual human's
    // id still tells who it is.
    centre_->setMember(member("m4", "vh1", Nullable<QString>()), studio());
    bool logged = false;
    for (const auto& line : unknown.lines())
        logged = logged || line.text == "成员切换：从 B (vh2) 切换到 Unknown (vh1)";
    EXPECT_TRUE(logged);
    waitLoaded();
}

TEST_F(CapabilityCentreTest, CountersFollowTheirHolders)
{
    auto gate = std::make_shared<ReplyGate>();
    server_.replyJson("GET", kCapabilitiesVh1Path, pageJson(Json::array({capabilityJson("c1", "周报")}), 12));
    // Four enables that differ in one point each: e1 is on, e2 is off, e3 belongs to another
    // virtual human, and e4 does not say. The gate holds them back so that the counter can be read
    // before they arrive.
    server_.handle("GET", kEnablesPath, [gate](const RecordedRequest&) {
        gate->wait();
        return Reply::json(ok(Json::array({enable("e1", "c1", "vh1"), enable("e2", "c2", "vh1", false),
                                           enable("e3", "c3", "vh9"), enable("e4", "c4", "vh1", std::nullopt)})));
    });
    auto gateCapabilities = std::make_shared<ReplyGate>();
    makeCentre(member("m1", "vh1", QStringLiteral("小编")));
    // Waits for the list holder only. waitLoaded would run into its time limit here, as the
    // enables stay held until the gate opens.
    ASSERT_TRUE(pumpUntil([this] { return !centre_->capabilityCubit()->state().isLoading; }));
    processPendingEvents();
    // The counter shows the server's total of 12, not the single capability on the loaded page.
    EXPECT_EQ(centre_->counterText(), "12 个能力");
    centre_->switchManagementMode(CapabilityManagementMode::enable);
    // The mount holder's page comes, its enables not yet.
    EXPECT_TRUE(pumpUntil([this] { return centre_->counterText() == QStringLiteral("已挂载 0/12"); }))
        << centre_->counterText().toStdString();
    // Of the four enables e2 drops out as switched off and e3 as another virtual human's, which
    // leaves 2 of 12.
    gate->open();
    waitLoaded();
    EXPECT_EQ(centre_->counterText(), "已挂载 2/12") << "e1 and e4; vh9's does not count";
}

TEST_F(CapabilityCentreTest, TabsSwitchWithAFadeAndTheSelectedTabDoesNothing)
{
    serve(Json::array({capabilityJson("c1", "周报")}), 1, Json::array());
    makeCentre(member("m1", "vh1", QStringLiteral("小编")));
    waitLoaded();
    MemberCapabilitySection* section = centre_->section();
    ASSERT_NE(section, nullptr);
    // Clicking the tab that is already selected must neither rebuild the section nor start the
    // fade: same pointer, progress still at its end.
    click(centre_->tab(CapabilityManagementMode::management));
    EXPECT_EQ(centre_->section(), section) << "the selected tab replays nothing";
    EXPECT_EQ(centre_->contentProgress(), 1.0);

    click(centre_->tab(CapabilityManagementMode::enable));
    EXPECT_EQ(centre_->mode(), CapabilityManagementMode::enable);
    EXPECT_NE(centre_->mountPanel(), nullptr);
    EXPECT_EQ(centre_->section(), nullptr);
    // The new content is in place at once but not yet visible; the fade starts from 0 with the
    // mode change.
    EXPECT_EQ(centre_->contentProgress(), 0.0);
    advance(40);
    EXPECT_EQ(centre_->contentProgress(), 0.0) << "50 ms before it starts";
    // 200 ms after the click: past the delay and in the middle of the fade, so offset and opacity
    // both lie between their ends.
    advance(160);
    EXPECT_GT(centre_->contentOffset(), 0);
    EXPECT_LT(centre_->contentOpacity(), 1.0);
    EXPECT_GT(centre_->contentOpacity(), 0.0);
    // 400 ms after the click the fade must be over, with the content in its final place.
    advance(200);
    EXPECT_EQ(centre_->contentProgress(), 1.0);
    EXPECT_EQ(centre_->contentOffset(), 0);
}

TEST_F(CapabilityCentreTest, StatusChipsFilterTheSectionAndAllStaysAllAfterAReload)
{
    serve(Json::array({capabilityJson("c1", "周报", "active"), capabilityJson("c2", "月报", "inactive"),
                       capabilityJson("c3", "年报", "active")}),
          3, Json::array());
    makeCentre(member("m1", "vh1", QStringLiteral("小编")));
    waitLoaded();
    // Asks the section for its rows at each call, because a filter or a reload may replace them.
    const auto ids = [this] {
        QStringList out;
        for (CapabilitySectionRow* row : centre_->section()->rows())
            out << row->capability().id;
        return out;
    };
    EXPECT_EQ(ids(), (QStringList{"c1", "c2", "c3"}));
    click(centre_->statusChip(CapabilityStatus::inactive));
    processPendingEvents();
    EXPECT_EQ(ids(), QStringList{"c2"});
    EXPECT_EQ(centre_->capabilityCubit()->state().capabilities.size(), 3) << "every loaded one stays held";
    // The chip without a status stands for all of them.
    click(centre_->statusChip(std::nullopt));
    processPendingEvents();
    EXPECT_EQ(ids(), (QStringList{"c1", "c2", "c3"}));
    // The list reply is left as it was, so after the reload the server's c1 to c3 count, and the
    // c4 created here is not among them.
    server_.replyJson("POST", kCapabilitiesVh1Path, ok(capabilityJson("c4", "新的", "inactive")));
    runTask(centre_->capabilityCubit()->createCapability({"新的", "", "请帮我写一篇关于科技的文章", {}, "通用", {}}));
    runTask(centre_->capabilityCubit()->loadCapabilities());
    processPendingEvents();
    // c2 is inactive and still listed beside the two active ones, so no status filter came back
    // with the reload.
    EXPECT_EQ(ids(), (QStringList{"c1", "c2", "c3"})) << "the reload filters by nothing";

    // A member switch keeps the chip, and the new list follows it.
    click(centre_->statusChip(CapabilityStatus::inactive));
    server_.replyJson("GET", kCapabilitiesVh2Path,
                      pageJson(Json::array({capabilityJson("d1", "一", "active"), capabilityJson("d2", "二", "inactive")}), 2));
    centre_->setMember(member("m2", "vh2", QStringLiteral("B")), studio());
    waitLoaded();
    // Of the new list d1 is active and therefore hidden: the chip chosen for the old member
    // applies to the new one.
    EXPECT_EQ(ids(), QStringList{"d2"});
}

TEST_F(CapabilityCentreTest, TheMountPanelLoadsThenShowsTheEmptyStateNamingTheStudio)
{
    auto gate = std::make_shared<ReplyGate>();
    server_.replyJson("GET", kCapabilitiesVh1Path, pageJson(Json::array(), 0));
    // The capabilities arrive at once and the enables wait at the gate, so the loading state below
    // shows that the panel waits for both.
    server_.handle("GET", kEnablesPath, [gate](const RecordedRequest&) {
        gate->wait();
        return Reply::json(ok(Json::array()));
    });
    makeCentre(member("m1", "vh1", QStringLiteral("小编")));
    CapabilityMountPanel* panel = toEnableMode();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->content(), CapabilityMountPanel::Content::loading);
    gate->open();
    waitLoaded();
    EXPECT_EQ(panel->content(), CapabilityMountPanel::Content::empty);
    // The name in the text comes from the studio handed to the centre, here 写作室.
    EXPECT_EQ(panel->emptyExplanation(),
              "虚拟人的能力属于虚拟人自身，挂载是指将虚拟人的\n部分能力在\"写作室\"工作室下启用，挂载后的能力才会参与创作");

    click(panel->emptyCreateButton());
    CreateCapabilityDialog* dialog = filledCreateDialog();
    ASSERT_NE(dialog, nullptr);
    // Counted before the submit, since the first load has already used this path; one more request
    // afterwards is the refresh.
    const std::size_t enableLoads = server_.requestsTo(kEnablesPath).size();
    click(dialog->footer()->submitButton());
    // The page's create tells the members twice: once itself, once through the change action.
    ASSERT_TRUE(pumpUntil([this] { return std::count(steps_.begin(), steps_.end(), "members") == 2; }));
    ASSERT_TRUE(server_.waitForRequestsTo(kEnablesPath, enableLoads + 1)) << "refreshMountData";
    ASSERT_TRUE(pumpUntil([this] { return centre_->capabilityCubit()->state().capabilities.size() == 1; }))
        << "the centre's list loaded again";
    waitLoaded();
}

TEST_F(CapabilityCentreTest, MountFiltersAndCategoryIcons)
{
    auto c = [](const QString& id, const QString& name, const QString& category, QStringList tags = {}) {
        SoftCapability s;
        s.id = id;
        s.name = name;
        s.category = category;
        s.tags = std::move(tags);
        return s;
    };
    // Chosen to differ in how they can be found: a by its name, b by a tag written with a capital,
    // d by a name with a blank on either side.
    const QList<SoftCapability> all{c("a", "write helper", "写作"), c("b", "周报", "general", {"Weekly"}),
                                    c("d", " 空格 ", "通用")};
    StudioSoftCapability off;
    off.softCapabilityId = QStringLiteral("a");
    off.isEnabled = false;
    // Belongs to another virtual human and still makes b count as mounted: the filter looks at the
    // capability's id and the enabled flag, so a caller has to narrow the enables to one virtual
    // human itself.
    StudioSoftCapability on;
    on.softCapabilityId = QStringLiteral("b");
    on.virtualHumanId = QStringLiteral("someone-else");
    struct Case {
        QString search;
        bool onlyMounted;
        QList<StudioSoftCapability> enables;
        QStringList ids;
    };
    // The search ignores case and looks into tags, so "weekly" finds b. It is not trimmed: " 空格 "
    // matches d with its blanks, while two blanks at the end match nothing, since the name ends in
    // one. The last case applies both conditions, the text and the mount.
    const std::vector<Case> cases{{"WRITE", false, {}, {"a"}},
                                  {" 空格 ", false, {}, {"d"}},
                                  {"空格  ", false, {}, {}},
                                  {"weekly", false, {}, {"b"}},
                                  {"", true, {off}, {}},
                                  {"", true, {off, on}, {"b"}},
                                  {"周", true, {on}, {"b"}}};
    for (const Case& k : cases) {
        QStringList ids;
        for (const SoftCapability& s : filterMountableCapabilities(all, k.enables, k.search, k.onlyMounted))
            ids << s.id;
        EXPECT_EQ(ids, k.ids) << "'" << k.search.toStdString() << "' " << k.onlyMounted;
    }
    // Categories are matched as a whole: 写作助手 begins like 写作 but is unknown, and so gets the same
    // icon as general.
    EXPECT_NE(capabilityCategoryIcon("写作"), capabilityCategoryIcon("写作助手"));
    EXPECT_EQ(capabilityCategoryIcon("写作助手"), capabilityCategoryIcon("general"));
    EXPECT_EQ(capabilityCategoryIcon("写作"), capabilityCategoryIcon("写作"));
    for (const char* category : {"编程", "分析", "创意", "客服", "翻译", "教育", "娱乐"})
        EXPECT_NE(capabilityCategoryIcon(QString::fromUtf8(category)), capabilityCategoryIcon("general")) << category;

    // The only enable is switched off, so the capability is listed but does not count as mounted.
    serve(Json::array({capabilityJson("c1", "周报")}), 1, Json::array({enable("e1", "c1", "vh1", false)}));
    makeCentre(member("m1", "vh1", QStringLiteral("小编")));
    CapabilityMountPanel* panel = toEnableMode();
    waitLoaded();
    EXPECT_EQ(panel->content(), CapabilityMountPanel::Content::list);
    click(centre_->onlyMountedChip());
    processPendingEvents();
    EXPECT_EQ(centre_->mountPanel()->content(), CapabilityMountPanel::Content::noMatch)
        << "only mounted, nothing enabled: no match, not the empty state";
}

TEST_F(CapabilityCentreTest, MountAndUnmountWithTheirToastsAndRefusals)
{
    // c1 starts with an enable that is switched off. Mounting it below sends a POST for a new
    // enable, e2, and e1 stays as it is.
    serve(Json::array({capabilityJson("c1", "周报"), capabilityJson("c2", "月报")}), 2,
          Json::array({enable("e1", "c1", "vh1", false)}));
    makeCentre(member("m1", "vh1", QStringLiteral("小编")));
    CapabilityMountPanel* panel = toEnableMode();
    waitLoaded();
    ASSERT_NE(panel->rowOf("c1"), nullptr);
    EXPECT_EQ(panel->rowOf("c1")->chipText(), "未挂载") << "a disabled enable is no mount";

    auto gate = std::make_shared<ReplyGate>();
    server_.handle("POST", kEnablesPath, [gate](const RecordedRequest&) {
        gate->wait();
        return Reply::json(ok(enable("e2", "c1", "vh1")));
    });
    click(panel->rowOf("c1")->mountButton());
    // The first request to this path was the load of the enables, so the second is the mount, now
    // held at the gate.
    ASSERT_TRUE(server_.waitForRequestsTo(kEnablesPath, 2));
    processPendingEvents();
    EXPECT_FALSE(panel->rowOf("c1")->mountButton()->isEnabled());
    EXPECT_FALSE(panel->rowOf("c2")->mountButton()->isEnabled()) << "every mount button while a mount runs";
    // Set while the mount is still held, so that the reload after it is sure to find e2.
    server_.replyJson("GET", kEnablesPath,
                      ok(Json::array({enable("e1", "c1", "vh1", false), enable("e2", "c1", "vh1")})));
    gate->open();
    ASSERT_TRUE(pumpUntil([this] { return toasts_->successes.contains("能力已挂载"); }));
    const std::vector<RecordedRequest> sent = posts(server_.requestsTo(kEnablesPath));
    ASSERT_EQ(sent.size(), 1u);
    // Compared as text, so the order of the keys and the fields sent as explicit null count too.
    EXPECT_EQ(sent[0].body, R"({"virtual_human_id":"vh1","soft_capability_id":"c1","is_enabled":true,"priority":0,)"
                            R"("custom_prompt":null,"custom_config":null,"usage_limits":null})");
    EXPECT_EQ(steps_, std::vector<std::string>{"members"});
    waitLoaded();
    // Both enables of c1 are held; the one that is on decides the chip below.
    EXPECT_EQ(centre_->mountCubit()->state().enables.size(), 2);
    EXPECT_EQ(centre_->mountPanel()->rowOf("c1")->chipText(), "已挂载");

    // A refused mount: its error once, no success, no reload, the row as it was.
    steps_.clear();
    toasts_->successes.clear();
    server_.replyJson("POST", kEnablesPath, refused("超出上限"));
    const std::size_t loads = server_.requestsTo(kEnablesPath).size();
    // Runs the toggle to its end, so the checks that nothing was reloaded or reported are not made
    // too early.
    runTask(centre_->mountPanel()->toggleCapabilityMount(centre_->mountPanel()->rowOf("c2")->capability(), true));
    processPendingEvents();
    EXPECT_EQ(toasts_->errors.size(), 1);
    EXPECT_TRUE(toasts_->errors.first().contains("超出上限"));
    EXPECT_FALSE(centre_->mountCubit()->state().errorMessage) << "cleared once shown";
    EXPECT_TRUE(toasts_->successes.isEmpty());
    EXPECT_TRUE(steps_.empty());
    EXPECT_EQ(server_.requestsTo(kEnablesPath).size(), loads + 1) << "only the refused POST";
    EXPECT_EQ(centre_->mountPanel()->rowOf("c2")->chipText(), "未挂载");

    // The path names e2: of the two enables of c1, the unmount has to pick the one that is on.
    server_.replyJson("PUT", kEnablesPath + "/e2", ok(nullptr));
    server_.replyJson("GET", kEnablesPath,
                      ok(Json::array({enable("e1", "c1", "vh1", false), enable("e2", "c1", "vh1", false)})));
    runTask(centre_->mountPanel()->toggleCapabilityMount(centre_->mountPanel()->rowOf("c1")->capability(), false));
    // Unmounting switches the enable off and does not delete it; nothing but the flag is sent.
    EXPECT_EQ(server_.requestsTo(kEnablesPath + "/e2").back().body, R"({"is_enabled":false})");
    EXPECT_TRUE(toasts_->successes.contains("能力已卸载"));
    const std::size_t before = server_.requestCount();
    SoftCapability none;
    // The id is all that is filled in, as the enable is looked up by it. c2 has none, so the
    // unmount ends before a request is made.
    none.id = QStringLiteral("c2");
    runTask(centre_->mountPanel()->toggleCapabilityMount(none, false));
    EXPECT_EQ(server_.requestCount(), before) << "no enable: nothing sent";
    waitLoaded();
}

TEST_F(CapabilityCentreTest, TheDetailDialogClosesThenToggles)
{
    serve(Json::array({capabilityJson("c1", "周报")}), 1, Json::array());
    makeCentre(member("m1", "vh1", QStringLiteral("小编")));
    CapabilityMountPanel* panel = toEnableMode();
    waitLoaded();
    // A click on the row itself opens the dialog; the mount button inside the row would toggle at
    // once.
    click(panel->rowOf("c1"));
    settle();
    auto* detail = shown<CapabilityMountDetailDialog>();
    ASSERT_NE(detail, nullptr);
    EXPECT_EQ(detail->width(), 480);
    EXPECT_EQ(detail->stateLine()->text(), "写作 • 未挂载");
    server_.replyJson("POST", kEnablesPath, ok(enable("e1", "c1", "vh1")));
    // Replaced before the toggle, so that the reload after the mount reports c1 as mounted.
    server_.replyJson("GET", kEnablesPath, ok(Json::array({enable("e1", "c1", "vh1")})));
    click(detail->toggleButton());
    ASSERT_TRUE(pumpUntil([this] { return toasts_->successes.contains("能力已挂载"); }));
    settle();
    // The dialog must have closed by itself: the test never closes it.
    EXPECT_EQ(shown<CapabilityMountDetailDialog>(), nullptr);
    waitLoaded();
}

TEST_F(CapabilityCentreTest, ScrollingNearTheEndLoadsTheNextPageUntilNoneFollows)
{
    Json first = Json::array();
    for (int i = 0; i < 20; ++i)
        first.push_back(capabilityJson("c" + std::to_string(i), "能力" + std::to_string(i)));
    // 20 of 25 are sent along with the word that more follow, which is why the footer stays empty
    // for now.
    serve(first, 25, Json::array(), true);
    makeCentre(member("m1", "vh1", QStringLiteral("小编")));
    CapabilityMountPanel* panel = toEnableMode();
    waitLoaded();
    EXPECT_EQ(panel->footerText(), "");
    auto gate = std::make_shared<ReplyGate>();
    Json rest = Json::array();
    for (int i = 20; i < 25; ++i)
        rest.push_back(capabilityJson("c" + std::to_string(i), "能力" + std::to_string(i)));
    // Set only after the first page has loaded, so it answers the next page alone. It runs on the
    // server's thread and therefore holds its own copies of the gate and the items.
    server_.handle("GET", kCapabilitiesVh1Path, [gate, rest](const RecordedRequest&) {
        gate->wait();
        return Reply::json(pageJson(rest, 25, 1, false));
    });
    // The list is drawn anew on each state: its bar is asked for every time.
    const auto bar = [this] { return centre_->mountPanel()->list()->verticalScrollBar(); };
    // Makes sure that the list is long enough to stand 400 px from its end, where nothing may load
    // yet.
    ASSERT_GT(bar()->maximum(), 2 * CapabilityMountPanel::kLoadMoreDistance);
    bar()->setValue(bar()->maximum() - 2 * CapabilityMountPanel::kLoadMoreDistance);
    processPendingEvents();
    EXPECT_FALSE(centre_->mountCubit()->state().isLoadingMore) << "not yet within 200 px";
    // Exactly 200 px from the end: the limit itself already starts the load.
    bar()->setValue(bar()->maximum() - CapabilityMountPanel::kLoadMoreDistance);
    ASSERT_TRUE(pumpUntil([this] { return centre_->mountCubit()->state().isLoadingMore; }));
    // Searches all requests to this path, as the first load is among them. Pages count from 0, so
    // the second one is page 1.
    ASSERT_TRUE(pumpUntil([this] {
        for (const RecordedRequest& r : server_.requestsTo(kCapabilitiesVh1Path))
            if (r.param("page") == "1")
                return true;
        return false;
    })) << "page currentPage + 1";
    processPendingEvents();
    EXPECT_TRUE(centre_->mountPanel()->footerSpins());
    gate->open();
    // The five new items are added to the 20 already held; they do not replace them.
    ASSERT_TRUE(pumpUntil([this] { return centre_->mountCubit()->state().capabilities.size() == 25; }));
    processPendingEvents();
    // The second page said that nothing follows, so the footer changes from spinning to its
    // closing text.
    EXPECT_EQ(centre_->mountPanel()->footerText(), "没有更多了");
}

TEST_F(CapabilityCentreTest, AnErrorIsToastedOnceAndNotLaterFromTheOtherMode)
{
    server_.replyJson("GET", kCapabilitiesVh1Path, pageJson(Json::array({capabilityJson("c1", "周报")}), 1));
    // Only the enables are refused; the capability list loads normally, so the centre has content
    // to show beside the error.
    server_.replyJson("GET", kEnablesPath, refused("工作室不存在"));
    makeCentre(member("m1", "vh1", QStringLiteral("小编")));
    waitLoaded();
    EXPECT_TRUE(toasts_->errors.isEmpty()) << "it came while the other mode showed";
    toEnableMode();
    processPendingEvents();
    EXPECT_TRUE(toasts_->errors.isEmpty()) << "and is not shown later";
    // The same refusal again, this time with the mount panel on screen: now it has to be shown,
    // once, and then cleared from the state.
    runTask(centre_->mountCubit()->refreshMountData());
    processPendingEvents();
    ASSERT_EQ(toasts_->errors.size(), 1);
    EXPECT_TRUE(toasts_->errors.first().contains("工作室不存在"));
    EXPECT_FALSE(centre_->mountCubit()->state().errorMessage);
}

TEST_F(CapabilityCentreTest, ThePanelInitialisesAgainOnlyForAnotherVirtualHuman)
{
    serve(Json::array({capabilityJson("c1", "周报"), capabilityJson("c2", "月报")}), 2, Json::array());
    makeCentre(member("m1", "vh1", QStringLiteral("小编")));
    CapabilityMountPanel* panel = toEnableMode();
    waitLoaded();
    // Taken before the search, to show that typing sends no request.
    const std::size_t loads = server_.requestsTo(kCapabilitiesVh1Path).size();
    type(centre_->searchField(), QStringLiteral("月"));
    processPendingEvents();
    // Of 周报 and 月报 only the second contains the text typed.
    EXPECT_EQ(panel->shownCapabilities().size(), 1);
    EXPECT_EQ(server_.requestsTo(kCapabilitiesVh1Path).size(), loads) << "only filtered";

    server_.replyJson("GET", kCapabilitiesVh2Path, pageJson(Json::array(), 0));
    CapabilityMountPanel::Params params;
    params.studioId = QStringLiteral("s1");
    params.virtualHumanId = QStringLiteral("vh2");
    // The mount holder stays the same object and only the virtual human changes. The panel has to
    // start that holder again for vh2, where the centre would have made a new one.
    params.mountCubit = centre_->mountCubit();
    panel->setParams(params);
    ASSERT_TRUE(server_.waitForRequestsTo(kCapabilitiesVh2Path, 1));
    EXPECT_EQ(centre_->mountCubit()->state().virtualHumanId, "vh2");
    waitLoaded();
}

} // namespace
