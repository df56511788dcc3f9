// A member's capability section against the loopback server: the 20 rows
// and the notice, its states, a row's badge, chips, switch and menu, the
// prompt preview with its edit and switch, duplicate and delete with what
// they tell, and the name the management page is opened with.
#include "studio/views/capabilities/member_capability_section.h"

#include "studio/views/capabilities/capability_dialog_parts.h"
#include "studio/views/capabilities/capability_dialogs.h"
#include "studio/views/capabilities/capability_form.h"
#include "studio/views/capabilities/capability_management_page.h"
#include "studio/views/capabilities/capability_view_env.h"

#include "kit/buttons/general_button.h"
#include "kit/dialogs/decision_dialog.h"
#include "kit/dialogs/show_modal_dialog.h"
#include "kit/menu/popup_menu.h"
#include "kit/text/general_text.h"
#include "support/console_capture.h"
#include "support/reply_gate.h"

#include <vector>

using namespace mofan;
using namespace mofan::test;

namespace {

class MemberCapabilitySectionTest : public CapabilityViewEnv {
protected:
    // An empty vhName leaves virtualHuman unset instead of giving it an empty name, which is how a
    // test gets a member with no virtual human to take a name from.
    static AIStudioMember member(Nullable<QString> nickname = QStringLiteral("小编"), QString vhName = "写手")
    {
        AIStudioMember m;
        m.id = QStringLiteral("m1");
        m.virtualHumanId = QStringLiteral("vh1");
        m.studioId = QStringLiteral("s1");
        m.nickname = nickname;
        if (!vhName.isEmpty()) {
            MemberVirtualHuman vh;
            vh.id = QStringLiteral("vh1");
            vh.name = vhName;
            m.virtualHuman = vh;
        }
        return m;
    }
    // The callbacks write into steps_, where recordLoads also writes, so one list shows the order
    // of loads and notifications. The window owns the section; section_ is a plain pointer to it.
    MemberCapabilitySection* makeSection(AIStudioMember m = member())
    {
        MemberCapabilitySection::Params params;
        params.member = std::move(m);
        params.capabilityCubit = cubit_;
        params.onMembersUpdated = [this] { steps_.push_back("members"); };
        params.onCapabilitiesChanged = [this] { steps_.push_back("capabilities"); };
        section_ = new MemberCapabilitySection(std::move(params), window_.get());
        section_->setGeometry(20, 20, 520, 820);
        section_->show();
        processPendingEvents();
        return section_;
    }
    static Json many(int count)
    {
        Json list = Json::array();
        for (int i = 1; i <= count; ++i)
            list.push_back(capabilityJson("c" + std::to_string(i), "能力" + std::to_string(i)));
        return list;
    }
    // The row as laid out now (a new state draws the rows anew).
    CapabilitySectionRow* row(int index) const
    {
        // Pending events run first because a new state replaces the row widgets. Fetch the row
        // again after each change rather than keeping the pointer. An index past the end gives
        // null, which callers waiting for a redraw check for.
        processPendingEvents();
        return section_->rows().value(index);
    }
    // Records each start of a load of the holder.
    Subscription recordLoads()
    {
        // Starts from the current state, so a load already running is not counted. After that just
        // the change from not loading to loading adds a step: several states sent during one load
        // still give one "load". The flag is shared so that it outlives this function together
        // with the listener.
        auto loading = std::make_shared<bool>(cubit_->state().isLoading);
        return cubit_->listen([this, loading](const CapabilityListState& s) {
            if (s.isLoading && !*loading)
                steps_.push_back("load");
            *loading = s.isLoading;
        });
    }

