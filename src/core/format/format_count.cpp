/*
 * Shortens counts to units and writes JSON statistics as text. formatStatValue picks by JSON
 * number type and sends integers to formatCount, which picks the unit by size and leaves the
 * rounding to countInUnits.
 */
#include "core/format/format_count.h"

#include "records/json.h"

#include <limits>

namespace mofan {

namespace {

constexpr std::int64_t kCountTenThousand = 10000;
constexpr std::int64_t kCountHundredMillion = 100000000;

// 20000 in ten thousands gives "2" and 12345 gives "1.2", each followed by unitText.
QString countInUnits(std::int64_t count, std::int64_t unit, const QString& unitText)
{
    // A whole quotient is told by the remainder, not by the real number,
    // which could round 99999.99 ten thousands up to a whole one.
    if (count % unit == 0)
        return QString::number(count / unit) + unitText;
    return QString::number(double(count) / double(unit), 'f', 1) + unitText;
}

} // namespace

QString formatCount(std::int64_t count, const CountUnits& units)
{
    if (count < kCountTenThousand)
        return QString::number(count);
    if (count < kCountHundredMillion)
        return countInUnits(count, kCountTenThousand, units.tenThousand);
    return countInUnits(count, kCountHundredMillion, units.hundredMillion);
}

QString formatStatValue(const Json& value, const CountUnits& units)
{
    // Must come before is_number_integer, which is true for unsigned numbers as well.
    if (value.is_number_unsigned()) {
        const auto count = value.get<std::uint64_t>();
        // Above the signed maximum the cast would turn negative and print as a plain negative
        // count, so the value is capped.
        const auto largest = std::uint64_t(std::numeric_limits<std::int64_t>::max());
        return formatCount(std::int64_t(count > largest ? largest : count), units);
    }
    if (value.is_number_integer())
        return formatCount(value.get<std::int64_t>(), units);
    if (value.is_number_float())
        return QString::number(value.get<double>(), 'f', 2);
    return QStringLiteral("--");
}

} // namespace mofan
