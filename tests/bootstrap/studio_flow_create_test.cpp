// A new studio as a signed-in user makes one in the composed app: by
// one-click generation from a description (the capability chips, the
// request, the countdown, the result and the grid after it), the same run
// when no reply comes within two minutes, and by hand through "创建工作室",
// then opened from its card on the detail page.
#include "studio_flow_env.h"

#include "core/storage/key_value_store.h"
#include "kit/buttons/general_button.h"
#include "kit/inputs/app_text_field.h"
#include "kit/text/general_text.h"
#include "kit/text/tinted_chip.h"
#include "studio/state/ai_studio_cubit.h"
#include "studio/views/detail/detail_parts.h"
#include "studio/views/detail/studio_detail_page.h"
#include "studio/views/detail/studio_overview_tab.h"
#include "studio/views/generation/auto_generate_studio_dialog.h"
#include "studio/views/generation/studio_generation_result_dialog.h"
#include "studio/views/guide_navigation_buttons.h"
#include "studio/views/home/create_studio_dialog.h"
#include "studio/views/home/studio_card.h"
#include "studio/views/home/studio_home_header.h"
#include "studio/views/home/studio_home_page.h"
#include "studio/views/home/studio_list_view.h"
#include "support/reply_gate.h"

#include <QInputMethodEvent>
#include <QLabel>
#include <QSlider>

#include <mutex>

using namespace mofan;
using namespace mofan::test;

namespace {

const std::string kStudioGenerate = kStudios + "/auto-generate";
const std::string kBuiltInCapabilities = kCapabilities + "/system/built-in";
// Written the way calls() reports a request, with method and query, so that loads of the list can
// be counted by comparing whole strings. The page in the request counts from 0, the current_page
// in the reply is 1.
const QString kFirstStudioPage = QString::fromStdString("GET " + kStudios + "?page=0&page_size=20");

// A member of the generated studio; the studio id is fixed to "s-gen". The two numbers come back
// on screen as "mounted / total", so 2 and 5 are expected as "2 / 5 能力".
Json createFlowMember(const std::string& id, const std::string& nickname, int mounted, int total)
{
    return Json{{"id", id},
                {"virtual_human_id", "vh-" + id},
                {"studio_id", "s-gen"},
                {"nickname", nickname},
                {"custom_role", "撰稿人"},
                {"status", "online"},
                {"joined_at", "2026-01-02T03:04:05Z"},
                {"last_active_at", "2026-01-02T03:04:05Z"},
                {"capability_stats", Json{{"mounted_capabilities", mounted}, {"total_capabilities", total}}}};
}

// The studios the server holds: the list answers with them, a new studio
// goes first. Read and written on the server's thread and the test's.
class CreateFlowRoster {
public:
    void add(Json studio)
    {
        std::lock_guard lock(mutex_);
        // Inserting at the front is what lets a test expect the newest studio on the first card.
        studios_.insert(studios_.begin(), std::move(studio));
    }
    Json page() const
    {
        std::lock_guard lock(mutex_);
        // The reply is built in full under the lock and returned by value, so nothing of the
        // roster is shared once the lock is released. total_count follows the roster: one studio
        // added to the seeded one makes 2. The page asked for is not looked at, hence has_more
        // false.
        return studioFlowOk(Json{{"studios", studios_},
                                 {"total_count", studios_.size()},
                                 {"current_page", 1},
                                 {"has_more", false}});
    }

private:
    mutable std::mutex mutex_;
    // An explicit array, since a default Json is null and the list would then be sent as null
    // instead of [].
    Json studios_ = Json::array();
};

// Gives the flows a server whose list changes as studios are made: the handlers add to the roster,
// and the next load of the list shows the result. The gate lets a test hold back the reply to a
// generation while it looks at the waiting dialog.
class StudioFlowCreateTest : public StudioFlowEnv {
protected:
    void SetUp() override
    {
        StudioFlowEnv::SetUp();
        // One studio is there from the start, so the grid has a card before the test creates
        // anything.
        roster_->add(studioFlowStudio("s1", "写作室"));
        // The handler holds the roster by shared pointer and not through the fixture, so the
        // roster lives as long as the handler. It answers GET only; the test that creates a studio
        // by hand adds a POST handler on the same path.
        server_.handle("GET", kStudios, [roster = roster_](const RecordedRequest&) {
            return Reply::json(roster->page());
        });
        // Id, name and display name differ on purpose: the chip shows "联网搜索", while the request is
        // expected to carry the name "web_search".
        server_.replyJson("GET", kBuiltInCapabilities,
                          studioFlowOk(Json{{"capabilities",
                                             Json::array({Json{{"id", "c1"}, {"name", "web_search"},
                                                               {"display_name", "联网搜索"}, {"type", "web_search"}},
                                                          Json{{"id", "c2"}, {"name", "web_crawl"},
                                                               {"display_name", "网页抓取"}, {"type", "web_crawl"}}})}}));
    }
    void TearDown() override
    {
        // Opened before the base class tears down, because a handler may still be waiting at the
        // gate, for instance after a failed ASSERT, and the server could not finish while it is
        // held.
        gate_->open();
        StudioFlowEnv::TearDown();
    }

