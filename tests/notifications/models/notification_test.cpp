// Reading the server's notification records: lenient ids, the channel rule,
// enumeration fallbacks, page defaults, and the members that must have
// their kind.
#include "notifications/models/delete_notifications_request.h"
#include "notifications/models/mark_notifications_read_request.h"
#include "notifications/models/notification.h"
#include "notifications/models/notification_batch_result.h"
#include "notifications/models/notification_list_response.h"
#include "notifications/models/notification_summary.h"

#include "core/clock/fake_clock.h"
#include "records/enum.h"
#include "records/value.h"
#include "records/json_read.h"
#include "support/console_capture.h"
#include "support/scoped_time_zone.h"

#include <gtest/gtest.h>

#include <memory>

using namespace mofan;

namespace {

// Feeds JSON texts to the readers of the notification records and compares the members they give,
// the console warnings and the JSON written back. The fixture installs a fake clock as the global
// one, so a time filled in while reading can be compared exactly with clock_->now(). Single
// notifications go through read(), while the page, batch, summary and request records are called
// directly. Malformed input either falls back to a default or throws JsonReadError, and the tests
// pin which of the two a member does.
class NotificationReadingTest : public ::testing::Test {
protected:
    NotificationReadingTest() { Clock::setInstance(clock_); }
    ~NotificationReadingTest() override { Clock::setInstance(nullptr); }

