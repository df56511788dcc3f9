// The notification endpoints against the loopback server: what each call
// sends, how replies are read, and the text of every kind of failure.
#include "notifications/services/notification_service.h"

#include "notifications/notifications_test_env.h"

#include <functional>

using namespace mofan;
using namespace mofan::test;

namespace {

// Runs the notification endpoint calls against a loopback server and checks the recorded request
// together with the value or error text that comes out. A test registers a reply for a method and
// path, runs the call's task to its end with runTask() and then looks at lastRequest(). Failing
// calls go through failureOf(), which turns the exception into its text. The prefix of that text
// tells two kinds apart: a refusal or a reply without a data object carries the operation's own
// words, while an unreadable reply, a lost connection or a missing user carries the general
// network words.
class NotificationServiceTest : public NotificationsTestEnv {
protected:
    // The text the call failed with; "" when it did not fail.
    template <class T>
    static QString failureOf(QCoro::Task<T> task)
    {
        try {
            // The value of a call that succeeds is dropped. A throw that is no std::exception
            // passes through to the test.
            runTask(std::move(task));
        } catch (const std::exception& e) {
            return QString::fromUtf8(e.what());
        }
        return {};
    }

    NotificationService service_;
};

TEST_F(NotificationServiceTest, ListQueriesCarryTheirParametersInOrderWithTheUsersToken)
{
    server_.replyJson("GET", kListPath,
                      page({notification("n2", false), notification("n1", true)}, 12, 1, 2, true));

    const NotificationListResponse response = runTask(service_.fetchNotifications(NotificationQuery::newestFirst(2, false)));

    auto request = server_.lastRequest();
    // Comparing the whole target pins the order of the parameters as well as their values. The
    // false given to newestFirst() is a filter of its own; leaving the argument out is what
    // removes is_read.
    EXPECT_EQ(request.target, kListPath + "?page=2&page_size=20&is_read=false&sort_by=created_at&sort_order=desc");
    EXPECT_EQ(request.header("Authorization"), kToken);
    ASSERT_EQ(response.notifications.size(), 2);
    EXPECT_EQ(response.notifications[0].id, "n2");
    EXPECT_EQ(response.totalCount, 12);
    EXPECT_EQ(response.currentPage, 2);
    EXPECT_TRUE(response.hasMore);

    runTask(service_.fetchNotifications(NotificationQuery::newestFirst(1)));
    EXPECT_EQ(server_.lastRequest().target, kListPath + "?page=1&page_size=20&sort_by=created_at&sort_order=desc")
        << "no is_read without a filter";
    runTask(service_.fetchNotifications(NotificationQuery::newestFirst(1, true)));
    EXPECT_EQ(server_.lastRequest().param("is_read"), "true");
}

TEST_F(NotificationServiceTest, TheUnreadSummaryAsksSinceTheLastIdOnlyWhenThereIsOne)
{
    server_.replyJson("GET", kUnreadCountPath, summary(7, true));

    const NotificationSummary first = runTask(service_.fetchUnreadSummary(UnreadCountQuery{}));
    EXPECT_EQ(server_.lastRequest().target, kUnreadCountPath) << "no query at all";
    EXPECT_EQ(first.totalUnread, 7);
    EXPECT_TRUE(first.hasNew);

    // The space shows that the id survives being put into the URL and read back from it.
    runTask(service_.fetchUnreadSummary(UnreadCountQuery{QStringLiteral("n 9")}));
    EXPECT_EQ(server_.lastRequest().param("last_notification_id"), "n 9");
}

TEST_F(NotificationServiceTest, ChangesPostTheirIdsOrAnEmptyObject)
{
    // One wildcard reply serves the three paths, so a call to a wrong one would be answered too;
    // the path check in the loop catches that.
    server_.replyJson("POST", "/api/v1/notifications/*", batch(2));
    struct Case {
        // A QCoro task starts running when it is created, so the rows hold functions: stored tasks
        // would send their requests together and lastRequest() could not be tied to a row.
        std::function<QCoro::Task<NotificationBatchResult>()> call;
        std::string path;
        std::string body;
    };
    const Case cases[] = {
        {[&] { return service_.markNotificationsRead({{"a", "b"}}); }, kMarkReadPath,
         R"({"notification_ids":["a","b"]})"},
        {[&] { return service_.deleteNotifications({{"c"}}); }, kDeletePath, R"({"notification_ids":["c"]})"},
        {[&] { return service_.markAllNotificationsRead(); }, kMarkAllReadPath, "{}"},
    };
    for (const Case& c : cases) {
        const NotificationBatchResult result = runTask(c.call());
        EXPECT_EQ(result.successCount, 2) << c.path;
        const auto request = server_.lastRequest();
        EXPECT_EQ(request.path, c.path);
        EXPECT_EQ(toUtf8(jsonToText(request.json())), c.body) << c.path;
    }
}

TEST_F(NotificationServiceTest, ARefusalOrAMissingDataObjectFailsWithTheOperationsText)
{
    struct Case {
        std::function<QCoro::Task<void>()> call;
        std::string method;
        std::string path;
        QString prefix;
    };
    // The calls return tasks of different types; awaiting them inside a Task<void> gives the table
    // one type and lets an exception pass on to failureOf(). The task is taken by value so that it
    // lives in the coroutine's own frame.
    const auto drop = [](auto task) -> QCoro::Task<void> { co_await std::move(task); };
    const Case cases[] = {
        {[&] { return drop(service_.fetchNotifications(NotificationQuery::newestFirst(1))); }, "GET", kListPath,
         "获取通知列表失败: "},
        {[&] { return drop(service_.markNotificationsRead({{"a"}})); }, "POST", kMarkReadPath, "标记通知已读失败: "},
        {[&] { return drop(service_.deleteNotifications({{"a"}})); }, "POST", kDeletePath, "删除通知失败: "},
        {[&] { return drop(service_.markAllNotificationsRead()); }, "POST", kMarkAllReadPath,
         "标记所有通知已读失败: "},
        {[&] { return drop(service_.fetchUnreadSummary({})); }, "GET", kUnreadCountPath, "获取未读数量失败: "},
    };
    for (const Case& c : cases) {
        // Each reply replaces the one before it on the same path. Their messages differ, so the
        // expected text also shows which reply was read.
        server_.replyJson(c.method, c.path, refused("服务繁忙"));
        EXPECT_EQ(failureOf(c.call()), c.prefix + "服务繁忙") << c.path;
        server_.replyJson(c.method, c.path, Json{{"code", 0}, {"msg", "没有数据"}});
        EXPECT_EQ(failureOf(c.call()), c.prefix + "没有数据") << c.path << ": success without data";
        server_.replyJson(c.method, c.path, Json{{"code", 0}, {"data", Json::array()}, {"msg", "列表"}});
        EXPECT_EQ(failureOf(c.call()), c.prefix + "列表") << c.path << ": data that is no object";
    }
}

TEST_F(NotificationServiceTest, UnreadableRepliesAndLostConnectionsAreNetworkFailures)
{
    // The envelope is good and the bad value sits in a record inside it; the text has to name the
    // member that could not be read.
    server_.replyJson("GET", kListPath, page({Json{{"id", "n1"}, {"created_at", "yesterday"}}}, 1, 0));
    const QString unreadable = failureOf(service_.fetchNotifications(NotificationQuery::newestFirst(1)));
    EXPECT_TRUE(unreadable.startsWith("网络请求失败: ")) << qPrintable(unreadable);
    EXPECT_TRUE(unreadable.contains("created_at")) << qPrintable(unreadable);

    server_.replyJson("GET", kUnreadCountPath, ok(Json{{"total_unread", "3"}}));
    EXPECT_TRUE(failureOf(service_.fetchUnreadSummary({})).startsWith("网络请求失败: "));

    // The server lives only inside the braces and its URL is copied out first, so the address is a
    // real one that no longer has this server behind it.
    QString closedUrl;
    {
        TestServer gone;
        closedUrl = gone.baseUrl();
    }
    settings_->setBaseUrl(closedUrl);
    // Built after the base URL has changed, so the test doesn't depend on whether service_ would
    // pick the change up.
    NotificationService offline;
    const QString lost = failureOf(offline.markAllNotificationsRead());
    EXPECT_TRUE(lost.startsWith("网络请求失败: ")) << qPrintable(lost);
    EXPECT_GT(lost.size(), QString("网络请求失败: ").size()) << "the underlying error follows";
}

TEST_F(NotificationServiceTest, EachCallCarriesTheTokenStoredWhenItIsMade)
{
    server_.replyJson("GET", kUnreadCountPath, summary(0, false));
    runTask(service_.fetchUnreadSummary({}));
    EXPECT_EQ(server_.lastRequest().header("Authorization"), kToken);
    // The same service object sends both requests, so a token kept from its construction or from
    // the first call would show up again below.
    signIn("another-token");
    runTask(service_.fetchUnreadSummary({}));
    EXPECT_EQ(server_.lastRequest().header("Authorization"), "another-token");
}

TEST_F(NotificationServiceTest, WithoutASignedInUserNothingIsSentAndTheCallFails)
{
    PreferencesKeyValueStore store;
    // SetUp() has stored a user, which must go first. A good reply is registered all the same, so
    // an unanswered path can't be the reason for the failure.
    runTask(store.remove(QString::fromLatin1(kStoredUserKey)));
    server_.replyJson("GET", kUnreadCountPath, summary(1, false));
    const QString failure = failureOf(service_.fetchUnreadSummary({}));
    EXPECT_TRUE(failure.startsWith("网络请求失败: ")) << qPrintable(failure);
    EXPECT_TRUE(failure.contains("用户未登录")) << qPrintable(failure);
    EXPECT_EQ(server_.requestCount(), 0u);
}

} // namespace
