// The notification panel as its user sees it, over a real cubit and the
// loopback server: header, tabs, list faces, footer, banner, item actions,
// errors, and the detail dialog.
#include "notifications/views/notification_panel.h"

#include "notifications/notifications_view_env.h"
#include "notifications/views/notification_detail_dialog.h"
#include "notifications/views/notification_list_item.h"

#include "kit/buttons/general_button.h"
#include "kit/menu/tooltip_icon_button.h"
#include "kit/popover/anchored_popover.h"
#include "kit/text/general_text.h"

using namespace mofan;
using namespace mofan::test;

namespace {

// Exercises the panel through clicks and reads back what it shows, with a real cubit talking to a
// scripted server. A typical test loads three notifications, sets the reply for the next request,
// clicks, settles, and then compares the list, the header and the recorded requests. A reply stays
// in force for its path until another replaces it. The panel redraws from the cubit's state, so
// texts and items are read after settling, except where the state during a load is the point.
class NotificationPanelTest : public NotificationsViewEnv {
protected:
    void SetUp() override
    {
        // The base set-up must run first, since the panel is built from its cubit_ and window_.
        NotificationsViewEnv::SetUp();
        panel_ = new NotificationPanel(cubit_, [this] { ++closes_; }, window_.get());
        panel_->setGeometry(500, 60, NotificationPanel::kWidth, NotificationPanel::kHeight);
        panel_->show();
        owners_ = 2; // ours and the panel's
    }

    // n3 unread, n2 read, n1 unread; 30 on the server, 5 unread, more to come.
    void loadThree()
    {
        // The server reports 5 unread though just two of the three items are, so a header that
        // counted the loaded items itself would show a wrong number.
        server_.replyJson("GET", kListPath,
                          page({notification("n3", false, "第三条"), notification("n2", true, "第二条"),
                                notification("n1", false, "第一条")},
                               30, 5, 1, true));
        runTask(cubit_->loadFirstNotificationPage());
        settle();
    }

    QStringList itemTitles() const
    {
        QStringList out;
        for (NotificationListItem* item : panel_->items())
            out << item->title()->text();
        return out;
    }
    // Gives null when no listed item has the id. click() catches that, but tests that use the
    // result directly need the item to be there.
    NotificationListItem* item(const QString& id) const
    {
        for (NotificationListItem* item : panel_->items())
            if (item->notification().id == id)
                return item;
        return nullptr;
    }
    // isVisibleTo leaves out texts hidden inside the panel, which findChildren would still return,
    // without asking whether the window itself is on screen.
    QStringList visibleTexts() const
    {
        QStringList out;
        for (GeneralText* text : panel_->findChildren<GeneralText*>())
            if (text->isVisibleTo(panel_))
                out << text->text();
        return out;
    }
    // A failed ASSERT_TRUE returns from this helper, not from the test, so the test goes on after
    // a missing widget without clicking. The default point is near the top left corner; QTest
    // would take the centre for a null point.
    static void click(QWidget* widget, QPoint at = QPoint(12, 12))
    {
        ASSERT_TRUE(widget);
        QTest::mouseClick(widget, Qt::LeftButton, {}, at);
    }

