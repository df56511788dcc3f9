#pragma once
// Hash building blocks shared by records, JSON values and value records.
// Numbers hash by numeric value: an integral real hashes like the integer, so
// 1 and 1.0 (equal by the records' rule) hash alike.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>

namespace mofan {

inline constexpr std::size_t kNullHash = 0x6e756c6cULL; // hash of an absent value

inline constexpr std::uint64_t mixHash(std::uint64_t x)
{
    // splitmix64 finaliser
    x += 0x9e3779b97f4a7c15ULL;
    x = (x ^ (x >> 30)) * 0xbf58476d1ce4e5b9ULL;
    x = (x ^ (x >> 27)) * 0x94d049bb133111ebULL;
    return x ^ (x >> 31);
}

// Order-sensitive combination: swapping two hashes changes the result.
inline constexpr std::size_t hashCombine(std::size_t seed, std::size_t h)
{
    return static_cast<std::size_t>(mixHash(seed ^ (h + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2))));
}

inline std::size_t hashInteger(std::int64_t v)
{
    return static_cast<std::size_t>(mixHash(static_cast<std::uint64_t>(v)));
}

inline std::size_t hashReal(double v)
{
    if (std::isnan(v))
        return 0x4e614eULL;
    if (v >= -9223372036854775808.0 && v < 9223372036854775808.0 && std::trunc(v) == v)
        return hashInteger(static_cast<std::int64_t>(v)); // also folds -0.0 into 0
    std::uint64_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    return static_cast<std::size_t>(mixHash(bits ^ 0x5265616cULL));
}

inline std::size_t hashUnsigned(std::uint64_t v)
{
    if (v <= static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()))
        return hashInteger(static_cast<std::int64_t>(v));
    const double d = static_cast<double>(v);
    if (d < 18446744073709551616.0 && static_cast<std::uint64_t>(d) == v)
        return hashReal(d);
    return static_cast<std::size_t>(mixHash(v ^ 0x556e7369ULL));
}

} // namespace mofan