    MemberCapabilitySection* section_ = nullptr;
    std::vector<std::string> steps_;
};

TEST_F(MemberCapabilitySectionTest, TwentyRowsAndTheNoticeOnlyWhileMorePagesFollow)
{
    // 35 items arrive in one page, more than the section draws, so the 20 rows come from the
    // section's own limit. The 35 in the notice is the total the server reported.
    server_.replyJson("GET", kCapabilitiesVh1Path, pageJson(many(35), 35, 0, true));
    runTask(cubit_->selectVirtualHuman("vh1", "小编"));
    makeSection();
    EXPECT_EQ(section_->content(), MemberCapabilitySection::Content::list);
    EXPECT_EQ(section_->rows().size(), 20);
    EXPECT_EQ(section_->noticeText(), "仅显示前20条数据，共 35 个能力。点击\"查看全部能力\"查看更多数据。");

    // The same 35 items, now with no further page. The rows stay at 20 and the notice goes, so it
    // depends on the more-pages flag and not on how many items were left out.
    server_.replyJson("GET", kCapabilitiesVh1Path, pageJson(many(35), 35, 0, false));
    runTask(cubit_->loadCapabilities());
    processPendingEvents();
    EXPECT_EQ(section_->rows().size(), 20);
    EXPECT_EQ(section_->noticeText(), "");
}

TEST_F(MemberCapabilitySectionTest, LoadingOnlyWithNothingListedAndAnEmptyFilterShowsTheEmptyState)
{
    // The handler waits at the gate, which holds the reply back for as long as the test needs to
    // look at the loading state. Handler and test share ownership of the gate.
    auto gate = std::make_shared<ReplyGate>();
    server_.handle("GET", kCapabilitiesVh1Path, [gate](const RecordedRequest&) {
        gate->wait();
        return Reply::json(pageJson(Json::array({capabilityJson("c1", "周报", "active")}), 1));
    });
    // The section is built before the virtual human is selected, so the load starts with nothing
    // listed and the loading view is expected.
    makeSection();
    runDetached(cubit_->selectVirtualHuman("vh1", "小编"));
    ASSERT_TRUE(pumpUntil([this] { return cubit_->state().isLoading; }));
    EXPECT_EQ(section_->content(), MemberCapabilitySection::Content::loading);
    gate->open();
    ASSERT_TRUE(pumpUntil([this] { return section_->content() == MemberCapabilitySection::Content::list; }));

    // The same held reply, but now a row is already listed. The section has to keep showing the
    // list while it reloads rather than fall back to the loading view.
    auto again = std::make_shared<ReplyGate>();
    server_.handle("GET", kCapabilitiesVh1Path, [again](const RecordedRequest&) {
        again->wait();
        return Reply::json(pageJson(Json::array({capabilityJson("c1", "周报", "active")}), 1));
    });
    runDetached(cubit_->loadCapabilities());
    ASSERT_TRUE(pumpUntil([this] { return cubit_->state().isLoading; }));
    EXPECT_EQ(section_->content(), MemberCapabilitySection::Content::list);
    EXPECT_EQ(section_->rows().size(), 1);
    again->open();
    ASSERT_TRUE(pumpUntil([this] { return !cubit_->state().isLoading; }));

    // The one capability held is active, so this filter leaves nothing to show. The empty state is
    // expected after pending events alone, with no wait for a reply.
    cubit_->setStatusFilter(CapabilityStatus::inactive);
    processPendingEvents();
    EXPECT_EQ(section_->content(), MemberCapabilitySection::Content::empty);
    QStringList texts;
    for (GeneralText* t : section_->findChildren<GeneralText*>())
        if (t->isVisibleTo(section_))
            texts << t->text();
    EXPECT_TRUE(texts.contains("暂无能力配置"));
    EXPECT_TRUE(texts.contains("为您的虚拟人添加专属能力，让它拥有独特的创作灵魂"));
}

TEST_F(MemberCapabilitySectionTest, ARowShowsItsBadgeChipsSwitchAndMenu)
{
    Json five = capabilityJson("c1", "周报", "active");
    // Five tags and one variable against three of each in the second row. At most two chips of a
    // kind are drawn and the rest are counted: five tags give t1, t2, +3, and three variables give
    // {x}, {y}, +1. A single variable gets no counter.
    five["tags"] = Json::array({"t1", "t2", "t3", "t4", "t5"});
    five["variables"] = Json::array({"v"});
    Json three = capabilityJson("c2", "月报", "inactive");
    three["tags"] = Json::array({"a", "b", "c"});
    three["variables"] = Json::array({"x", "y", "z"});
    server_.replyJson("GET", kCapabilitiesVh1Path, pageJson(Json::array({five, three}), 2));
    runTask(cubit_->selectVirtualHuman("vh1", "小编"));
    makeSection();

    EXPECT_EQ(row(0)->badgeText(), "已启用");
    EXPECT_EQ(row(0)->badgeColour(), QColor(0x30, 0xD1, 0x58));
    EXPECT_EQ(row(0)->switchText(), "禁用");
    EXPECT_EQ(row(1)->badgeText(), "已禁用");
    EXPECT_EQ(row(1)->badgeColour(), QColor(0xFF, 0x9F, 0x0A));
    EXPECT_EQ(row(1)->switchText(), "启用");

    const auto chipTexts = [](CapabilitySectionRow* r) {
        QStringList out;
        for (CapabilityChip* chip : r->chips())
            out << chip->text();
        return out;
    };
    EXPECT_EQ(chipTexts(row(0)), (QStringList{"t1", "t2", "+3", "{v}"}));
    EXPECT_EQ(chipTexts(row(1)), (QStringList{"a", "b", "+1", "{x}", "{y}", "+1"}));
    // The last chip of the first row is a real variable, because its one variable needs no counter
    // after it. In the second row the last chip would be "+1".
    CapabilityChip* variable = row(0)->chips().last();
    EXPECT_EQ(variable->kind(), CapabilityChip::Kind::variable);
    EXPECT_EQ(variable->chipFont().styleHint(), QFont::TypeWriter);
    EXPECT_TRUE(variable->chipFont().families().contains("monospace"));

    // The button lies inside the row, and a click on the row opens the preview. The null check at
    // the end shows that the click did not also reach the row.
    click(row(0)->menuButton());
    PopupMenu* menu = openPopupMenu(window_.get());
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->labels(), (QStringList{"复制", "删除"}));
    EXPECT_NE(menu->findChild<QWidget*>("popupMenuDivider"), nullptr);
    EXPECT_EQ(shown<CapabilityPreviewDialog>(), nullptr) << "the menu button opens no preview";
}