    NotificationPanel* panel_ = nullptr;
    int closes_ = 0;
};

TEST_F(NotificationPanelTest, TheHeaderCountsUnreadAndOffersMarkAllOnlyWhileSomethingIsUnread)
{
    server_.replyJson("GET", kListPath, page({notification("n1", true)}, 1, 0));
    runTask(cubit_->loadFirstNotificationPage());
    settle();
    EXPECT_EQ(panel_->unreadText(), "暂无未读消息");
    EXPECT_FALSE(panel_->markAllButton());

    loadThree();
    EXPECT_EQ(panel_->unreadText(), "5 条未读");
    ASSERT_TRUE(panel_->markAllButton());
    // The reply must be in place before the click. Afterwards the header drops from 5 to none and
    // the button disappears with the count.
    server_.replyJson("POST", kMarkAllReadPath, batch(5));
    click(panel_->markAllButton()->button());
    settle();
    EXPECT_EQ(server_.requestCount(kMarkAllReadPath), 1u);
    EXPECT_EQ(panel_->unreadText(), "暂无未读消息");
    EXPECT_FALSE(panel_->markAllButton());

    // Counted just before the click, so the check holds however many list requests came earlier.
    const std::size_t lists = server_.requestCount(kListPath);
    click(panel_->refreshButton()->button());
    settle();
    EXPECT_EQ(server_.requestCount(kListPath), lists + 1);
    click(panel_->closeButton()->button());
    EXPECT_EQ(closes_, 1);
}

TEST_F(NotificationPanelTest, PlaceholdersOnlyWhileAFirstLoadRunsWithNothingLoaded)
{
    server_.replyJson("GET", kListPath,
                      page({notification("n3", false, "第三条"), notification("n2", true, "第二条")}, 2, 1));
    // The load is already under way when the call returns, so the placeholders can be checked
    // before runTask lets it finish.
    auto first = cubit_->loadFirstNotificationPage();
    EXPECT_EQ(panel_->listFace(), NotificationPanel::ListFace::placeholders);
    runTask(std::move(first));
    settle();
    EXPECT_EQ(panel_->listFace(), NotificationPanel::ListFace::items);
    EXPECT_EQ(itemTitles(), QStringList({"第三条", "第二条"}));

    // This time the cubit is loading too, but two items are present. Placeholders need both a
    // running load and an empty list.
    auto again = cubit_->loadFirstNotificationPage();
    EXPECT_TRUE(cubit_->state().isLoading);
    EXPECT_EQ(panel_->listFace(), NotificationPanel::ListFace::items) << "the list stays while it reloads";
    runTask(std::move(again));
    settle();
}

TEST_F(NotificationPanelTest, TheUnreadTabFiltersOnTheClientAndShowsTheEmptyView)
{
    loadThree();
    EXPECT_EQ(panel_->selectedFilter(), NotificationFilter::all);

    // The server ignores the filter: the panel filters itself.
    server_.replyJson("GET", kListPath,
                      page({notification("n3", false, "第三条"), notification("n2", true, "第二条")}, 2, 1));
    click(panel_->tab(NotificationFilter::unread));
    settle();
    // The request does ask for unread ones, yet the reply also holds n2, which is read. The panel
    // drops it and shows n3 alone.
    EXPECT_EQ(server_.lastRequest().param("is_read"), "false");
    EXPECT_EQ(panel_->selectedFilter(), NotificationFilter::unread);
    EXPECT_EQ(itemTitles(), QStringList({"第三条"}));

    server_.replyJson("GET", kListPath, page({notification("n2", true, "第二条")}, 1, 0));
    // A click on the tab that is already selected loads again, which brings in the new reply.
    click(panel_->tab(NotificationFilter::unread));
    settle();
    EXPECT_EQ(panel_->listFace(), NotificationPanel::ListFace::empty) << "only read ones: nothing to show";
    EXPECT_TRUE(visibleTexts().contains("暂无通知"));
    EXPECT_TRUE(visibleTexts().contains("所有通知都会在这里显示"));

    // No new reply is set, so the server sends n2 once more. Without the filter it appears, which
    // shows that the empty view came from the panel and not from the server.
    click(panel_->tab(NotificationFilter::all));
    settle();
    processPendingEvents(); // layouts
    // Positions are mapped to the panel, and pending events run first so that the rebuilt tabs
    // have been laid out.
    const auto top = [&](QWidget* w) { return w->mapTo(panel_, QPoint(0, 0)).y(); };
    EXPECT_GE(top(panel_->tab(NotificationFilter::all)), top(panel_->closeButton()) + panel_->closeButton()->height())
        << "the rebuilt tabs stay in their bar under the header";
    EXPECT_TRUE(visibleTexts().contains("任务通知"));
    EXPECT_FALSE(server_.lastRequest().hasParam("is_read"));
    EXPECT_EQ(panel_->selectedFilter(), NotificationFilter::all);
    EXPECT_EQ(itemTitles(), QStringList({"第二条"}));
}

TEST_F(NotificationPanelTest, TheFooterTellsThePageAndLoadsMoreUntilThereIsNoMore)
{
    loadThree();
    const QString footer = panel_->footerText();
    EXPECT_TRUE(footer.contains("第 1 页")) << qPrintable(footer);
    EXPECT_TRUE(footer.contains("共 30 条通知")) << qPrintable(footer);
    EXPECT_TRUE(footer.contains("当前显示 3 条")) << qPrintable(footer);
    ASSERT_TRUE(panel_->loadMoreButton());
    EXPECT_FALSE(panel_->loadMoreSpinner());

    // Page 2 brings one item and says that nothing follows, which later removes the footer.
    server_.replyJson("GET", kListPath, page({notification("n0", true, "第零条")}, 4, 2, 2, false));
    click(panel_->loadMoreButton());
    // Checked before settle(), while the reply is still to be handled; after settling the spinner
    // would be gone.
    EXPECT_TRUE(panel_->loadMoreSpinner()) << "a spinner while the next page loads";
    EXPECT_FALSE(panel_->loadMoreButton());
    settle();
    EXPECT_EQ(server_.lastRequest().param("page"), "2");
    // The new page is added behind the three loaded items, not put in their place.
    EXPECT_EQ(itemTitles(), QStringList({"第三条", "第二条", "第一条", "第零条"}));
    EXPECT_EQ(panel_->footerText(), "") << "no more pages: no footer";
}

TEST_F(NotificationPanelTest, TheBannerForNewerNotificationsLoadsTheFirstPage)
{
    loadThree();
    EXPECT_FALSE(panel_->newNotificationsBanner());
    // The count goes from 5 to 6 and the flag reports newer notifications. The list itself is not
    // reloaded by this; the banner offers that.
    server_.replyJson("GET", kUnreadCountPath, summary(6, true));
    runTask(cubit_->refreshUnreadCount());
    settle();
    ASSERT_TRUE(panel_->newNotificationsBanner());
    EXPECT_EQ(panel_->unreadText(), "6 条未读");

    server_.replyJson("GET", kListPath, page({notification("n4", false, "第四条")}, 31, 6, 1, true));
    click(panel_->newNotificationsBanner());
    settle();
    // A first page replaces the list, so n4 stands alone and the three old items are gone. The
    // banner goes with them.
    EXPECT_EQ(itemTitles(), QStringList({"第四条"}));
    EXPECT_FALSE(panel_->newNotificationsBanner());
}

TEST_F(NotificationPanelTest, ClickingAnUnreadNotificationMarksItReadThenOpensItsDetail)
{
    loadThree();
    server_.replyJson("POST", kMarkReadPath, batch(1));
    click(item("n3"));
    EXPECT_FALSE(shown<NotificationDetailDialog>()) << "not before it is marked read";
    settle();
    ASSERT_EQ(server_.requestCount(kMarkReadPath), 1u);
    EXPECT_EQ(server_.lastRequest().json(), Json::parse(R"({"notification_ids":["n3"]})"));
    NotificationDetailDialog* dialog = nullptr;
    ASSERT_TRUE(pumpUntil([&] { return (dialog = shown<NotificationDetailDialog>()) != nullptr; }));
    EXPECT_EQ(dialog->notification().id, "n3");
    // The dialog keeps the notification as it was at the click, while the list's item already
    // shows it as read. The header falls from 5 to 4.
    EXPECT_FALSE(dialog->notification().isRead) << "as it was clicked";
    EXPECT_TRUE(item("n3")->notification().isRead);
    EXPECT_EQ(panel_->unreadText(), "4 条未读");
}

TEST_F(NotificationPanelTest, ClickingAReadNotificationOpensItsDetailWithoutARequest)
{
    loadThree();
    // The total over all paths is compared, so a mark-read call or a list reload would both be
    // noticed.
    const std::size_t requests = server_.requestCount();
    click(item("n2"));
    NotificationDetailDialog* dialog = nullptr;
    ASSERT_TRUE(pumpUntil([&] { return (dialog = shown<NotificationDetailDialog>()) != nullptr; }));
    EXPECT_EQ(dialog->notification().id, "n2");
    EXPECT_EQ(server_.requestCount(), requests);
}

TEST_F(NotificationPanelTest, DeletingFromTheItemMenuRemovesItAtOnce)
{
    loadThree();
    server_.replyJson("POST", kDeletePath, batch(1));
    NotificationListItem* first = item("n3");
    click(first->menu()->child());
    // Gives the menu its opening time on the fake clock before isOpen() is checked.
    clock_->advance(200);
    ASSERT_TRUE(first->menu()->isOpen());
    QWidget* remove = nullptr;
    ASSERT_TRUE(pumpUntil([&] {
        // The menu's entry is looked up from the window by object name, and must be visible before
        // it can take a click.
        remove = window_->findChild<QWidget*>("delete");
        return remove && remove->isVisible();
    }));
    click(remove);
    settle();
    // Marking as read sends a body of the same form, so this alone does not tell the two calls
    // apart; the zero count of mark-read requests below does.
    EXPECT_EQ(server_.lastRequest().json(), Json::parse(R"({"notification_ids":["n3"]})"));
    EXPECT_EQ(itemTitles(), QStringList({"第二条", "第一条"}));
    EXPECT_EQ(panel_->unreadText(), "4 条未读");
    EXPECT_FALSE(shown<NotificationDetailDialog>()) << "the menu does not open the detail";
    EXPECT_EQ(server_.requestCount(kMarkReadPath), 0u) << "nor mark it read";
}

TEST_F(NotificationPanelTest, AFailureShowsOneToastThenClearsTheError)
{
    loadThree();
    server_.replyJson("GET", kListPath, refused("服务繁忙"));
    click(panel_->refreshButton()->button());
    settle();
    // Comparing the whole list means that a second toast for the same failure would fail the test.
    EXPECT_EQ(visibleToasts(), QStringList{"获取通知列表失败: 服务繁忙"});
    EXPECT_FALSE(cubit_->state().errorMessage) << "the panel clears the error it showed";
    EXPECT_EQ(itemTitles(), QStringList({"第三条", "第二条", "第一条"})) << "the list stays";

    // The panel's hold on the cubit ends here, so owners_ drops to 1 before the next settle(). The
    // helpers that read panel_ must not be used from here on.
    delete panel_;
    owners_ = 1;
    // The first toast has to expire, otherwise the empty list expected at the end could not show
    // that the second failure raised none.
    clock_->advance(10'000); // the toast's time is up
    processPendingEvents();
    server_.replyJson("GET", kUnreadCountPath, refused("无法统计"));
    runTask(cubit_->refreshUnreadCount());
    settle();
    EXPECT_TRUE(visibleToasts().isEmpty()) << "no toast while the panel is closed";
}

} // namespace
