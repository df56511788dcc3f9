// The day labels of the history and the grouping of creations under them,
// against a fixed "now", in a zone of UTC+8 (dates are local dates).
#include "instant_creation/result/models/creation_day_groups.h"

#include "records/iso_date_time.h"
#include "support/scoped_time_zone.h"

#include <gtest/gtest.h>

namespace mofan {
namespace {

// 2024-06-15 09:30 UTC is 17:30 in Shanghai.
const QDateTime kGroupsNow = QDateTime(QDate(2024, 6, 15), QTime(9, 30), Qt::UTC);

QString hoursAgo(double hours)
{
    return isoDateTimeText(kGroupsNow.addMSecs(qint64(-hours * 3600 * 1000)));
}

TDWIMAiRagCreation dayCreation(const QString& id, const Nullable<QString>& createdAt)
{
    TDWIMAiRagCreation creation;
    creation.id = id;
    creation.createdAt = createdAt;
    return creation;
}

class CreationDayGroupsTest : public ::testing::Test {
protected:
    test::ScopedTimeZone zone_{"Asia/Shanghai"};
};

TEST_F(CreationDayGroupsTest, WholeDaysBackFromNowNameTheDay)
{
    struct Case {
        QString time;
        QString label;
    };
    const Case cases[] = {
        {hoursAgo(0), "今天"},
        {hoursAgo(23), "今天"},
        {hoursAgo(23.99), "今天"},
        {hoursAgo(24), "昨天"},
        {hoursAgo(47), "昨天"},
        {hoursAgo(48), "2天前"},
        {hoursAgo(29 * 24), "29天前"},
        {hoursAgo(30 * 24 - 0.01), "29天前"},
        {hoursAgo(30 * 24), "2024-05-16"},
        // 16:30 UTC is past midnight in Shanghai: the local date shows.
        {"2024-05-01T16:30:00Z", "2024-05-02"},
        {"2023-05-12 09:00:00", "2023-05-12"},
        // Ahead of now, by a little or by days: still today.
        {hoursAgo(-1), "今天"},
        {hoursAgo(-72), "今天"},
        // The instant counts, whatever zone the text gives.
        {"2024-06-15T08:00:00+08:00", "今天"},
        {"2024-06-14T09:30:00-08:00", "今天"},
        {"2024-06-14T09:30:00+08:00", "昨天"},
        // No time, or one that does not read: made now.
        {"", "今天"},
        {"gestern", "今天"},
        {"2024-02-30T10:00:00Z", "今天"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.time.toStdString());
        EXPECT_EQ(historyDayLabel(c.time, kGroupsNow), c.label);
    }
}

TEST_F(CreationDayGroupsTest, CalendarDaysPlayNoPart)
{
    // 20 hours old, made yesterday evening.
    const QDateTime now(QDate(2024, 6, 15), QTime(8, 0));
    const QDateTime evening(QDate(2024, 6, 14), QTime(12, 0));
    EXPECT_EQ(historyDayLabel(isoDateTimeText(evening), now), QStringLiteral("今天"));
    EXPECT_EQ(historyDayLabel(evening, now), QStringLiteral("今天"));
    EXPECT_EQ(historyDayLabel(evening.addSecs(-4 * 3600), now), QStringLiteral("昨天"));
}

TEST_F(CreationDayGroupsTest, TheCreationDateIsTheLocalDateOrNothing)
{
    EXPECT_EQ(formatCreationDate("2024-03-01T23:30:00Z"), QStringLiteral("2024-03-02"));
    EXPECT_EQ(formatCreationDate("2024-03-01 10:00:00"), QStringLiteral("2024-03-01"));
    EXPECT_EQ(formatCreationDate("2024-02-30T10:00:00Z"), QString());
    EXPECT_EQ(formatCreationDate(""), QString());
}

TEST_F(CreationDayGroupsTest, OneGroupPerLabelWhereItsFirstCreationStands)
{
    const QList<TDWIMAiRagCreation> creations{
        dayCreation("9", hoursAgo(1)),          dayCreation("8", hoursAgo(30)),
        dayCreation("7", hoursAgo(2)),          dayCreation("6", hoursAgo(40)),
        dayCreation("5", Nullable<QString>()),  dayCreation("4", hoursAgo(5 * 24)),
        dayCreation("3", hoursAgo(60 * 24)),    dayCreation("2", hoursAgo(60 * 24 + 0.05)),
        dayCreation("1", hoursAgo(3)),
    };
    const QList<CreationDayGroup> groups = groupCreationsByDay(creations, kGroupsNow);
    QStringList labels;
    QList<QStringList> ids;
    for (const CreationDayGroup& group : groups) {
        labels << group.label;
        QStringList of;
        for (const qsizetype position : group.positions)
            of << creations[position].id;
        ids << of;
    }
    EXPECT_EQ(labels, (QStringList{"今天", "昨天", "5天前", "2024-04-16"}));
    EXPECT_EQ(ids, (QList<QStringList>{{"9", "7", "5", "1"}, {"8", "6"}, {"4"}, {"3", "2"}}));
    EXPECT_TRUE(groupCreationsByDay({}, kGroupsNow).isEmpty());
}

TEST(CreationDayGroupsZonesTest, OldCreationsAroundAChangeOfSummerTimeGetTheirLocalDates)
{
    // New York moved its clocks on 2024-03-10 at 07:00 UTC and back on
    // 2024-11-03 at 06:00 UTC: every 20 minutes around both, listed under the
    // local date each instant has.
    test::ScopedTimeZone zone("America/New_York");
    const QDateTime now(QDate(2025, 6, 15), QTime(12, 0), Qt::UTC);
    QList<TDWIMAiRagCreation> creations;
    QStringList expected;
    for (const QDate day : {QDate(2024, 3, 6), QDate(2024, 10, 30)}) {
        const QDateTime start(day, QTime(0, 0), Qt::UTC);
        for (int step = 0; step < 8 * 72; ++step) {
            const QDateTime at = start.addSecs(qint64(step) * 20 * 60);
            creations.append(dayCreation(QString::number(step), isoDateTimeText(at)));
            const QString date = at.toLocalTime().date().toString(QStringLiteral("yyyy-MM-dd"));
            if (!expected.contains(date))
                expected << date;
        }
    }
    const QList<CreationDayGroup> groups = groupCreationsByDay(creations, now);
    QStringList labels;
    for (const CreationDayGroup& group : groups) {
        labels << group.label;
        for (const qsizetype position : group.positions) {
            const QString local = parseIsoDateTime(*creations[position].createdAt)->toLocalTime().date().toString(
                QStringLiteral("yyyy-MM-dd"));
            ASSERT_EQ(group.label, local) << creations[position].createdAt->toStdString();
        }
    }
    EXPECT_EQ(labels, expected);
}

} // namespace
} // namespace mofan
