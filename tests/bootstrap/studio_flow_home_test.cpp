// The studios and the notification centre as a signed-in user opens them
// from the sidebar of the composed app: the initialisation view, the first
// page of studios in the grid with its footer, the bell's requests and its
// polling while the studio home is shown, marking everything read, the
// guide on the first visit only, and the services each studio page is given.
#include "studio_flow_env.h"

#include "notifications/views/notification_button.h"
#include "notifications/views/notification_header_item.h"
#include "notifications/views/notification_list_item.h"
#include "notifications/views/notification_panel.h"
#include "kit/menu/tooltip_icon_button.h"
#include "kit/overlay/anchored_panel_entry.h"
#include "kit/text/general_text.h"
#include "core/storage/preferences_key_value_store.h"
#include "core/user/current_user.h"
#include "shell/router/navigation.h"
#include "studio/views/detail/studio_detail_page.h"
#include "studio/views/guide_navigation_buttons.h"
#include "studio/views/home/studio_card.h"
#include "studio/views/home/studio_home_header.h"
#include "studio/views/home/studio_home_page.h"
#include "studio/views/home/studio_list_view.h"
#include "studio/views/studio_tutorial_dialog.h"
#include "support/reply_gate.h"

using namespace mofan;
using namespace mofan::test;

namespace {

// An unread entry with its text built from `title`, so "新任务已完成" gets the content "新任务已完成的详情". Each
// entry carries the same created_at, so the time can't tell two of them apart; the tests tell them
// apart by id and title.
Json flowNotification(const std::string& id, const std::string& title)
{
    return Json{{"id", id},
                {"title", title},
                {"content", title + "的详情"},
                {"type", "system"},
                {"priority", "normal"},
                {"is_read", false},
                {"created_at", "2026-12-01T08:00:00Z"}};
}

// The page look-ups search the main window afresh on each call and keep no pointer, so they follow
// a page that is torn down and built again; null means the window holds no such page now. They
// dereference MainWindow::instance(), so launchSignedIn() has to succeed before the first call.
class StudioFlowHomeTest : public StudioFlowEnv {
protected:
    StudioHomePage* home() const { return MainWindow::instance()->findChild<StudioHomePage*>(); }
    StudioDetailPage* detail() const { return MainWindow::instance()->findChild<StudioDetailPage*>(); }
    // The signed-in user stored again with another token, as a new sign-in leaves it.
    static void storeToken(const std::string& token)
    {
        // Starts from the user the launch stored and writes under the same key with the same
        // protection, so the token is the one thing that differs when the app reads it back.
        Json user = studioFlowUser();
        user["token"] = token;
        PreferencesKeyValueStore store;
        const QString text = protectStoredUserText(QString::fromStdString(user.dump()));
        runTask(store.write(QString::fromLatin1(kStoredUserKey), text));
    }
    // The Authorization header of each request to `path`, in order.
    std::vector<std::string> tokensTo(const std::string& path) const
    {
        std::vector<std::string> tokens;
        for (const RecordedRequest& request : server_.requestsTo(path))
            tokens.push_back(request.header("Authorization"));
        return tokens;
    }
    StudioTutorialDialog* guide() const { return MainWindow::instance()->findChild<StudioTutorialDialog*>(); }
    int bells() const
    {
        // Counts the bells a user can see; one that exists but is hidden adds nothing.
        int shown = 0;
        for (auto* bell : MainWindow::instance()->findChildren<NotificationHeaderItem*>())
            shown += bell->isVisible() ? 1 : 0;
        return shown;
    }
};

} // namespace

