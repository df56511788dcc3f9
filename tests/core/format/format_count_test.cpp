// Counts in units of ten thousand and a hundred million, and the statistic
// values of the overview cards.
#include "core/format/format_count.h"

#include "records/json.h"

#include <gtest/gtest.h>

using namespace mofan;

namespace {
// The caller's texts for ten thousand and a hundred million, shared by both tests that format
// Chinese counts.
const CountUnits kFormatCountUnits{QStringLiteral("万"), QStringLiteral("亿")};
} // namespace

TEST(FormatCountTest, PlainBelowTenThousandThenInUnitsWithOneDecimalUnlessWhole)
{
    // The unit follows from the raw count, before rounding: 99999999 / 10000 = 9999.9999 becomes
    // 10000.0 and does not move up to the next unit. The decimal is dropped only when the division
    // is exact, so 19999 keeps its ".0" while 120000 does not. Negative counts stay plain.
    const std::pair<std::int64_t, const char*> cases[] = {
        {-20000, "-20000"},
        {0, "0"},
        {9999, "9999"},
        {10000, "1万"},
        {15000, "1.5万"},
        {19999, "2.0万"},
        {120000, "12万"},
        {99999999, "10000.0万"},
        {100000000, "1亿"},
        {123456789, "1.2亿"},
        {250000000, "2.5亿"},
        {1000000000000, "10000亿"},
    };
    for (const auto& [count, text] : cases)
        EXPECT_EQ(formatCount(count, kFormatCountUnits), QString::fromUtf8(text)) << count;
}

TEST(FormatCountTest, TheUnitTextsAreTheCallers)
{
    EXPECT_EQ(formatCount(15000, {QStringLiteral("w"), QStringLiteral("y")}), QStringLiteral("1.5w"));
    EXPECT_EQ(formatCount(300000000, {QStringLiteral("w"), QStringLiteral("y")}), QStringLiteral("3y"));
}

TEST(FormatStatValueTest, IntegersAsCountsFractionsWithTwoDecimalsAnythingElseDashes)
{
    // The JSON type decides, not the value: 12 is a count, but 12.0 is a fraction and gets two
    // decimals. Fractions are not put into units, and neither the text "12" nor true is read as a
    // number.
    const std::pair<Json, const char*> cases[] = {
        {Json(12), "12"},
        {Json(std::uint64_t(15000)), "1.5万"},
        {Json(123456789), "1.2亿"},
        {Json(1234.5), "1234.50"},
        {Json(123456.789), "123456.79"},
        {Json(12.0), "12.00"},
        {Json(-0.5), "-0.50"},
        {Json(), "--"},
        {Json("12"), "--"},
        {Json(true), "--"},
        {Json::object({{"a", 1}}), "--"},
        {Json::array({1}), "--"},
    };
    for (const auto& [value, text] : cases)
        EXPECT_EQ(formatStatValue(value, kFormatCountUnits), QString::fromUtf8(text)) << value.dump();
}