TEST_F(MemberCapabilitySectionTest, TheSwitchPutsThenReloadsThenRedrawsAlsoAfterARefusal)
{
    server_.replyJson("GET", kCapabilitiesVh1Path, pageJson(Json::array({capabilityJson("c1", "周报", "active")}), 1));
    runTask(cubit_->selectVirtualHuman("vh1", "小编"));
    makeSection();
    // Forgets the first page's request, so the exact count of two below covers the switch alone.
    server_.clearRequests();
    server_.replyJson("PUT", kSoftCapabilityPath + "/c1", ok(capabilityJson("c1", "周报", "inactive")));
    // The reload's answer has to carry the new status as well. With the old page still in place,
    // the reload would put the row back to active.
    server_.replyJson("GET", kCapabilitiesVh1Path, pageJson(Json::array({capabilityJson("c1", "周报", "inactive")}), 1));
    click(row(0)->switchButton());
    // The row is checked for null as well, since the rows may be in the middle of being replaced
    // while this waits.
    ASSERT_TRUE(pumpUntil([this] { return row(0) && row(0)->switchText() == "启用"; }));
    // The row may flip on the update's answer, before the server has seen the reload.
    ASSERT_TRUE(server_.waitForRequestsTo(kCapabilitiesVh1Path, 1));
    const std::vector<RecordedRequest> sent = server_.requests();
    // Exactly two requests in this order: the update, whose body holds the status and no other
    // field, then a reload from page 0.
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].method, "PUT");
    EXPECT_EQ(sent[0].body, R"({"status":"inactive"})");
    EXPECT_EQ(sent[1].method, "GET");
    EXPECT_EQ(sent[1].param("page"), "0");
    ASSERT_TRUE(pumpUntil([this] { return section_->switchRedraws() == 1; })) << "drawn again after the reload";
    EXPECT_EQ(shown<CapabilityPreviewDialog>(), nullptr) << "the switch opens no preview";

    server_.clearRequests();
    // Drops the toast of the first switch, so an empty list at the end proves the refused one
    // announced no success. The errors are not cleared, so the count of one covers both switches.
    toasts_->successes.clear();
    server_.replyJson("PUT", kSoftCapabilityPath + "/c1", refused("不允许"));
    click(row(0)->switchButton());
    ASSERT_TRUE(server_.waitForRequestsTo(kCapabilitiesVh1Path, 1)) << "the reload still follows";
    ASSERT_TRUE(pumpUntil([this] { return !cubit_->state().isLoading; }));
    EXPECT_EQ(toasts_->errors.size(), 1);
    EXPECT_TRUE(toasts_->errors.first().contains("不允许"));
    EXPECT_TRUE(toasts_->successes.isEmpty());
}