    // Signed in, the guide seen on an earlier visit, then the sidebar's
    // "AI工作室" with its first page of studios in the grid.
    StudioListView* openStudios()
    {
        // Each step that fails returns null, which the tests turn into a failure with their ASSERT
        // on the list.
        if (!launchSignedIn())
            return nullptr;
        // Needs the launch, which provides the store, and has to come before the page is opened,
        // since the page would otherwise greet the user with its guide.
        runTask((*registry_).get<KeyValueStore>()->write(StudioHomePage::kTutorialKey, QStringLiteral("true")));
        if (!tapSidebar(routes::aiStudio))
            return nullptr;
        // The page, its list view and the grid appear one after the other, so each is checked
        // before the next is used.
        const bool shown = pumpUntil([&] {
            return home() && !home()->isInitialising() && home()->listView()
                   && home()->listView()->shown() == StudioListView::Shown::grid;
        });
        return shown ? home()->listView() : nullptr;
    }

    StudioHomePage* home() const { return MainWindow::instance()->findChild<StudioHomePage*>(); }
    template <class T>
    T* shownInWindow() const
    {
        // findChild also finds hidden widgets. A dialog that is closed but not yet deleted
        // therefore counts as not shown.
        T* found = MainWindow::instance()->findChild<T*>();
        return found && found->isVisible() ? found : nullptr;
    }
    StudioCard* cardOf(const QString& id) const
    {
        // Null while the page or its list is missing, so the function can be polled during a
        // reload. Callers ask again each time instead of keeping the card.
        StudioListView* list = home() ? home()->listView() : nullptr;
        if (!list)
            return nullptr;
        for (StudioCard* card : list->cards())
            if (card->studio().id == id)
                return card;
        return nullptr;
    }
    // The studio requests of the flow, "METHOD target" in order.
    QStringList studioCalls() const { return calls({kStudios, kCapabilities}); }

    std::shared_ptr<CreateFlowRoster> roster_ = std::make_shared<CreateFlowRoster>();
    std::shared_ptr<ReplyGate> gate_ = std::make_shared<ReplyGate>();
};

} // namespace

