// The notification centre's state against the loopback server: pages,
// filter, paging, local changes of marking and deleting, and the unread
// summary.
#include "notifications/state/notification_cubit.h"

#include "notifications/notifications_test_env.h"
#include "notifications/services/notification_service.h"

#include "records/broadcast.h"
#include "support/reply_gate.h"

#include <atomic>

using namespace mofan;
using namespace mofan::test;

namespace {

// Drives one notification cubit against a loopback server and checks its state after loads, marks,
// deletions and polls, both alone and overlapping. SetUp() builds the cubit and listens to it, so
// seen_ gathers the states it emits while state() gives the current one. The tests of overlap hold
// a reply behind a gate, let a newer call finish, then open the gate and check that the late reply
// doesn't undo what is newer. TearDown() closes the cubit.
class NotificationCubitTest : public NotificationsTestEnv {
protected:
    void SetUp() override
    {
        // Stores the signed-in user, without whom the service's requests fail before they are
        // sent.
        NotificationsTestEnv::SetUp();
        cubit_ = std::make_shared<NotificationCubit>(std::make_shared<NotificationService>());
        sub_ = cubit_->listen([this](const NotificationCenterState& s) { seen_.push_back(s); });
    }
    void TearDown() override { cubit_->close(); }

    const NotificationCenterState& state() const { return cubit_->state(); }

    // A first page of: n3 unread, n2 read, n1 unread; 30 on the server, 5 unread.
    void loadThree()
    {
        // The totals are larger than the three items, so counts taken from the server can be told
        // from counts of the list; has_more is true so that loadMoreNotifications() has a page to
        // ask for.
        server_.replyJson("GET", kListPath,
                          page({notification("n3", false), notification("n2", true), notification("n1", false)}, 30,
                               5, 1, true));
        runTask(cubit_->loadFirstNotificationPage());
    }

    // Puts order and read flags into one comparison: after loadThree() it gives n3, n2(read), n1.
    QStringList ids() const
    {
        QStringList out;
        for (const Notification& n : state().notifications)
            out << n.id + (n.isRead ? "(read)" : "");
        return out;
    }

    // Searches the states heard, not the current one, so an error that a later state cleared still
    // counts and one that was emitted twice counts twice.
    std::vector<NotificationCenterState> errorsSeen() const
    {
        std::vector<NotificationCenterState> out;
        for (const auto& s : seen_)
            if (s.errorMessage)
                out.push_back(s);
        return out;
    }

