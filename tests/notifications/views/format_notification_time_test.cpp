// The age of a notification as its views write it.
#include "notifications/views/format_notification_time.h"

#include "notifications/models/notification.h"

#include "core/clock/fake_clock.h"
#include "records/json.h"
#include "support/kit_test_util.h"
#include "support/scoped_time_zone.h"

#include <gtest/gtest.h>

using namespace mofan;

namespace {

// Checks the text that stands for a notification's age against a fake clock, so each expected
// string follows from two known times. The first test goes through the fixture's helper, which
// fills in nothing but createdAt; the last one starts from JSON, so the offset in the text passes
// through parsing as well. Tests that depend on the machine's zone set it with a scoped object
// before they make or format a time.
class FormatNotificationTimeTest : public test::WithFakeClock {
protected:
    QString ageOf(const QDateTime& created) const
    {
        Notification notification;
        notification.createdAt = created;
        return formatNotificationTime(notification);
    }
};

TEST_F(FormatNotificationTimeTest, CountsWholeUnitsAndGivesTheDateFromAWeekOn)
{
    constexpr qint64 s = 1000;
    constexpr qint64 min = 60 * s;
    constexpr qint64 h = 60 * min;
    constexpr qint64 d = 24 * h;
    struct Case {
        qint64 ago;
        const char* text;
    };
    // The clock stands at 2024-01-01 00:00 UTC.
    const Case cases[] = {
        {0, "刚刚"},
        {59 * s, "刚刚"},
        {90 * s, "1分钟前"},
        {59 * min + 59 * s, "59分钟前"},
        {60 * min, "1小时前"},
        {23 * h + 59 * min, "23小时前"},
        {24 * h, "1天前"},
        {6 * d + 23 * h, "6天前"},
        {7 * d, "12/25"},
        {300 * d, "3/7"},
        {-h, "刚刚"},
    };
    // Each time is built backwards from the clock: 300 days before 2024-01-01 is 2023-03-07, hence
    // "3/7". Units are cut, not rounded, so 90 s gives one minute. The negative case lies an hour
    // in the future and reads like a new one.
    for (const Case& c : cases)
        EXPECT_EQ(ageOf(clock->now().toUTC().addMSecs(-c.ago)), c.text) << c.ago;
}

TEST_F(FormatNotificationTimeTest, TheDateIsTakenInTheZoneTheTimeWasGivenIn)
{
    test::ScopedTimeZone zone("Asia/Shanghai");
    const QDateTime utcEvening(QDate(2023, 3, 7), QTime(20, 0), Qt::UTC); // 3/8 in Shanghai
    EXPECT_EQ(ageOf(utcEvening), "3/7");
    // Qt::LocalTime is read in the scoped zone, so zone must be in place first: 01:00 in Shanghai
    // is 17:00 UTC the day before.
    const QDateTime localMorning(QDate(2023, 3, 8), QTime(1, 0), Qt::LocalTime); // 3/7 in UTC
    EXPECT_EQ(ageOf(localMorning), "3/8");
}

TEST_F(FormatNotificationTimeTest, ATimeReadWithAnOffsetShowsTheDateOfThatOffsetOnAnyMachine)
{
    clock->setNow(QDateTime(QDate(2025, 3, 20), QTime(8, 0), Qt::UTC)); // twelve days on
    struct Case {
        const char* createdAt;
        const char* text;
    };
    const Case cases[] = {
        {"2025-03-08T07:30:00+08:00", "3/8"}, // the 7th in UTC
        {"2025-03-07T23:30:00Z", "3/7"}, // the 8th in Shanghai
        {"2025-03-07T20:00:00-05:30", "3/7"}, // the 8th in UTC
        {"2025-03-08T00:30:00+00:00", "3/8"}, // the 7th in Los Angeles
    };
    // Two zones on either side of UTC make a conversion to machine time show up as a wrong day in
    // at least one pass.
    for (const char* machineZone : {"Asia/Shanghai", "America/Los_Angeles"}) {
        test::ScopedTimeZone zone(machineZone);
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(machineZone) + " " + c.createdAt);
            const std::string json = std::string(R"({"created_at":")") + c.createdAt + "\"}";
            EXPECT_EQ(formatNotificationTime(Notification::fromJson(Json::parse(json))), c.text);
        }
    }
}

} // namespace