TEST_F(StudioFlowCreateTest, OneClickGenerationFromADescriptionPutsTheNewStudioInTheGrid)
{
    // Two members, one of them with no capability mounted, so the result has to show "2 人" and
    // also a count that starts with 0.
    const Json generated = studioFlowStudio("s-gen", "科技评测工作室",
                                            Json::array({createFlowMember("m1", "小编", 2, 5),
                                                         createFlowMember("m2", "阿杰", 0, 3)}));
    // Waits at the gate so that the countdown can be examined, then adds the studio before
    // replying. In the reverse order, the reload that the reply sets off could still get the old
    // list.
    server_.handle("POST", kStudioGenerate, [gate = gate_, roster = roster_, generated](const RecordedRequest&) {
        gate->wait();
        roster->add(generated);
        // "标题优化" and "联网搜索" in the result come from soft_capabilities and from the plan's
        // system_capabilities; neither stands in the studio itself.
        return Reply::json(studioFlowOk(Json{
            {"job_id", 7},
            {"studio", generated},
            {"soft_capabilities",
             Json::array({Json{{"id", "e1"}, {"soft_capability", Json{{"id", "sc1"}, {"name", "标题优化"}}}}})},
            {"plan", Json{{"studio", Json{{"system_capabilities", Json::array({"联网搜索"})}}}}}}));
    });
    StudioListView* list = openStudios();
    ASSERT_TRUE(list);
    // Only the seeded studio counts here: cards() leaves out the entry card, which cells() has in
    // front.
    ASSERT_EQ(list->cards().size(), 1);

    // The entry card comes first; it opens the form, which asks for the capability chips.
    QWidget* entry = list->cells().front();
    ASSERT_FALSE(qobject_cast<StudioCard*>(entry));
    tap(entry);
    AutoGenerateStudioDialog* dialog = nullptr;
    // Waits for the capabilities as well as the dialog, as the chips are built from that reply.
    ASSERT_TRUE(pumpUntil([&] {
        dialog = shownInWindow<AutoGenerateStudioDialog>();
        return dialog && !dialog->isLoadingCapabilities();
    }));
    EXPECT_TRUE(findByText<GeneralText>(QStringLiteral("AI 生成工作室"), dialog));
    pass(400); // the dialog's fade
    ASSERT_EQ(dialog->capabilityChips().size(), 2);

    // A description too short is refused before anything is sent.
    commitText(dialog->descriptionField(), QStringLiteral("科技评测"));
    // The text so far has four characters, below the minimum of ten.
    tap(dialog->generateButton());
    processPendingEvents();
    EXPECT_EQ(dialog->descriptionError(), "描述至少需要10个字符");
    EXPECT_EQ(server_.requestCount(kStudioGenerate), 0u);

    // Goes in after the four characters already in the field, so the description sent later is the
    // two pieces joined.
    commitText(dialog->descriptionField(), QStringLiteral("的内容工作室，每周产出数码新品评测与选购指南"));
    auto* slider = dialog->findChild<QSlider*>();
    ASSERT_TRUE(slider);
    slider->setFocus();
    // Each key press moves the slider one step down; the two together end at 3, which the request
    // must repeat as member_count.
    QTest::keyClick(slider, Qt::Key_Left);
    QTest::keyClick(slider, Qt::Key_Left);
    EXPECT_EQ(dialog->memberBadgeText(), "3 人");
    tap(dialog->capabilityChips()[0]);
    EXPECT_EQ(dialog->capabilityHints(), QStringList{"web_search"}) << "the chip of 联网搜索";

    // "开始生成": the countdown from two minutes while the request waits.
    tap(dialog->generateButton());
    // The request has reached the server and is held there, so the overlay stays up for the checks
    // that follow.
    ASSERT_TRUE(server_.waitForRequestsTo(kStudioGenerate, 1));
    EXPECT_TRUE(dialog->isOverlayShown());
    EXPECT_EQ(dialog->waitingCountdownText(), "剩余时间: 02:00");
    // One second on the app clock, not in real time: 02:00 becomes 01:59.
    pass(1000);
    EXPECT_EQ(dialog->waitingCountdownText(), "剩余时间: 01:59");
    const Json sent = server_.requestsTo(kStudioGenerate).front().json();
    // The keys are gathered in the order they were sent and compared as a list, so an additional,
    // missing or moved key fails the test.
    QStringList keys;
    for (const auto& [key, value] : sent.items())
        keys << QString::fromStdString(key);
    EXPECT_EQ(keys, (QStringList{"description", "use_existing_virtual_humans", "preferred_collaboration_mode",
                                 "member_count", "system_capability_hints"}));
    EXPECT_EQ(sent["description"], "科技评测的内容工作室，每周产出数码新品评测与选购指南");
    EXPECT_EQ(sent["use_existing_virtual_humans"], false);
    EXPECT_EQ(sent["preferred_collaboration_mode"], "intelligent");
    EXPECT_EQ(sent["member_count"], 3);
    EXPECT_EQ(sent["system_capability_hints"], Json::array({"web_search"}));

    // The reply: the list reloads and the result shows the members with their capability counts.
    gate_->open();
    StudioGenerationResultDialog* result = nullptr;
    ASSERT_TRUE(pumpUntil([&] { return (result = shownInWindow<StudioGenerationResultDialog>()) != nullptr; }));
    EXPECT_FALSE(shownInWindow<AutoGenerateStudioDialog>());
    // The first load when the page opened and one more for the reply make 2; closing the result
    // brings the count to 3.
    ASSERT_TRUE(pumpUntil([&] { return studioCalls().count(kFirstStudioPage) == 2; }));
    const QStringList texts = result->shownTexts();
    for (const char* text : {"工作室生成成功", "科技评测工作室", "2 人", "小编", "阿杰", "2 / 5 能力", "0 / 3 能力", "联网搜索",
                             "标题优化"})
        EXPECT_TRUE(texts.contains(QString::fromUtf8(text))) << text;
    EXPECT_FALSE(toasts().contains("工作室生成成功")) << "only once the result is closed";

    // "完成": the list reloads again (also while the reply's reload goes on),
    // the toast, the new studio's card in the grid.
    pass(400);
    tap(result->doneButton());
    ASSERT_TRUE(pumpUntil([&] { return studioCalls().count(kFirstStudioPage) == 3; }));
    ASSERT_TRUE(pumpUntil([&] { return toasts().contains("工作室生成成功"); }));
    // The third request being recorded does not mean that its reply is on screen yet, so the card
    // is waited for separately.
    ASSERT_TRUE(pumpUntil([&] { return cardOf("s-gen") != nullptr; }));
    EXPECT_FALSE(shownInWindow<StudioGenerationResultDialog>());
    ASSERT_EQ(home()->listView()->cards().size(), 2);
    EXPECT_EQ(home()->listView()->cards().front()->studio().name, "科技评测工作室");
    // Both numbers of studios follow from the roster: the seeded one and the generated one.
    EXPECT_EQ(home()->listView()->footerTexts(), (QStringList{"第 1 页", "共 2 个工作室", "当前显示 2 个"}));
    // The complete sequence also shows that the capabilities were loaded once and that the refused
    // description sent nothing.
    EXPECT_EQ(studioCalls(), (QStringList{kFirstStudioPage, QString::fromStdString("GET " + kBuiltInCapabilities),
                                          QString::fromStdString("POST " + kStudioGenerate), kFirstStudioPage,
                                          kFirstStudioPage}));
}