    std::shared_ptr<NotificationCubit> cubit_;
    Subscription sub_;
    // Copies, so a flag that was set only for a while, such as isLoading, can still be found after
    // the call is over.
    std::vector<NotificationCenterState> seen_;
};

TEST_F(NotificationCubitTest, InitializingLoadsTheFirstPageAndRemembersItsNewestId)
{
    server_.replyJson("GET", kListPath, page({notification("n3", false), notification("n2", true)}, 12, 1, 1, true));
    runTask(cubit_->initializeNotifications());

    EXPECT_EQ(server_.lastRequest().target, kListPath + "?page=1&page_size=20&sort_by=created_at&sort_order=desc");
    EXPECT_EQ(ids(), QStringList({"n3", "n2(read)"}));
    EXPECT_EQ(state().totalCount, 12);
    EXPECT_EQ(state().unreadCount, 1);
    EXPECT_TRUE(state().hasMore);
    EXPECT_FALSE(state().isLoading);
    // The newest id is that of the first item on the page, as the server lists the newest first.
    EXPECT_EQ(state().lastNotificationId, Nullable<QString>("n3"));
    EXPECT_TRUE(std::any_of(seen_.begin(), seen_.end(), [](const auto& s) { return s.isLoading; }))
        << "the load is flagged while it runs";
}

TEST_F(NotificationCubitTest, TheReadFilterStaysUntilAllNotificationsAreShownAgain)
{
    loadThree();
    // The reply lists n9, so a filtered page that moved the newest id would show it in place of
    // n3.
    server_.replyJson("GET", kListPath, page({notification("n9", false)}, 1, 1));
    runTask(cubit_->loadFilteredFirstPage(false));
    EXPECT_EQ(server_.lastRequest().param("is_read"), "false");
    EXPECT_EQ(state().readFilter, Nullable<bool>(false));
    EXPECT_EQ(state().lastNotificationId, Nullable<QString>("n3")) << "a filtered page leaves the newest id";

    // The same reply now answers an unfiltered load, and this time n9 becomes the newest id: the
    // query makes the difference, not the data.
    runTask(cubit_->loadFirstNotificationPage());
    EXPECT_EQ(state().readFilter, Nullable<bool>(false)) << "an unfiltered load keeps the filter";
    EXPECT_EQ(state().lastNotificationId, Nullable<QString>("n9"));

    // Emptied so that front() is the first state showAllNotifications() emits, from before its
    // reply came.
    seen_.clear();
    runTask(cubit_->showAllNotifications());
    ASSERT_FALSE(seen_.empty());
    EXPECT_FALSE(seen_.front().readFilter) << "cleared before the load";
    EXPECT_FALSE(server_.lastRequest().hasParam("is_read"));
    EXPECT_FALSE(state().readFilter);

    server_.replyJson("GET", kListPath, page({}, 0, 0));
    runTask(cubit_->loadFirstNotificationPage());
    EXPECT_EQ(state().lastNotificationId, Nullable<QString>("n9")) << "an empty page leaves the newest id";
}

TEST_F(NotificationCubitTest, MorePagesAreAppendedUnfilteredOneAtATime)
{
    loadThree();
    server_.replyJson("GET", kListPath, page({notification("n9", true)}, 1, 0));
    // This load is here for the filter it leaves in the state. The loadThree() after it puts the
    // unfiltered list back but keeps the filter, so the next page is asked for while a read filter
    // of true is set.
    runTask(cubit_->loadFilteredFirstPage(true));
    loadThree();
    server_.replyJson("GET", kListPath, page({notification("n0", true)}, 31, 4, 2, false));
    const std::size_t before = server_.requestCount(kListPath);

    // Both calls are made before either is waited for, so the second one finds the first still
    // loading and sends nothing.
    auto first = cubit_->loadMoreNotifications();
    auto second = cubit_->loadMoreNotifications();
    EXPECT_TRUE(state().isLoadingMore);
    runTask(std::move(first));
    runTask(std::move(second));

    EXPECT_EQ(server_.requestCount(kListPath), before + 1) << "no second next page while one loads";
    EXPECT_EQ(server_.lastRequest().target, kListPath + "?page=2&page_size=20&sort_by=created_at&sort_order=desc")
        << "no read filter, though the state has one";
    // The items of page 2 go behind the old ones, while its counts replace the old: the total goes
    // from 30 to 31 and the unread count from 5 to 4.
    EXPECT_EQ(ids(), QStringList({"n3", "n2(read)", "n1", "n0(read)"}));
    EXPECT_EQ(state().currentPage, 2);
    EXPECT_EQ(state().totalCount, 31);
    EXPECT_EQ(state().unreadCount, 4);
    EXPECT_FALSE(state().isLoadingMore);
    EXPECT_FALSE(state().hasMore);

    // Page 2 came with has_more false, so this call ends without a request.
    runTask(cubit_->loadMoreNotifications());
    EXPECT_EQ(server_.requestCount(kListPath), before + 1) << "nothing more to load";
}

TEST_F(NotificationCubitTest, AFailedNextPageKeepsTheListAndStopsLoading)
{
    loadThree();
    server_.replyJson("GET", kListPath, refused("翻页失败"));
    runTask(cubit_->loadMoreNotifications());
    EXPECT_EQ(ids(), QStringList({"n3", "n2(read)", "n1"}));
    EXPECT_FALSE(state().isLoadingMore);
    // The failure is heard in a single state; the one that ends the loading must not bring it a
    // second time.
    const auto errors = errorsSeen();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(*errors[0].errorMessage, "获取通知列表失败: 翻页失败");
}

TEST_F(NotificationCubitTest, AFailedFirstPageKeepsTheOldListAndReportsOnce)
{
    loadThree();
    // A copy, as state() returns a reference to what the cubit holds now and would not keep the
    // old values for the comparison.
    const NotificationCenterState before = state();
    seen_.clear();
    server_.replyJson("GET", kListPath, refused("坏了"));
    runTask(cubit_->loadFirstNotificationPage());

    const auto errors = errorsSeen();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(*errors[0].errorMessage, "获取通知列表失败: 坏了");
    EXPECT_EQ(state().notifications, before.notifications);
    EXPECT_EQ(state().unreadCount, before.unreadCount);
    EXPECT_EQ(state().totalCount, before.totalCount);
}

TEST_F(NotificationCubitTest, RemovingLowersTheTotalByEveryIdAndTheUnreadCountByTheUnreadOnes)
{
    loadThree();
    server_.replyJson("POST", kDeletePath, batch(2));
    // n3 is unread and n2 is read, so the total falls by two, from 30 to 28, and the unread count
    // by one, from 5 to 4.
    runTask(cubit_->removeNotifications({"n3", "n2"}));

    EXPECT_EQ(server_.lastRequest().json(), Json::parse(R"({"notification_ids":["n3","n2"]})"));
    EXPECT_EQ(ids(), QStringList({"n1"}));
    EXPECT_EQ(state().totalCount, 28);
    EXPECT_EQ(state().unreadCount, 4);
}

TEST_F(NotificationCubitTest, MarkingReadLowersTheCountOnlyForNotificationsThatWereUnread)
{
    loadThree();
    server_.replyJson("POST", kMarkReadPath, batch(1));
    // Moved on after the load, so a readAt equal to now() must have been taken when the
    // notification was marked.
    clock_->advance(5000);
    runTask(cubit_->markNotificationsAsRead({"n3"}));
    EXPECT_EQ(ids(), QStringList({"n3(read)", "n2(read)", "n1"}));
    EXPECT_EQ(state().notifications[0].readAt, Nullable<QDateTime>(clock_->now()));
    EXPECT_EQ(state().unreadCount, 4);

    // Both are read by now, n2 from the server's page and n3 through the call above, so the count
    // has nothing to lose although the request still goes out.
    runTask(cubit_->markNotificationsAsRead({"n2", "n3"}));
    EXPECT_EQ(server_.requestCount(kMarkReadPath), 2u) << "the server still hears of it";
    EXPECT_EQ(state().unreadCount, 4) << "already read: the count stays";
}

TEST_F(NotificationCubitTest, TheUnreadCountNeverGoesBelowZero)
{
    // The server counts one unread while both listed items are unread. Taking two from one would
    // give -1; the count has to stop at 0.
    server_.replyJson("GET", kListPath, page({notification("n1", false), notification("n2", false)}, 2, 1));
    runTask(cubit_->loadFirstNotificationPage());
    server_.replyJson("POST", "/api/v1/notifications/*", batch(2));
    runTask(cubit_->markNotificationsAsRead({"n1", "n2"}));
    EXPECT_EQ(state().unreadCount, 0);
}

TEST_F(NotificationCubitTest, MarkingAllReadsEveryNotificationAndClearsTheCount)
{
    loadThree();
    server_.replyJson("POST", kMarkAllReadPath, batch(5));
    runTask(cubit_->markAllAsRead());
    EXPECT_EQ(server_.lastRequest().json(), Json::object());
    EXPECT_EQ(ids(), QStringList({"n3(read)", "n2(read)", "n1(read)"}));
    // Two of the three listed items were unread while the server counted 5. Subtracting the listed
    // ones would leave 3, so 0 shows that the count is cleared outright.
    EXPECT_EQ(state().unreadCount, 0);
}

TEST_F(NotificationCubitTest, ChangesWithNothingToChangeSendNothing)
{
    loadThree();
    runTask(cubit_->markNotificationsAsRead({}));
    runTask(cubit_->removeNotifications({}));
    server_.replyJson("POST", kMarkAllReadPath, batch(5));
    runTask(cubit_->markAllAsRead());
    // Taken after the first markAllAsRead(), which had 5 unread to clear; the next call finds the
    // count at 0 and must not add a request.
    const std::size_t requests = server_.requestCount();
    runTask(cubit_->markAllAsRead());
    EXPECT_EQ(server_.requestCount(), requests) << "nothing unread";
    EXPECT_EQ(server_.requestCount(kMarkReadPath) + server_.requestCount(kDeletePath), 0u);
}

TEST_F(NotificationCubitTest, TheUnreadSummaryAsksSinceTheNewestSeenAndSetsCountAndNews)
{
    server_.replyJson("GET", kUnreadCountPath, summary(9, true));
    runTask(cubit_->refreshUnreadCount());
    EXPECT_EQ(server_.lastRequest().target, kUnreadCountPath) << "nothing seen yet";
    EXPECT_EQ(state().unreadCount, 9);
    EXPECT_TRUE(state().hasNew);
    EXPECT_FALSE(std::any_of(seen_.begin(), seen_.end(), [](const auto& s) { return s.isLoading; }))
        << "no loading flag";

    loadThree();
    EXPECT_FALSE(state().hasNew) << "a first page clears the news";
    // The reply registered at the start still says has_new, so this poll brings back the news that
    // the first page cleared, and it now has n3 to ask since.
    runTask(cubit_->refreshUnreadCount());
    EXPECT_EQ(server_.lastRequest().param("last_notification_id"), "n3");
    EXPECT_TRUE(state().hasNew);

    // n0 leads this page, yet it is not the newest: a page after the first neither moves the
    // newest id nor clears the news.
    server_.replyJson("GET", kListPath, page({notification("n0", true)}, 31, 9, 2));
    runTask(cubit_->loadNotifications(NotificationQuery::newestFirst(2)));
    EXPECT_TRUE(state().hasNew) << "page 2 leaves the news";
    EXPECT_EQ(state().lastNotificationId, Nullable<QString>("n3"));
}

TEST_F(NotificationCubitTest, TabsSwitchedQuicklyEndOnTheLastTabsList)
{
    loadThree();
    // "未读" is held; the user goes back to "全部" before it came.
    auto gate = std::make_shared<ReplyGate>();
    const Json unreadPage = page({notification("n9", false)}, 1, 1);
    const Json allPage = page({notification("n3", false), notification("n2", true), notification("n1", false)}, 30, 5);
    // The unread request waits while the unfiltered one is answered at once, so the replies arrive
    // in the opposite order to the calls. server_ keeps the handler and outlives this body, hence
    // the captures by value.
    server_.handle("GET", kListPath, [gate, unreadPage, allPage](const RecordedRequest& r) {
        if (r.param("is_read") == "false") {
            gate->wait();
            return Reply::json(unreadPage);
        }
        return Reply::json(allPage);
    });
    auto unreadTab = cubit_->loadFilteredFirstPage(false);
    ASSERT_TRUE(server_.waitForRequestsTo(kListPath, 1));
    runTask(cubit_->showAllNotifications());
    EXPECT_FALSE(state().readFilter);
    // The unread page arrives only now, after the tab has changed. Its n9 must not replace the
    // three items, nor may its filter come back.
    gate->open();
    runTask(std::move(unreadTab));
    EXPECT_EQ(ids(), QStringList({"n3", "n2(read)", "n1"}));
    EXPECT_FALSE(state().readFilter) << "the tab shown stays the one chosen last";
    EXPECT_FALSE(state().isLoading);
}

TEST_F(NotificationCubitTest, AnUnreadCountOlderThanOneTakenChangesNothing)
{
    loadThree();
    struct Case {
        const char* name;
        bool markAllMeanwhile; // else a second poll answers 3
        std::int64_t expected;
    };
    const Case cases[] = {
        {"a later poll answered first", false, 3},
        {"everything marked read meanwhile", true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto gate = std::make_shared<ReplyGate>();
        // Made anew for each row, so the first poll of a row is the held one whatever earlier rows
        // have sent.
        auto polls = std::make_shared<std::atomic<int>>(0);
        server_.handle("GET", kUnreadCountPath, [gate, polls](const RecordedRequest&) {
            // The first poll waits and then answers 5; a later one answers 3 at once.
            const bool first = ++*polls == 1;
            if (first)
                gate->wait();
            return Reply::json(summary(first ? 5 : 3, false));
        });
        server_.replyJson("POST", kMarkAllReadPath, batch(5));
        auto slowPoll = cubit_->refreshUnreadCount();
        ASSERT_TRUE(pumpUntil([&] { return polls->load() == 1; }));
        if (c.markAllMeanwhile)
            runTask(cubit_->markAllAsRead());
        else
            runTask(cubit_->refreshUnreadCount());
        // Checked before the gate opens to show that the newer value was taken, and again
        // afterwards to show that the late 5 is ignored.
        EXPECT_EQ(state().unreadCount, c.expected);
        gate->open();
        runTask(std::move(slowPoll));
        EXPECT_EQ(state().unreadCount, c.expected);
        // Puts the unread count back to 5, so each row starts from the same state.
        loadThree();
    }
}

TEST_F(NotificationCubitTest, AFirstPageOnItsWayWhenAChangeLandsIsAskedForAgain)
{
    loadThree();
    // The refresh is answered from before "n3" is marked read.
    auto gate = std::make_shared<ReplyGate>();
    auto loads = std::make_shared<std::atomic<int>>(0);
    const Json before = page({notification("n3", false), notification("n2", true), notification("n1", false)}, 30, 5);
    const Json after = page({notification("n3", true), notification("n2", true), notification("n1", false)}, 29, 4);
    // The first request is held and answers with n3 still unread; later ones get the page from
    // after the change, with a total of 29 and 4 unread.
    server_.handle("GET", kListPath, [gate, loads, before, after](const RecordedRequest&) {
        if (++*loads == 1) {
            gate->wait();
            return Reply::json(before);
        }
        return Reply::json(after);
    });
    server_.replyJson("POST", kMarkReadPath, batch(1));
    auto refresh = cubit_->loadFirstNotificationPage();
    ASSERT_TRUE(server_.waitForRequestsTo(kListPath, 1));
    runTask(cubit_->markNotificationsAsRead({"n3"}));
    ASSERT_TRUE(server_.waitForRequestsTo(kListPath, 2)) << "the page is asked for again";
    // Marking n3 locally already gives the same ids, read flags and unread count as the new page.
    // The total, 30 before and 29 after, is what shows that the second answer was taken.
    ASSERT_TRUE(pumpUntil([&] { return state().totalCount == 29; }));
    // The older answer is let go last; taking it would make n3 unread again and put the count back
    // to 5.
    gate->open();
    runTask(std::move(refresh));
    EXPECT_EQ(ids(), QStringList({"n3(read)", "n2(read)", "n1"}));
    EXPECT_EQ(state().totalCount, 29);
    EXPECT_EQ(state().unreadCount, 4);
}

TEST_F(NotificationCubitTest, ANextPageAskedBeforeARefreshLandsIsDropped)
{
    loadThree();
    auto gate = std::make_shared<ReplyGate>();
    const Json second = page({notification("n0", true)}, 31, 4, 2, false);
    const Json first = page({notification("n5", false), notification("n3", false)}, 31, 6, 1, true);
    server_.handle("GET", kListPath, [gate, second, first](const RecordedRequest& r) {
        if (r.param("page") == "2") {
            gate->wait();
            return Reply::json(second);
        }
        return Reply::json(first);
    });
    auto more = cubit_->loadMoreNotifications();
    ASSERT_TRUE(server_.waitForRequestsTo(kListPath, 1));
    // Replaces the list while page 2 of the old one is still held. Appending that page would put
    // n0 behind n5 and n3 and set the page to 2 with nothing more to load.
    runTask(cubit_->loadFirstNotificationPage());
    gate->open();
    runTask(std::move(more));
    EXPECT_EQ(ids(), QStringList({"n5", "n3"})) << "page 2 of the old list is not appended";
    EXPECT_EQ(state().currentPage, 1);
    EXPECT_TRUE(state().hasMore);
    EXPECT_EQ(state().unreadCount, 6);
    // The flag belongs to the page that was dropped and has to be cleared all the same.
    EXPECT_FALSE(state().isLoadingMore);
}

TEST_F(NotificationCubitTest, OnTheUnreadTabANextPageAddsOnlyNotificationsNotListedYet)
{
    server_.replyJson("GET", kListPath, page({notification("n3", false), notification("n1", false)}, 2, 2, 1, true));
    runTask(cubit_->loadFilteredFirstPage(false));
    // Page 2 of every notification repeats unread ones of the filtered page 1.
    server_.replyJson("GET", kListPath,
                      page({notification("n1", false), notification("n0", true), notification("n0", true)}, 23, 2, 2));
    runTask(cubit_->loadMoreNotifications());
    EXPECT_FALSE(server_.lastRequest().hasParam("is_read"));
    EXPECT_EQ(ids(), QStringList({"n3", "n1", "n0(read)"}));
    EXPECT_EQ(state().currentPage, 2);
}

TEST_F(NotificationCubitTest, ANextPageFailingAfterARefreshReplacedTheListRaisesNoError)
{
    loadThree();
    auto gate = std::make_shared<ReplyGate>();
    const Json first = page({notification("n5", false), notification("n3", false)}, 31, 6, 1, true);
    // Page 2 is held as in the test of the dropped page, but it ends in a refusal, which concerns
    // a list that is no longer shown.
    server_.handle("GET", kListPath, [gate, first](const RecordedRequest& r) {
        if (r.param("page") == "2") {
            gate->wait();
            return Reply::json(refused("翻页失败"));
        }
        return Reply::json(first);
    });
    auto more = cubit_->loadMoreNotifications();
    ASSERT_TRUE(server_.waitForRequestsTo(kListPath, 1));
    runTask(cubit_->loadFirstNotificationPage());
    // Emptied after the refresh, so errorsSeen() looks only at states that follow the late
    // failure.
    seen_.clear();
    gate->open();
    runTask(std::move(more));
    EXPECT_TRUE(errorsSeen().empty());
    EXPECT_EQ(ids(), QStringList({"n5", "n3"}));
    EXPECT_FALSE(state().isLoadingMore);
}

TEST_F(NotificationCubitTest, AListAnsweredAfterANewerPollLeavesThePollsUnreadCount)
{
    auto gate = std::make_shared<ReplyGate>();
    const Json listed = page({notification("n3", false), notification("n2", true)}, 2, 5);
    server_.handle("GET", kListPath, [gate, listed](const RecordedRequest&) {
        gate->wait();
        return Reply::json(listed);
    });
    server_.replyJson("GET", kUnreadCountPath, summary(7, false));
    auto list = cubit_->loadFirstNotificationPage();
    // Makes sure the list was asked for before the poll; the order of asking decides whose unread
    // count stays.
    ASSERT_TRUE(server_.waitForRequestsTo(kListPath, 1));
    runTask(cubit_->refreshUnreadCount());
    EXPECT_EQ(state().unreadCount, 7);
    // The late reply is taken in part: its items fill the list, but its count of 5 gives way to
    // the 7 of the newer poll.
    gate->open();
    runTask(std::move(list));
    EXPECT_EQ(ids(), QStringList({"n3", "n2(read)"}));
    EXPECT_EQ(state().unreadCount, 7) << "the poll was asked after the list";
}

TEST_F(NotificationCubitTest, AClosedCubitIgnoresRepliesThatArriveLater)
{
    server_.replyJson("GET", kUnreadCountPath, summary(9, true));
    auto pending = cubit_->refreshUnreadCount();
    // Closed while the poll is unfinished. The task must still run to its end, and the count stays
    // at its initial 0 instead of 9. TearDown() calls close() again, so a second call has to be
    // harmless.
    cubit_->close();
    runTask(std::move(pending));
    EXPECT_EQ(state().unreadCount, 0);
}

} // namespace