    // Initialized before the constructor body runs, so setInstance() gets a live clock; the
    // destructor body passes nullptr before this member is released.
    std::shared_ptr<FakeClock> clock_ = std::make_shared<FakeClock>();
};

Notification read(const char* text)
{
    return Notification::fromJson(Json::parse(text));
}

TEST_F(NotificationReadingTest, EnumerationsFallBackForMissingOrUnknownWireTexts)
{
    struct Case {
        const char* json;
        NotificationType type;
        NotificationPriority priority;
        NotificationStatus status;
    };
    // Missing members, an unknown type, a priority in the wrong letter case and a null status end
    // at the same fallbacks: systemAlert, normal and active. The last two rows use other values,
    // so a reader that fell back every time would fail them.
    const Case cases[] = {
        {R"({})", NotificationType::systemAlert, NotificationPriority::normal, NotificationStatus::active},
        {R"({"type":"no_such_type","priority":"HIGH","status":null})", NotificationType::systemAlert,
         NotificationPriority::normal, NotificationStatus::active},
        {R"({"type":"task_deadline_warning","priority":"urgent","status":"archived"})",
         NotificationType::taskDeadlineWarning, NotificationPriority::urgent, NotificationStatus::archived},
        {R"({"type":"capability_used","priority":"low","status":"read"})", NotificationType::capabilityUsed,
         NotificationPriority::low, NotificationStatus::read},
    };
    for (const Case& c : cases) {
        const Notification n = read(c.json);
        EXPECT_EQ(n.type, c.type) << c.json;
        EXPECT_EQ(n.priority, c.priority) << c.json;
        EXPECT_EQ(n.status, c.status) << c.json;
    }
    EXPECT_EQ(toString(NotificationType::taskAssigned), "NotificationType.taskAssigned");
}

TEST_F(NotificationReadingTest, IdsTakeTheTextOfAnyKind)
{
    // A number becomes its digits, so 42 is read as "42". A null task_id and a missing
    // assignment_id both leave the nullable id unset, while the plain id of an empty object
    // becomes "".
    const Notification n = read(R"({"id":42,"user_id":"u-1","studio_id":7,"task_id":null,"related_entity_id":"e"})");
    EXPECT_EQ(n.id, "42");
    EXPECT_EQ(n.userId, "u-1");
    EXPECT_EQ(n.studioId, Nullable<QString>("7"));
    EXPECT_FALSE(n.taskId);
    EXPECT_FALSE(n.assignmentId);
    EXPECT_EQ(n.relatedEntityId, Nullable<QString>("e"));
    EXPECT_EQ(read("{}").id, "");
}

TEST_F(NotificationReadingTest, ChannelsFollowTheirRuleAndWarnAboutOddKinds)
{
    struct Case {
        const char* json;
        QStringList channels;
        QString warning; // "" for none
    };
    // In a list the empty text and the null are dropped and the order stays; a lone text becomes a
    // list of one. The integer 3 gets a warning with its value, 1.5 one that names its kind, and a
    // missing member none.
    const Case cases[] = {
        {R"({"channels":["sms","app","",null]})", {"sms", "app"}, ""},
        {R"({"channels":"app"})", {"app"}, ""},
        {R"({"channels":3})", {}, "Warning: channels is int type: 3"},
        {R"({})", {}, ""},
        {R"({"channels":{"a":1}})", {}, "Warning: Unexpected channels type: object"},
        {R"({"channels":true})", {}, "Warning: Unexpected channels type: boolean"},
        {R"({"channels":1.5})", {}, "Warning: Unexpected channels type: number"},
    };
    for (const Case& c : cases) {
        // A new capture for each row, in place before read() runs, so a row's warnings are caught
        // and don't count for the next one.
        test::ConsoleCapture console;
        EXPECT_EQ(read(c.json).channels, c.channels) << c.json;
        QStringList printed;
        for (const auto& line : console.lines())
            printed << line.text;
        EXPECT_EQ(printed, c.warning.isEmpty() ? QStringList() : QStringList{c.warning}) << c.json;
    }
}

TEST_F(NotificationReadingTest, TimesKeepTheZoneTheirTextGivesAndMissingOnesAreTheTimeOfReading)
{
    // Shanghai shares the +08:00 of the texts, so a reader that turned times into local ones would
    // pass there; Los Angeles makes it fail.
    for (const char* machineZone : {"Asia/Shanghai", "America/Los_Angeles"}) {
        test::ScopedTimeZone zone(machineZone);
        SCOPED_TRACE(machineZone);
        const Notification n = read(R"({"created_at":"2024-03-07T09:30:00+08:00","read_at":"2025-03-08T01:02:03+08:00",
                                         "expires_at":"2024-03-08T01:00:00Z"})");
        // QDateTime equality compares instants: 09:30 at +08:00 is 01:30 UTC. It would hold for
        // any offset, hence the separate checks of date and wall-clock time.
        EXPECT_EQ(n.createdAt, QDateTime(QDate(2024, 3, 7), QTime(1, 30), Qt::UTC)) << "the same instant";
        EXPECT_EQ(n.createdAt.date(), QDate(2024, 3, 7));
        EXPECT_EQ(n.createdAt.time(), QTime(9, 30)) << "the wall-clock time of the text";
        ASSERT_TRUE(n.readAt);
        EXPECT_EQ(n.readAt->offsetFromUtc(), 8 * 3600);
        // In UTC this instant is 17:02:03 on 7 March, so the 8th shows that the offset was kept.
        EXPECT_EQ(n.readAt->date(), QDate(2025, 3, 8));
        ASSERT_TRUE(n.expiresAt);
        EXPECT_EQ(n.expiresAt->timeSpec(), Qt::UTC) << "a time ending in Z stays in UTC";
        EXPECT_EQ(n.updatedAt, clock_->now()) << "missing: the time it was read";

        const Json written = n.toJson();
        EXPECT_EQ(written["created_at"], "2024-03-07T09:30:00.000+08:00");
        EXPECT_EQ(written["read_at"], "2025-03-08T01:02:03.000+08:00");
        EXPECT_EQ(written["expires_at"], "2024-03-08T01:00:00.000Z");
        // The written texts have milliseconds that the input lacked, so the round trip starts from
        // the written form and is compared both as a record and as JSON.
        const Notification again = Notification::fromJson(written);
        EXPECT_EQ(again, n) << "written back in the form it reads";
        EXPECT_EQ(again.toJson(), written);
    }
}