TEST_F(StudioFlowCreateTest, AGenerationWithoutAReplyInTwoMinutesEndsOnTheTimeOutViewAndRefreshesTheList)
{
    server_.handle("POST", kStudioGenerate, [gate = gate_](const RecordedRequest&) {
        // Held past the test's two minutes on the app clock, however slow the machine.
        for (int i = 0; i < 6; ++i)
            gate->wait();
        // This studio is not added to the roster, and the checks at the end make sure that no
        // result dialog appears for it.
        return Reply::json(studioFlowOk(Json{{"studio", studioFlowStudio("s-late", "迟到的工作室")}}));
    });
    StudioListView* list = openStudios();
    ASSERT_TRUE(list);
    tap(list->cells().front());
    AutoGenerateStudioDialog* dialog = nullptr;
    ASSERT_TRUE(pumpUntil([&] {
        dialog = shownInWindow<AutoGenerateStudioDialog>();
        return dialog && !dialog->isLoadingCapabilities();
    }));
    pass(400);
    commitText(dialog->descriptionField(), QStringLiteral("一个专注科技评测与数码资讯的内容工作室"));
    tap(dialog->generateButton());
    // The request must be under way before the clock is moved, so that the two minutes pass while
    // the app is waiting for its reply.
    ASSERT_TRUE(server_.waitForRequestsTo(kStudioGenerate, 1));
    EXPECT_EQ(dialog->waitingCountdownText(), "剩余时间: 02:00");

    // Half of the two minutes: the countdown reads 01:00 and the dialog must not have given up
    // yet.
    pass(60000, 1000);
    EXPECT_EQ(dialog->waitingCountdownText(), "剩余时间: 01:00");
    EXPECT_FALSE(dialog->isTimedOut());
    pass(60000, 1000);
    // The time-out has to end the waiting state too, not just switch the view.
    ASSERT_TRUE(pumpUntil([&] { return dialog->isTimedOut() && !dialog->isGenerating(); }));
    EXPECT_TRUE(dialog->timeoutView()->isVisible());
    EXPECT_FALSE(dialog->overlay()->isVisible());
    EXPECT_TRUE(findByText<GeneralText>(QStringLiteral("创建过程可能仍在继续"), dialog));
    EXPECT_TRUE(toasts().contains("请求超时，请稍后在工作室列表中查看最新状态"));
    ASSERT_TRUE(dialog->closeAndRefreshButton()->isVisible());
    // Still the load from opening the page: the time-out by itself does not refresh the list, the
    // button below does.
    EXPECT_EQ(studioCalls().count(kFirstStudioPage), 1);

    // "关闭并刷新列表" does what it says, and the list tells where the studio will show.
    tap(dialog->closeAndRefreshButton());
    // This toast differs from the earlier one by a single character, the 请 before 稍后, so the toast
    // already shown cannot satisfy the wait.
    ASSERT_TRUE(pumpUntil([&] { return toasts().contains("请求超时，稍后在工作室列表中查看最新状态"); }));
    ASSERT_TRUE(pumpUntil([&] { return studioCalls().count(kFirstStudioPage) == 2; }));
    EXPECT_FALSE(shownInWindow<AutoGenerateStudioDialog>());
    EXPECT_FALSE(shownInWindow<StudioGenerationResultDialog>());
    EXPECT_EQ(studioCalls(), (QStringList{kFirstStudioPage, QString::fromStdString("GET " + kBuiltInCapabilities),
                                          QString::fromStdString("POST " + kStudioGenerate), kFirstStudioPage}));
}

