#pragma once
// Counts and statistics as the overview cards and topic searches write them:
// plain below ten thousand, then in units of ten thousand and of a hundred
// million. The unit texts belong to the interface language, so the caller
// hands them in (kit/i18n/count_units.h gives the translated ones).
#include "records/json_fwd.h"

#include <QString>

#include <cstdint>

namespace mofan {

struct CountUnits {
    QString tenThousand;
    QString hundredMillion;
};

// Below 10000 (negative counts too) the count in digits; up to 99999999 the
// count in ten thousands, above it in hundred millions, each whole or with
// one decimal (the nearest: 99999999 is "10000.0" ten thousands), followed by
// the unit's text.
QString formatCount(std::int64_t count, const CountUnits& units);

// An integer through formatCount; a fractional number with exactly two
// decimals (never shortened with a unit); anything else (null, text, object,
// a missing value) "--".
QString formatStatValue(const Json& value, const CountUnits& units);

} // namespace mofan
