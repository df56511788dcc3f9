// ISO-8601 times keep the zone their text gives, and write back to that text.
#include "records/iso_date_time.h"
#include "records/iso_instant.h"

#include "support/scoped_time_zone.h"

#include <gtest/gtest.h>

#include <QtCore/QHash>

#include <vector>

namespace mofan {
namespace {

// Every text here is in the written form, so it must come back unchanged.
struct IsoRoundTripCase {
    const char* text;
    // Z reads as Qt::UTC but +00:00 as Qt::TimeZone, although both are zero seconds from UTC.
    // Without that difference the two texts could not both come back unchanged.
    Qt::TimeSpec zoneKind;
    int offsetSeconds; // of the value itself; ignored for local time
    // Date and time as written in the text, not as in UTC: the first row is 23:30 on the 7th in
    // UTC, but expects 07:30 on the 8th.
    QDate date;
    QTime time;
};

// A minus sign covers the minutes too, so -05:30 is -(18000 + 1800) = -19800 seconds, not -16200.
const IsoRoundTripCase kIsoRoundTripCases[] = {
    {"2025-03-08T07:30:00.000+08:00", Qt::TimeZone, 8 * 3600, {2025, 3, 8}, {7, 30}},
    {"2025-03-08T01:02:03.000+08:00", Qt::TimeZone, 8 * 3600, {2025, 3, 8}, {1, 2, 3}},
    {"2025-03-08T07:30:00.000Z", Qt::UTC, 0, {2025, 3, 8}, {7, 30}},
    {"2025-03-08T07:30:00.000-05:30", Qt::TimeZone, -(5 * 3600 + 30 * 60), {2025, 3, 8}, {7, 30}},
    {"2025-03-08T07:30:00.000+00:00", Qt::TimeZone, 0, {2025, 3, 8}, {7, 30}},
    {"2025-12-31T23:59:59.123+08:00", Qt::TimeZone, 8 * 3600, {2025, 12, 31}, {23, 59, 59, 123}},
    {"2025-03-08T07:30:00.050Z", Qt::UTC, 0, {2025, 3, 8}, {7, 30, 0, 50}},
    {"2025-03-08T07:30:00.000", Qt::LocalTime, 0, {2025, 3, 8}, {7, 30}},
    {"2025-03-08T07:30:00.999", Qt::LocalTime, 0, {2025, 3, 8}, {7, 30, 0, 999}},
};

TEST(IsoDateTime, ReadsInTheTextsZoneAndWritesTheSameText)
{
    // West of UTC and east of it: neither changes what a text with a zone reads as.
    for (const char* machineZone : {"Asia/Shanghai", "America/New_York"}) {
        // Has to stay alive for the whole inner loop, since the rows without a zone are read as
        // local time of this machine zone.
        test::ScopedTimeZone zone(machineZone);
        for (const IsoRoundTripCase& c : kIsoRoundTripCases) {
            SCOPED_TRACE(std::string(machineZone) + " " + c.text);
            const std::optional<QDateTime> read = parseIsoDateTime(QString::fromLatin1(c.text));
            // ASSERT leaves the test on failure, which keeps the lines below from dereferencing an
            // empty optional.
            ASSERT_TRUE(read.has_value());
            EXPECT_EQ(read->timeSpec(), c.zoneKind);
            EXPECT_EQ(read->date(), c.date);
            EXPECT_EQ(read->time(), c.time);
            // For local rows the offset follows the machine zone, +8 hours in Shanghai and -5 in
            // New York on that day, so no single number in the table could match.
            if (c.zoneKind != Qt::LocalTime) {
                EXPECT_EQ(read->offsetFromUtc(), c.offsetSeconds);
            }
            EXPECT_EQ(isoDateTimeText(*read), QString::fromLatin1(c.text));
        }
    }
}

TEST(IsoDateTime, OtherFormsReadToTheSameInstantAndZone)
{
    test::ScopedTimeZone zone("America/New_York");
    struct Case {
        const char* text;
        const char* written;
    };
    // The written form fills in what a text leaves out: missing seconds become 00, .5 becomes
    // .500, a bare day becomes midnight and +08 becomes +08:00. Six fraction digits shrink to
    // three. A text without a zone stays without one.
    const Case cases[] = {
        {"2025-03-08T07:30:00+08:00", "2025-03-08T07:30:00.000+08:00"},
        {"2025-03-08 07:30+0800", "2025-03-08T07:30:00.000+08:00"},
        {"2025-03-08T07:30+08", "2025-03-08T07:30:00.000+08:00"},
        {"2025-03-08T07:30:00.5-05:30", "2025-03-08T07:30:00.500-05:30"},
        {"2025-03-08T07:30:00,123456Z", "2025-03-08T07:30:00.123Z"},
        {"2025-03-08T07:30:00Z", "2025-03-08T07:30:00.000Z"},
        {"2025-03-08 07:30:00", "2025-03-08T07:30:00.000"},
        {"2025-03-08", "2025-03-08T00:00:00.000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const std::optional<QDateTime> read = parseIsoDateTime(QString::fromLatin1(c.text));
        ASSERT_TRUE(read.has_value());
        EXPECT_EQ(isoDateTimeText(*read), QString::fromLatin1(c.written));
        // QDateTime's == compares instants and not zones, so this shows the instant survives; the
        // zone is covered by the text comparison above.
        EXPECT_EQ(*parseIsoDateTime(QString::fromLatin1(c.written)), *read);
    }
}

TEST(IsoDateTime, AnOffsetKeepsItsOwnDateWhereUtcHasAnother)
{
    // 07:30 at +08:00 is still the 7th in UTC; the value's own date is the 8th.
    for (const char* machineZone : {"Asia/Shanghai", "America/Los_Angeles", "UTC"}) {
        test::ScopedTimeZone zone(machineZone);
        SCOPED_TRACE(machineZone);
        const QDateTime read = *parseIsoDateTime(u"2025-03-08T07:30:00+08:00");
        EXPECT_EQ(read.date(), QDate(2025, 3, 8));
        EXPECT_EQ(read.toUTC().date(), QDate(2025, 3, 7));
        // Formatting uses the value's own offset, so the machine zone must not shift the clock
        // time shown.
        EXPECT_EQ(read.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")), "2025-03-08 07:30:00");
    }
}

TEST(IsoDateTime, TheSameInstantInTwoZonesIsEqualWithTheSameHash)
{
    const QDateTime shanghai = *parseIsoDateTime(u"2025-03-08T07:30:00+08:00");
    const QDateTime utc = *parseIsoDateTime(u"2025-03-07T23:30:00Z");
    // 07:30 minus eight hours is 23:30 on the day before. Equal values must also share a qHash, or
    // a QHash keyed by times would hold one instant twice.
    EXPECT_EQ(shanghai, utc);
    EXPECT_EQ(qHash(shanghai), qHash(utc));
    EXPECT_NE(shanghai, *parseIsoDateTime(u"2025-03-08T07:30:00Z"));
}

TEST(IsoDateTime, ImpossibleTextsDoNotParse)
{
    // Both parsers must refuse the same texts: days and hours that do not exist, offsets out of
    // range, two zones, missing digits, dangling separators and digits outside ASCII. Some near
    // misses are valid: an offset may omit its minutes but a time may not, and one trailing
    // newline is accepted in the next test while two are refused here.
    for (const char* text : {"yesterday", "2024-02-30", "2024-05-01T25:00", "2024-05-01T24:00:00",
                             "2024-05-01T08:00+24:00", "2024-05-01T08:00+08:60", "2024-05-01T08:00Z+08:00", "",
                             "2024-5-01", "2024-05-01T08", "2024-05-01T08:00:", "2024-05-01T08:00:00.",
                             "2024-05-01T08:00+08:", "2024-05-01T08:00+8", "2024-05-01x", "２０２４-05-01",
                             "2024-05-01T08:00\n\n"}) {
        SCOPED_TRACE(text);
        // fromUtf8 matters for the full-width digits; fromLatin1 would split them into unrelated
        // characters and the row would no longer test foreign digits.
        EXPECT_FALSE(parseIsoDateTime(QString::fromUtf8(text)).has_value());
        EXPECT_FALSE(parseIsoInstantMs(QString::fromUtf8(text)).has_value());
    }
}

TEST(IsoDateTime, TheInstantAloneIsTheSameInstant)
{
    for (const char* machineZone : {"Asia/Shanghai", "America/New_York"}) {
        test::ScopedTimeZone zone(machineZone);
        std::vector<QString> texts;
        for (const IsoRoundTripCase& c : kIsoRoundTripCases)
            texts.push_back(QString::fromLatin1(c.text));
        // These add a day with a zone, far offsets and a time before 1970.
        // 1969-12-31T23:59:59.999Z is -1 ms, so a negative result has to count as a valid instant.
        for (const char* text : {"2025-03-08 07:30+0800", "2025-03-08T07:30+08", "2025-03-08T07:30:00,123456Z",
                                 "2025-03-08", "2025-03-08Z", "1969-12-31T23:59:59.999Z", "2025-03-08T07:30:00Z\n",
                                 "2025-03-08T07:30:00+14:00", "2025-03-08T07:30:00-23:59"})
            texts.push_back(QString::fromLatin1(text));
        for (const QString& text : texts) {
            SCOPED_TRACE(std::string(machineZone) + " " + text.toStdString());
            const std::optional<QDateTime> read = parseIsoDateTime(text);
            ASSERT_TRUE(read.has_value());
            // Compares optionals, so an empty result fails as a wrong one does. Texts without a
            // zone depend on the machine zone, and both parsers must apply it alike.
            EXPECT_EQ(parseIsoInstantMs(text), std::optional<qint64>(read->toMSecsSinceEpoch()));
        }
    }
}

} // namespace
} // namespace mofan