TEST_F(MemberCapabilitySectionTest, ThePreviewCutsThePromptAndEditsOrSwitches)
{
    // One character over the limit of 200, while the second capability has exactly 200. The first
    // is cut to 200 and gets "..."; the second comes back unchanged.
    Json longPrompt = capabilityJson("c1", "周报", "active", std::string(201, 'p'));
    longPrompt["description"] = "";
    longPrompt["tags"] = Json::array({"日常", "效率", "写作"});
    Json exact = capabilityJson("c2", "月报", "active", std::string(200, 'q'));
    server_.replyJson("GET", kCapabilitiesVh1Path, pageJson(Json::array({longPrompt, exact}), 2));
    runTask(cubit_->selectVirtualHuman("vh1", "小编"));
    makeSection();

    click(row(0));
    settle();
    CapabilityPreviewDialog* preview = shown<CapabilityPreviewDialog>();
    ASSERT_NE(preview, nullptr);
    EXPECT_EQ(preview->width(), 480);
    EXPECT_EQ(preview->promptText()->text(), QString(200, 'p') + "...");
    EXPECT_TRUE(preview->descriptionText()->isVisibleTo(preview)) << "shown even when empty";
    EXPECT_EQ(preview->descriptionText()->text(), "");
    QStringList tags;
    for (CapabilityChip* chip : preview->tagChips())
        tags << chip->text();
    EXPECT_EQ(tags, (QStringList{"日常", "效率", "写作"}));
    closeModalDialog(preview);
    settle();
    EXPECT_EQ(CapabilityPreviewDialog::shownPrompt(QString(200, 'q')), QString(200, 'q'));
    // 199 letters and an emoji of two UTF-16 units make 201, one over the limit. Cut to 200 and
    // followed by three dots, that gives 203.
    const QString astral = QString(199, 'a') + QStringLiteral("😀");
    EXPECT_EQ(CapabilityPreviewDialog::shownPrompt(astral).size(), 203) << "UTF-16 units: the 201st is cut";

    click(row(1));
    settle();
    click(shown<CapabilityPreviewDialog>()->editButton());
    settle();
    EXPECT_EQ(shown<CapabilityPreviewDialog>(), nullptr);
    auto* edit = shown<EditCapabilityDialog>();
    ASSERT_NE(edit, nullptr);
    // Recording starts once the edit dialog is open, so the steps hold what the submit causes.
    auto loads = recordLoads();
    server_.replyJson("PUT", kSoftCapabilityPath + "/c2", ok(capabilityJson("c2", "月报", "active")));
    click(edit->footer()->submitButton());
    ASSERT_TRUE(pumpUntil([this] { return std::count(steps_.begin(), steps_.end(), "capabilities") == 1; }));
    // An edit starts the reload first and reports the changed capabilities after it. The members
    // callback is not called, unlike after a duplicate or a delete.
    EXPECT_EQ(std::vector<std::string>(steps_.end() - 2, steps_.end()),
              (std::vector<std::string>{"load", "capabilities"}));
    EXPECT_EQ(std::count(steps_.begin(), steps_.end(), "members"), 0);
    // The reload has to be over before the requests are cleared below, or its late request could
    // be counted as the one that follows the switch.
    ASSERT_TRUE(pumpUntil([this] { return !cubit_->state().isLoading; }));

    server_.clearRequests();
    server_.replyJson("PUT", kSoftCapabilityPath + "/c2", ok(capabilityJson("c2", "月报", "inactive")));
    click(row(1));
    settle();
    // Switching from the preview closes it and sends the same status-only body as the switch in
    // the row.
    click(shown<CapabilityPreviewDialog>()->switchButton());
    ASSERT_TRUE(server_.waitForRequestsTo(kSoftCapabilityPath + "/c2", 1));
    settle();
    EXPECT_EQ(shown<CapabilityPreviewDialog>(), nullptr);
    EXPECT_EQ(server_.requestsTo(kSoftCapabilityPath + "/c2").back().body, R"({"status":"inactive"})");
    // The reload follows the update's answer; the test ends with none of its requests still going.
    ASSERT_TRUE(server_.waitForRequestsTo(kCapabilitiesVh1Path, 1));
    ASSERT_TRUE(pumpUntil([this] { return !cubit_->state().isLoading; }));
}

