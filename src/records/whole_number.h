#pragma once
// The integer part of a JSON number as the WholeNumber readers of
// json_read.h and json_dom_read.h keep it: held at the ends of the 64-bit
// range, NaN as 0. Used inside records/ only.
#include <cmath>
#include <cstdint>

namespace mofan {

inline std::int64_t wholeNumberOfUnsigned(std::uint64_t n)
{
    return n > std::uint64_t(INT64_MAX) ? INT64_MAX : std::int64_t(n);
}

inline std::int64_t wholeNumberOfReal(double d)
{
    if (std::isnan(d))
        return 0;
    if (d >= 9223372036854775807.0)
        return INT64_MAX;
    if (d <= -9223372036854775808.0)
        return INT64_MIN;
    return static_cast<std::int64_t>(d);
}

} // namespace mofan
