/*
 * Checks how a byte count becomes text with two decimals: zero and below give "0B", without
 * decimals or a space, and the unit stops growing at TB.
 */
#include "settings/models/format_cache_size.h"

#include <gtest/gtest.h>

using namespace mofan;

TEST(FormatCacheSize, TwoDecimalsInTheLargestUnitReachedUpToTerabytes)
{
    constexpr qint64 kKb = 1024;
    const struct {
        qint64 bytes;
        const char* text;
    } cases[] = {
        {-5, "0B"},
        {0, "0B"},
        {1, "1.00 B"},
        {1023, "1023.00 B"},
        {kKb, "1.00 KB"},
        {1536, "1.50 KB"},
        {kKb * kKb - 1, "1024.00 KB"},
        {kKb * kKb, "1.00 MB"},
        {5 * kKb * kKb * kKb / 2, "2.50 GB"},
        {kKb * kKb * kKb * kKb, "1.00 TB"},
        {kKb * kKb * kKb * kKb * kKb, "1024.00 TB"},
        {3 * kKb * kKb * kKb * kKb * kKb, "3072.00 TB"},
    };
    // The unit is chosen before rounding: 1024 * 1024 - 1 bytes is still below 1 MB, so it stays
    // 1023.999 KB and prints as 1024.00 KB.
    for (const auto& c : cases)
        EXPECT_EQ(formatCacheSize(c.bytes), QString::fromLatin1(c.text)) << c.bytes;
}