// One long visit in a fixed order: each step relies on the state the one before left, such as the
// stored skip of the guide that the last visit checks.
TEST_F(StudioFlowHomeTest, TheSidebarOpensTheStudiosWithTheBellAndTheGuideOnce)
{
    // SetUp() has already scripted an empty list and a zero count for these paths, so the two
    // unread entries have to be in place before the launch asks for them.
    server_.replyJson("GET", "/api/v1/notifications",
                      studioFlowOk(Json{{"notifications", Json::array({flowNotification("n1", "新任务已完成"),
                                                                       flowNotification("n2", "成员已上线")})},
                                        {"total_count", 2}, {"current_page", 1}, {"has_more", false},
                                        {"unread_count", 2}}));
    server_.replyJson("GET", "/api/v1/notifications/unread-count",
                      studioFlowOk(Json{{"total_unread", 2}, {"studio_unread", 0}, {"high_priority_unread", 0},
                                        {"has_new", false}}));
    // The scripted list and count go on saying two unread after this call. The mark-all button
    // that vanishes further down therefore shows the app updating its own state, not a server that
    // reports zero.
    server_.replyJson("POST", "/api/v1/notifications/mark-all-as-read",
                      studioFlowOk(Json{{"success_count", 2}, {"failure_count", 0}}));
    // Holds back the studios reply so that the initialisation view can be checked while the
    // request is pending. The handler shares ownership of the gate because the server, a fixture
    // member, outlives this test body.
    auto gate = std::make_shared<ReplyGate>();
    server_.handle("GET", kStudios, [gate](const RecordedRequest&) {
        gate->wait();
        return Reply::json(studioFlowOk(Json{{"studios", Json::array({studioFlowStudio("s1", "写作室"), studioFlowStudio("s2", "视频组")})},
                                             {"total_count", 2},
                                             {"current_page", 1},
                                             {"has_more", false}}));
    });
    // The launch ends by clearing the recorded requests, so the counts below start from zero at
    // "/my".
    ASSERT_TRUE(launchSignedIn());
    EXPECT_EQ(bells(), 0) << "no bell outside the studio home";

    ASSERT_TRUE(tapSidebar(routes::aiStudio));
    EXPECT_EQ(location(), routes::aiStudio);
    ASSERT_TRUE(pumpUntil([&] { return home() != nullptr; }));
    // Once the request has reached the server it waits at the gate, so the page can't leave its
    // initialising state before the next two checks.
    ASSERT_TRUE(server_.waitForRequestsTo(kStudios, 1));
    EXPECT_TRUE(home()->isInitialising());
    EXPECT_TRUE(findByText<GeneralText>(QStringLiteral("正在初始化 AI 工作室...")));
    gate->open();
    ASSERT_TRUE(pumpUntil([&] { return !home()->isInitialising() && home()->listView()
                                        && home()->listView()->shown() == StudioListView::Shown::grid; }));
    StudioListView* list = home()->listView();
    // Three cells for two studios: the generation entry, then the cards for s1 and s2. The cast
    // below gives null for the first cell because it isn't a StudioCard.
    ASSERT_EQ(list->cells().size(), 3);
    EXPECT_FALSE(qobject_cast<StudioCard*>(list->cells().front())) << "the generation entry comes first";
    ASSERT_EQ(list->cards().size(), 2);
    EXPECT_EQ(list->cards()[0]->studio().id, "s1");
    EXPECT_EQ(list->cards()[1]->studio().id, "s2");
    EXPECT_EQ(list->footerTexts(), (QStringList{"第 1 页", "共 2 个工作室", "当前显示 2 个"}));

    // The bell: the list and the count at start, then the count every 30 s.
    ASSERT_TRUE(server_.waitForRequestsTo("/api/v1/notifications/unread-count", 1));
    ASSERT_TRUE(server_.waitForRequestsTo("/api/v1/notifications", 1));
    EXPECT_EQ(bells(), 1);
    const RecordedRequest firstList = server_.requestsTo("/api/v1/notifications").front();
    EXPECT_EQ(firstList.param("page"), "1");
    EXPECT_EQ(firstList.param("page_size"), "20");
    EXPECT_EQ(firstList.param("sort_by"), "created_at");
    EXPECT_EQ(firstList.param("sort_order"), "desc");
    // calls() matches by prefix, so this also proves that no single studio was asked for. The
    // studios are paged from 0 here, the notifications above from 1.
    EXPECT_EQ(calls({kStudios}), QStringList{QString::fromStdString("GET " + kStudios + "?page=0&page_size=20")});

    // The guide, about 800 ms after the visit began; skipping it stores that.
    EXPECT_FALSE(guide());
    // The app clock is faked, so the guide can't appear however long the earlier waits took.
    // pass() moves in steps of 100 ms, which lets a timer started by the first wait's work fall
    // due within the same call.
    pass(StudioHomePage::kTutorialCheckMs + StudioHomePage::kTutorialShowMs + 100);
    ASSERT_TRUE(pumpUntil([&] { return guide() != nullptr && guide()->isVisible(); }));
    EXPECT_EQ(guide()->counterText(), "1 / 15");
    QTest::mouseClick(guide()->navigation()->skipButton(), Qt::LeftButton);
    ASSERT_TRUE(pumpUntil([&] { return guide() == nullptr || !guide()->isVisible(); }));

    // Taken just before the clock moves, because only the increase matters. One whole interval
    // holds a poll wherever in its cycle the timer stands.
    const std::size_t counted = server_.requestCount("/api/v1/notifications/unread-count");
    pass(NotificationHeaderItem::kPollMs, 1000);
    ASSERT_TRUE(server_.waitForRequestsTo("/api/v1/notifications/unread-count", counted + 1));

    // The bell's panel lists both; "全部标记已读" marks them on the server.
    NotificationHeaderItem* bell = home()->header()->bell();
    QTest::mouseClick(bell->button(), Qt::LeftButton);
    NotificationPanel* panel = nullptr;
    ASSERT_TRUE(pumpUntil([&] {
        // The entry may not exist yet right after the click, so the panel is looked up again on
        // each turn until both items are in it.
        panel = bell->panelEntry() ? qobject_cast<NotificationPanel*>(bell->panelEntry()->panel()) : nullptr;
        return panel && panel->items().size() == 2;
    }));
    EXPECT_EQ(panel->items()[0]->notification().title, "新任务已完成");
    ASSERT_TRUE(panel->markAllButton());
    QTest::mouseClick(panel->markAllButton()->button(), Qt::LeftButton);
    ASSERT_TRUE(server_.waitForRequestsTo("/api/v1/notifications/mark-all-as-read", 1));
    EXPECT_EQ(server_.requestsTo("/api/v1/notifications/mark-all-as-read").front().method, "POST");
    ASSERT_TRUE(pumpUntil([&] { return panel->markAllButton() == nullptr; })) << "nothing left unread";

    // Another page: no bell and no more polling.
    ASSERT_TRUE(tapSidebar(routes::my));
    ASSERT_TRUE(pumpUntil([&] { return home() == nullptr; }));
    EXPECT_EQ(bells(), 0);
    // Read only after the page is gone, so the three intervals that follow, 90 s in all, would
    // show up to three further polls if the timer had outlived it.
    const std::size_t polled = server_.requestCount("/api/v1/notifications/unread-count");
    pass(3 * NotificationHeaderItem::kPollMs, 1000);
    processPendingEvents();
    EXPECT_EQ(server_.requestCount("/api/v1/notifications/unread-count"), polled);

    // The next visit shows no guide.
    ASSERT_TRUE(tapSidebar(routes::aiStudio));
    ASSERT_TRUE(pumpUntil([&] { return home() != nullptr && !home()->isInitialising(); }));
    // Well past the 800 ms or so that the guide took on the first visit, so its absence isn't just
    // a matter of being early.
    pass(2000);
    processPendingEvents();
    EXPECT_FALSE(guide() && guide()->isVisible());
}