TEST_F(MemberCapabilitySectionTest, ADuplicateReloadsThenTellsTheMembersThenTheCentre)
{
    server_.replyJson("GET", kCapabilitiesVh1Path, pageJson(Json::array({capabilityJson("c1", "周报")}), 1));
    runTask(cubit_->selectVirtualHuman("vh1", "小编"));
    makeSection();
    // Calls the handler with the menu's value directly, so no popup has to be opened. The first
    // pass closes the dialog without submitting and must leave steps_ empty.
    section_->chooseMenuValue(row(0)->capability(), "duplicate");
    settle();
    closeModalDialog(shown<DuplicateCapabilityDialog>());
    settle();
    EXPECT_TRUE(steps_.empty()) << "closed without a copy";

    section_->chooseMenuValue(row(0)->capability(), "duplicate");
    settle();
    auto* dialog = shown<DuplicateCapabilityDialog>();
    ASSERT_NE(dialog, nullptr);
    // Creating uses the same path as listing, with POST instead of GET. The three requests waited
    // for below are therefore the first page, the copy and the reload, and the last of them asks
    // for page 0.
    server_.replyJson("POST", kCapabilitiesVh1Path, ok(capabilityJson("c2", "周报_copy")));
    auto loads = recordLoads();
    click(dialog->footer()->submitButton());
    ASSERT_TRUE(pumpUntil([this] { return std::count(steps_.begin(), steps_.end(), "capabilities") == 1; }));
    // The order is the point here: the reload has started before the members are told, and the
    // capabilities callback comes last.
    EXPECT_EQ(std::vector<std::string>(steps_.end() - 3, steps_.end()),
              (std::vector<std::string>{"load", "members", "capabilities"}));
    ASSERT_TRUE(server_.waitForRequestsTo(kCapabilitiesVh1Path, 3));
    EXPECT_EQ(server_.requestsTo(kCapabilitiesVh1Path).back().param("page"), "0");
    ASSERT_TRUE(pumpUntil([this] { return !cubit_->state().isLoading; }));
}