TEST_F(NotificationReadingTest, MembersOfTheWrongKindFailTheReading)
{
    // "yesterday" is a text, as it should be, but no time. The last two rows go wrong inside a
    // nested record, and that error has to come out through the reading of the notification.
    const char* wrong[] = {
        R"({"title":5})",
        R"({"is_read":"yes"})",
        R"({"data":[1]})",
        R"({"created_at":"yesterday"})",
        R"({"studio":{"member_count":"3"}})",
        R"({"assignment":{"assigned_member_ids":["a",1]}})",
    };
    for (const char* json : wrong)
        EXPECT_THROW(read(json), JsonReadError) << json;
}

TEST_F(NotificationReadingTest, MarkedReadChangesOnlyTheReadFields)
{
    const Notification n = read(R"({"id":"1","title":"t","is_read":false,"channels":["app"]})");
    // A minute past the clock's now, so a markedRead() that took the clock's time instead of its
    // argument would be noticed.
    const QDateTime at = clock_->now().addSecs(60);
    Notification expected = n;
    expected.isRead = true;
    expected.readAt = at;
    EXPECT_EQ(n.markedRead(at), expected);
}

TEST_F(NotificationReadingTest, PagesReadDefaultsSingleObjectsAndWholeNumbers)
{
    const NotificationListResponse empty = NotificationListResponse::fromJson(Json::object());
    EXPECT_TRUE(empty.isEmpty());
    EXPECT_EQ(empty.currentPage, 1);
    EXPECT_EQ(empty.pageSize, 20);
    EXPECT_EQ(empty.totalCount, 0);
    EXPECT_FALSE(empty.hasMore);

    // A lone object is read as a list of one. Page counts take fractional numbers and cut them
    // off: 12.0 gives 12 and 3.7 gives 3.
    const NotificationListResponse one = NotificationListResponse::fromJson(
        Json::parse(R"({"notifications":{"id":"n1"},"total_count":12.0,"unread_count":3.7,"has_more":true})"));
    ASSERT_EQ(one.notifications.size(), 1);
    EXPECT_EQ(one.notifications[0].id, "n1");
    EXPECT_EQ(one.totalCount, 12);
    EXPECT_EQ(one.unreadCount, 3);
    EXPECT_TRUE(one.hasMore);

    EXPECT_TRUE(NotificationListResponse::fromJson(Json::parse(R"({"notifications":"x"})")).isEmpty());
    // One entry that is no object fails the whole page; it is not skipped, unlike a text in place
    // of the list, which gives an empty page.
    EXPECT_THROW(NotificationListResponse::fromJson(Json::parse(R"({"notifications":[{"id":"a"},3]})")),
                 JsonReadError);
}

TEST_F(NotificationReadingTest, CountsOfBatchesAndSummariesMustBeIntegers)
{
    const NotificationBatchResult batch =
        NotificationBatchResult::fromJson(Json::parse(R"({"success_count":2,"errors":["x"]})"));
    EXPECT_EQ(batch.successCount, 2);
    EXPECT_EQ(batch.failureCount, 0);
    EXPECT_EQ(batch.errors, Nullable<QStringList>(QStringList{"x"}));
    EXPECT_FALSE(NotificationBatchResult::fromJson(Json::object()).errors);
    // Unlike the page counts, a batch count refuses 2.0 although its value is whole: the kind of
    // the number decides.
    EXPECT_THROW(NotificationBatchResult::fromJson(Json::parse(R"({"success_count":2.0})")), JsonReadError);
    EXPECT_THROW(NotificationSummary::fromJson(Json::parse(R"({"total_unread":"4"})")), JsonReadError);

    const NotificationSummary summary = NotificationSummary::fromJson(Json::parse(R"({"total_unread":4,"has_new":true})"));
    EXPECT_EQ(summary.totalUnread, 4);
    EXPECT_TRUE(summary.hasNew);
}

TEST_F(NotificationReadingTest, RequestsWriteTheirIdsUnderOneMember)
{
    EXPECT_EQ(jsonToText(MarkNotificationsReadRequest{{"a", "b"}}.toJson()), R"({"notification_ids":["a","b"]})");
    EXPECT_EQ(jsonToText(DeleteNotificationsRequest{{"c"}}.toJson()), R"({"notification_ids":["c"]})");
}

} // namespace