// Tells the services apart by the Authorization header: the stored token changes while a page is
// open, and each later request shows which token its page had picked up.
TEST_F(StudioFlowHomeTest, EachStudioPageHasServicesOfItsOwnThatTakeTheTokenStoredWhenTheyFirstAsk)
{
    const std::string studioPath = kStudios + "/s1";
    server_.replyJson("GET", kStudios,
                      studioFlowOk(Json{{"studios", Json::array({studioFlowStudio("s1", "科技写作室")})},
                                        {"total_count", 1},
                                        {"current_page", 1},
                                        {"has_more", false}}));
    server_.replyJson("GET", studioPath, studioFlowOk(studioFlowStudio("s1", "科技写作室")));
    ASSERT_TRUE(launchSignedIn());
    const QVariantMap toTheStudio{{"studioId", QStringLiteral("s1")}};

    goToPage(routes::aiStudioDetail, toTheStudio);
    // pumpWithClock() also runs work already due on the fake clock, without moving the time on.
    ASSERT_TRUE(pumpWithClock([&] { return detail() && !detail()->showsSpinner(); }));
    // Becomes null when the page is destroyed, which is how the second visit is told from the
    // first.
    const QPointer<StudioDetailPage> first = detail();
    ASSERT_EQ(tokensTo(studioPath), std::vector<std::string>{"tok-flow"});

    // The open page keeps the client it made; the next pages read the new token.
    storeToken("tok-next");
    // Asks again from the same page, so the second request to this path still bears "tok-flow"
    // although the store now holds "tok-next".
    first->retry();
    ASSERT_TRUE(server_.waitForRequestsTo(studioPath, 2));
    EXPECT_EQ(tokensTo(studioPath).back(), "tok-flow");

    ASSERT_TRUE(tapSidebar(routes::aiStudio));
    ASSERT_TRUE(pumpWithClock([&] { return home() && !home()->isInitialising(); }));
    EXPECT_EQ(tokensTo(kStudios).back(), "tok-next") << "the home's own service";

    goToPage(routes::aiStudioDetail, toTheStudio);
    // Without `!first` the old page, which has long stopped its spinner, could satisfy this wait
    // before the new one exists.
    ASSERT_TRUE(pumpWithClock([&] { return !first && detail() && !detail()->showsSpinner(); }));
    // The third request to this path: the first visit, its retry, and now the second visit.
    ASSERT_TRUE(server_.waitForRequestsTo(studioPath, 3));
    EXPECT_EQ(tokensTo(studioPath).back(), "tok-next") << "the second visit's own service";
}