TEST_F(MemberCapabilitySectionTest, DeleteAsksThenDeletesLogsAndTellsBothAlsoAfterAFailure)
{
    server_.replyJson("GET", kCapabilitiesVh1Path,
                      pageJson(Json::array({capabilityJson("c1", "周报"), capabilityJson("c2", "月报")}), 2));
    runTask(cubit_->selectVirtualHuman("vh1", "小编"));
    makeSection();
    section_->chooseMenuValue(row(0)->capability(), "delete");
    settle();
    DecisionDialog* question = shown<DecisionDialog>();
    ASSERT_NE(question, nullptr);
    EXPECT_EQ(question->titleLabel()->text(), "确认删除");
    EXPECT_EQ(question->messageLabel()->text(), "确定要删除能力\"周报\"吗？\n此操作不可撤销，删除后将无法恢复。");
    // The count is taken with the question already open, so an equal count after cancelling shows
    // that neither a delete nor a reload was sent.
    const std::size_t before = server_.requestCount();
    click(question->cancelButton());
    settle();
    EXPECT_EQ(server_.requestCount(), before);
    EXPECT_TRUE(steps_.empty());

    // c1 is deleted and c2 is refused, and both passes expect the same two notifications and the
    // same log line. steps_ is cleared for each pass, and loads are not recorded in this test, so
    // two steps mean the two callbacks.
    for (const char* reply : {"ok", "refused"}) {
        steps_.clear();
        const std::string id = std::string(reply) == "ok" ? "c1" : "c2";
        server_.replyJson("DELETE", kSoftCapabilityPath + "/" + id,
                          std::string(reply) == "ok" ? ok(nullptr) : refused("被占用"));
        // A new capture in each pass keeps the line logged for c1 from counting for c2.
        ConsoleCapture console;
        // The target is built by hand with just an id and a name, so the pass does not depend on
        // which rows are drawn after the previous delete.
        SoftCapability target;
        target.id = QString::fromStdString(id);
        target.name = QStringLiteral("x");
        section_->chooseMenuValue(target, "delete");
        settle();
        click(shown<DecisionDialog>()->confirmButton());
        ASSERT_TRUE(pumpUntil([this] { return steps_.size() == 2; })) << reply;
        EXPECT_EQ(steps_, (std::vector<std::string>{"members", "capabilities"}));
        bool logged = false;
        for (const auto& line : console.lines())
            logged = logged || line.text == QStringLiteral("删除能力: ") + QString::fromStdString(id);
        EXPECT_TRUE(logged) << reply;
        EXPECT_EQ(shown<DecisionDialog>(), nullptr);
    }
    // The GET reply still lists both, so one remaining entry means c1 was taken out of the held
    // state and not dropped by a reload.
    EXPECT_EQ(cubit_->state().capabilities.size(), 1) << "the refused one stays";
}

TEST_F(MemberCapabilitySectionTest, TheManagementPageIsNamedByNicknameElseUnknown)
{
    server_.replyJson("GET", kCapabilitiesVh1Path, pageJson(Json::array(), 0));
    runTask(cubit_->selectVirtualHuman("vh1", "小编"));
    // The three cases give the order of choice: the nickname, then the virtual human's name, then
    // "Unknown" when neither is there.
    EXPECT_EQ(memberDisplayName(member(Nullable<QString>(), "")), "Unknown");
    EXPECT_EQ(memberDisplayName(member(Nullable<QString>(), "写手")), "写手");
    EXPECT_EQ(memberDisplayName(member(QStringLiteral("小编"), "写手")), "小编");

    // The list was loaded empty, so the section offers the create button of its empty state, which
    // opens the management page.
    makeSection(member(Nullable<QString>(), ""));
    ASSERT_NE(section_->emptyCreateButton(), nullptr);
    click(section_->emptyCreateButton());
    auto* page = window_->findChild<CapabilityManagementPage*>();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->view()->subtitle()->text(), "Unknown • 专业能力配置与管理");
    EXPECT_EQ(page->cubit(), cubit_) << "the section's own holder";
    // Opening the page may leave the shared cubit loading. The page is closed once that is over.
    ASSERT_TRUE(pumpUntil([this] { return !cubit_->state().isLoading; }));
    page->close();
    processPendingEvents();

    // Removes the first section by hand, since the window would keep it until TearDown. The first
    // page has to be gone too: findChild below could otherwise return it, with "Unknown" in its
    // subtitle.
    delete section_;
    makeSection(member(QStringLiteral("科技小编"), "写手"));
    click(section_->emptyCreateButton());
    page = window_->findChild<CapabilityManagementPage*>();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->view()->subtitle()->text(), "科技小编 • 专业能力配置与管理");
    ASSERT_TRUE(pumpUntil([this] { return !cubit_->state().isLoading; }));
}

} // namespace
