/*
 * Checks how time texts are turned into local date and time, by running one table of inputs in two
 * time zones.
 */
#include "core/format/format_date_time_text.h"
#include "support/scoped_time_zone.h"

#include <gtest/gtest.h>

using namespace mofan;

TEST(FormatDateTimeTextTest, ConvertsZonedTimesToLocalTimeAndKeepsLocalOnes)
{
    struct Case {
        const char* text;
        const char* inShanghai;
        const char* inNewYork; // UTC-4 in May
    };
    // A zone in the text shifts the time: 08:00 at +08:00 is midnight UTC, which is 20:00 of the
    // day before in New York. Without a zone the time stays as written in both places. Fractions
    // of a second are dropped, and impossible dates give an empty text.
    const Case cases[] = {
        {"2024-05-01T08:00:00Z", "2024-05-01 16:00:00", "2024-05-01 04:00:00"},
        {"2024-05-01T08:00:00.123Z", "2024-05-01 16:00:00", "2024-05-01 04:00:00"},
        {"2024-05-01 08:00:00Z", "2024-05-01 16:00:00", "2024-05-01 04:00:00"},
        {"2024-05-01T08:00:00+08:00", "2024-05-01 08:00:00", "2024-04-30 20:00:00"},
        {"2024-05-01T23:30:00-02:00", "2024-05-02 09:30:00", "2024-05-01 21:30:00"},
        {"2024-05-01 08:00:00", "2024-05-01 08:00:00", "2024-05-01 08:00:00"},
        {"2024-05-01T08:00:00.5", "2024-05-01 08:00:00", "2024-05-01 08:00:00"},
        {"", "", ""},
        {"yesterday", "", ""},
        {"2024-13-01T08:00:00Z", "", ""},
        {"2024-05-01T08:61:00Z", "", ""},
    };
    for (const bool shanghai : {true, false}) {
        // Lives for one pass of the loop, so each zone applies to its own cases only.
        test::ScopedTimeZone zone(shanghai ? "Asia/Shanghai" : "America/New_York");
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(shanghai ? "Shanghai: " : "New York: ") + c.text);
            EXPECT_EQ(formatDateTimeText(QString::fromUtf8(c.text)), shanghai ? c.inShanghai : c.inNewYork);
        }
    }
}
