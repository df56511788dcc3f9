/*
 * Checks the texts for file sizes and for Chinese dates, each from plain input values.
 */
#include "core/format/format_chinese_date.h"
#include "core/format/format_file_size.h"
#include "support/scoped_time_zone.h"

#include <gtest/gtest.h>

using namespace mofan;

TEST(FormatFileSizeTest, PicksTheUnitByBase1024AndKeepsTrailingZeros)
{
    constexpr std::int64_t kMiB = 1024 * 1024;
    // The unit is picked before rounding: 1048575 is one byte short of a megabyte and shows as
    // 1024.0 KB. Gigabytes are the largest unit and have two decimals, so the largest value gives
    // 2^63 / 2^30 = 8589934592. Negative sizes count as zero.
    const std::pair<std::int64_t, const char*> cases[] = {
        {-1, "0 B"},
        {0, "0 B"},
        {512, "512 B"},
        {1023, "1023 B"},
        {1024, "1.0 KB"},
        {1536, "1.5 KB"},
        {1048575, "1024.0 KB"},
        {1048576, "1.0 MB"},
        {1023 * kMiB + kMiB / 2, "1023.5 MB"},
        {1073741824, "1.00 GB"},
        {1280 * kMiB, "1.25 GB"},
        {5 * 1024 * kMiB, "5.00 GB"},
        {INT64_MAX, "8589934592.00 GB"},
    };
    for (const auto& [bytes, text] : cases)
        EXPECT_EQ(formatFileSize(bytes), QString::fromUtf8(text)) << bytes;
}

TEST(FormatChineseDateTest, ShowsTheLocalDateOfTheTime)
{
    // The zone decides the day: 20:30 UTC is 04:30 on the next day in Shanghai.
    test::ScopedTimeZone zone("Asia/Shanghai");
    EXPECT_EQ(formatChineseDate(QStringLiteral("2024-05-01T20:30:00Z")), QStringLiteral("2024年05月02"));
    EXPECT_EQ(formatChineseDate(QStringLiteral("2024-05-01 08:00:00")), QStringLiteral("2024年05月01"));
    EXPECT_EQ(formatChineseDate(QStringLiteral("not a date")), QString());
    EXPECT_EQ(formatChineseDate(QString()), QString());
}