TEST_F(StudioFlowCreateTest, AStudioCreatedByHandOpensFromItsCardOnTheOverview)
{
    // Echoes the name, description and settings it received, so the new card shows what the dialog
    // really sent. Name and description fall back to an empty text; settings has no fallback and
    // must be in the request. The roster is filled before the reply, ready for the reload.
    server_.handle("POST", kStudios, [roster = roster_](const RecordedRequest& request) {
        const Json body = Json::parse(request.body);
        Json created = studioFlowStudio("s-new", body.value("name", std::string()));
        created["description"] = body.value("description", std::string());
        created["settings"] = body["settings"];
        roster->add(created);
        return Reply::json(studioFlowOk(created));
    });
    // The detail answer is written out here and not taken from the roster, so its name and
    // description must match what the test types into the dialog.
    server_.handle("GET", kStudios + "/s-new", [roster = roster_](const RecordedRequest&) {
        Json studio = studioFlowStudio("s-new", "科技写作室");
        studio["description"] = "一支写科技评测与数码资讯的虚拟团队";
        return Reply::json(studioFlowOk(studio));
    });
    server_.replyJson("GET", kStudios + "/s-new/members", studioFlowOk(Json::array()));
    StudioListView* list = openStudios();
    ASSERT_TRUE(list);

    // The header's "创建工作室".
    const QList<QWidget*> actions = home()->header()->actionButtons();
    // The buttons are picked by position, so the number is checked first; the second one creates a
    // studio.
    ASSERT_EQ(actions.size(), 3);
    tap(actions[1]);
    CreateStudioDialog* dialog = nullptr;
    ASSERT_TRUE(pumpUntil([&] { return (dialog = shownInWindow<CreateStudioDialog>()) != nullptr; }));
    pass(400);
    EXPECT_EQ(dialog->titleText(), "创建工作室");
    EXPECT_EQ(dialog->maxMembersField()->text(), "10");
    // The spaces around the name are there to be trimmed: the body checked below has "科技写作室"
    // without them.
    commitText(dialog->nameField(), QStringLiteral("  科技写作室 "));
    commitText(dialog->descriptionField(), QStringLiteral("一支写科技评测与数码资讯的虚拟团队"));
    dialog->maxMembersField()->editorWidget()->setFocus();
    // Selects the preset 10 so that the typed 8 replaces it; without the selection the digits
    // would mix, for example to 108.
    QTest::keyClick(dialog->maxMembersField()->editorWidget(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(dialog->maxMembersField()->editorWidget(), "8");
    EXPECT_EQ(dialog->maxMembersField()->text(), "8");
    tap(dialog->submitButton());

    ASSERT_TRUE(pumpUntil([&] { return toasts().contains("工作室创建成功"); }));
    EXPECT_FALSE(shownInWindow<CreateStudioDialog>());
    std::vector<RecordedRequest> posts;
    // The list is loaded from the same path, so the creation has to be picked out by its method.
    for (const RecordedRequest& request : server_.requestsTo(kStudios))
        if (request.method == "POST")
            posts.push_back(request);
    ASSERT_EQ(posts.size(), 1u);
    // The whole body is compared, which also covers what the user left alone, such as the null
    // cover image and the default collaboration mode.
    EXPECT_EQ(posts[0].json(), Json::parse(R"({"name": "科技写作室",
        "description": "一支写科技评测与数码资讯的虚拟团队", "cover_image_url": null,
        "collaboration_mode": "intelligent",
        "settings": {"auto_task_assignment": true, "enable_notifications": true, "allow_member_invites": false,
                     "max_members": 8, "custom_settings": {}}})"));
    ASSERT_TRUE(pumpUntil([&] { return cardOf("s-new") != nullptr; }));

    // Its card opens the detail page: the studio, its members half a second later.
    server_.clearRequests();
    // The requests were cleared just before, so studioCalls() from here on holds only what opening
    // the detail page asks for.
    tap(cardOf("s-new"));
    ASSERT_TRUE(pumpUntil([&] { return location() == routes::aiStudioDetail; }));
    // The route passes on the id alone; the page fetches the studio itself, as the next check on
    // the requests shows.
    EXPECT_EQ(root_->router()->extra().toMap(), (QVariantMap{{QStringLiteral("studioId"), QStringLiteral("s-new")}}));
    StudioDetailPage* page = nullptr;
    ASSERT_TRUE(pumpUntil([&] {
        page = MainWindow::instance()->findChild<StudioDetailPage*>();
        return page && page->currentTabView() && page->currentTabView()->isVisible();
    }));
    EXPECT_EQ(studioCalls(), QStringList{QString::fromStdString("GET " + kStudios + "/s-new")});
    // Tests the delay from both sides: nothing 100 ms before it is over, one request once the last
    // 100 ms have passed. The app clock stands still in between, so a slow machine does not change
    // the outcome.
    pass(StudioDetailPage::kMembersDelayMs - 100);
    EXPECT_EQ(server_.requestCount(kStudios + "/s-new/members"), 0u);
    pass(100);
    ASSERT_TRUE(server_.waitForRequestsTo(kStudios + "/s-new/members", 1));
    EXPECT_EQ(studioCalls(), (QStringList{QString::fromStdString("GET " + kStudios + "/s-new"),
                                          QString::fromStdString("GET " + kStudios + "/s-new/members")}));

    // The side panel with its collaboration badge, the overview tab.
    TintedChip* collaboration = nullptr;
    // The same text may stand on a badge elsewhere on the page, so the position decides: the
    // badge's left edge, in page coordinates, must lie within the width of the side panel.
    for (TintedChip* badge : page->findChildren<TintedChip*>())
        if (QLabel* label = badge->findChild<QLabel*>(); label && badge->isVisible() && label->text() == "智能协作"
            && badge->mapTo(page, QPoint()).x() < StudioDetailPage::kSidePanelWidth)
            collaboration = badge;
    EXPECT_TRUE(collaboration) << "the side panel's 智能协作";
    EXPECT_EQ(page->tab(), StudioDetailTab::overview);
    EXPECT_EQ(page->titleText()->text(), "工作室概览");
    // The cast confirms that the visible tab really is the overview; its studio is then compared
    // with the detail reply.
    auto* overview = qobject_cast<StudioOverviewTab*>(page->currentTabView());
    ASSERT_TRUE(overview);
    EXPECT_EQ(overview->studio().id, "s-new");
    EXPECT_EQ(overview->studio().name, "科技写作室");
    EXPECT_TRUE(findByText<GeneralText>(QStringLiteral("科技写作室"), page));
}
