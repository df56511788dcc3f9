/*
 * Does the part of printing, comparing and hashing that needs no templates: real numbers, names,
 * fallback text and untyped JSON. The JSON functions switch on the stored kind and call themselves
 * for nested values. jsonEqual and jsonHash belong together: values the first calls equal need the
 * same hash from the second, so a changed rule for one kind has to be carried into both. The
 * printing functions append to the string they are given and keep what it already holds.
 */
#include "records/value.h"

#include "records/json.h"

#include <boost/core/demangle.hpp>

#include <charconv>
#include <cmath>
#include <limits>

namespace mofan {

void appendReal(QString& out, double v)
{
    // The shortest round-trip form of a double has at most 24 characters, as in
    // -2.2250738585072014e-308, so the call cannot run out of room and res.ec is not checked.
    char buf[64];
    const auto res = std::to_chars(buf, buf + sizeof buf, v);
    // to_chars writes no terminating zero, so the length comes from res.ptr. 5.0 arrives as "5"
    // and gains ".0" below, while 1e22 arrives as "1e+22" and stays as it is.
    const std::string_view digits(buf, static_cast<std::size_t>(res.ptr - buf));
    out += QLatin1String(digits.data(), static_cast<qsizetype>(digits.size()));
    // Shortest round-trip digits drop the fraction of a whole number ("5"):
    // the printed form always shows one.
    if (digits.find_first_of(".e") == std::string_view::npos && digits.find("inf") == std::string_view::npos
        && digits.find("nan") == std::string_view::npos)
        out += QLatin1String(".0");
}

void appendName(QString& out, const char* name)
{
    std::string_view s(name);
    // The size test keeps a name that is just "_" from becoming empty. One underscore goes at
    // most: "a__" gives "a_".
    if (s.size() > 1 && s.back() == '_')
        s.remove_suffix(1);
    out += QLatin1String(s.data(), static_cast<qsizetype>(s.size()));
}

void appendGenericText(QString& out, const std::type_info& type)
{
    std::string name = boost::core::demangle(type.name());
    // Removes the qualifier wherever it occurs, also inside template arguments; 7 is its length.
    // Each pass shortens the name, so the loop ends.
    for (std::size_t pos; (pos = name.find("mofan::")) != std::string::npos;)
        name.erase(pos, 7);
    out += QLatin1String("Instance of '");
    out += QString::fromStdString(name);
    out += QLatin1Char('\'');
}

void printJson(QString& out, const Json& v)
{
    switch (v.type()) {
    case Json::value_t::null:
    case Json::value_t::discarded:
        out += QLatin1String("null");
        return;
    case Json::value_t::boolean:
        out += v.get<bool>() ? QLatin1String("true") : QLatin1String("false");
        return;
    case Json::value_t::number_integer:
        out += QString::number(v.get<std::int64_t>());
        return;
    case Json::value_t::number_unsigned:
        out += QString::number(v.get<std::uint64_t>());
        return;
    case Json::value_t::number_float:
        appendReal(out, v.get<double>());
        return;
    case Json::value_t::string: {
        // Text goes in without quotes or escapes, so the string "1" and the number 1 print alike
        // and the result cannot be parsed back.
        const auto& s = v.get_ref<const std::string&>();
        out += QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
        return;
    }
    case Json::value_t::array: {
        out += QLatin1Char('[');
        bool first = true;
        for (const auto& item : v) {
            if (!first)
                out += QLatin1String(", ");
            first = false;
            printJson(out, item);
        }
        out += QLatin1Char(']');
        return;
    }
    case Json::value_t::object: {
        out += QLatin1Char('{');
        bool first = true;
        for (const auto& [key, item] : v.items()) {
            if (!first)
                out += QLatin1String(", ");
            first = false;
            out += QString::fromStdString(key);
            out += QLatin1String(": ");
            printJson(out, item);
        }
        out += QLatin1Char('}');
        return;
    }
    case Json::value_t::binary: {
        out += QLatin1Char('[');
        bool first = true;
        // Bytes print as decimal numbers: the two bytes 1 and 255 give "[1, 255]".
        for (auto byte : v.get_binary()) {
            if (!first)
                out += QLatin1String(", ");
            first = false;
            out += QString::number(byte);
        }
        out += QLatin1Char(']');
        return;
    }
    }
}

namespace {

// Both limits are exact as doubles. The largest 64-bit integers are not and would round up to
// them, hence the strict "<" below.
constexpr double kTwo63 = 9223372036854775808.0;
constexpr double kTwo64 = 18446744073709551616.0;

bool realEqualsInteger(double d, std::int64_t i)
{
    // The range test must come before the cast, which is undefined for a value that does not fit;
    // NaN fails it too. Casting the real, not the integer, keeps the comparison exact:
    // 9007199254740993 as a double would round to 9007199254740992 and wrongly match it.
    return d >= -kTwo63 && d < kTwo63 && std::trunc(d) == d && static_cast<std::int64_t>(d) == i;
}

bool realEqualsUnsigned(double d, std::uint64_t u)
{
    return d >= 0 && d < kTwo64 && std::trunc(d) == d && static_cast<std::uint64_t>(d) == u;
}

// Exact numeric comparison across integer, unsigned and real kinds.
bool numbersEqual(const Json& a, const Json& b)
{
    using T = Json::value_t;
    const T ta = a.type();
    const T tb = b.type();
    if (ta == T::number_float && tb == T::number_float) {
        const double x = a.get<double>();
        const double y = b.get<double>();
        return x == y || (std::isnan(x) && std::isnan(y));
    }
    if (ta == T::number_float || tb == T::number_float) {
        const Json& real = ta == T::number_float ? a : b;
        const Json& other = ta == T::number_float ? b : a;
        const double d = real.get<double>();
        if (other.type() == T::number_integer)
            return realEqualsInteger(d, other.get<std::int64_t>());
        // Two reals have returned above, so the other number can only be unsigned here.
        return realEqualsUnsigned(d, other.get<std::uint64_t>());
    }
    if (ta == T::number_integer && tb == T::number_integer)
        return a.get<std::int64_t>() == b.get<std::int64_t>();
    if (ta == T::number_unsigned && tb == T::number_unsigned)
        return a.get<std::uint64_t>() == b.get<std::uint64_t>();
    // One side is signed and the other unsigned from here on. Without the sign test below, -1
    // would convert to 18446744073709551615 and equal that unsigned number.
    const Json& s = ta == T::number_integer ? a : b;
    const Json& u = ta == T::number_integer ? b : a;
    const std::int64_t i = s.get<std::int64_t>();
    return i >= 0 && static_cast<std::uint64_t>(i) == u.get<std::uint64_t>();
}

} // namespace

bool jsonEqual(const Json& a, const Json& b)
{
    if (&a == &b)
        return true;
    // Numbers go first because the kind test below would part the integer 5 from 5.0.
    if (a.is_number() && b.is_number())
        return numbersEqual(a, b);
    if (a.type() != b.type())
        return false;
    switch (a.type()) {
    case Json::value_t::array: {
        if (a.size() != b.size())
            return false;
        for (std::size_t i = 0; i < a.size(); ++i)
            if (!jsonEqual(a[i], b[i]))
                return false;
        return true;
    }
    case Json::value_t::object: {
        if (a.size() != b.size())
            return false;
        // Keys are unique, so with equal sizes a search in one direction is enough.
        for (const auto& [key, item] : a.items()) {
            const auto it = b.find(key);
            if (it == b.end() || !jsonEqual(item, *it))
                return false;
        }
        return true;
    }
    default:
        return a == b;
    }
}

std::size_t jsonHash(const Json& v)
{
    switch (v.type()) {
    case Json::value_t::null:
    case Json::value_t::discarded:
        return kNullHash;
    case Json::value_t::boolean:
        return hashValue(v.get<bool>());
    case Json::value_t::number_integer:
        // The three number kinds use three hash functions, which have to agree wherever
        // numbersEqual does: 5, unsigned 5 and 5.0 need one hash.
        return hashInteger(v.get<std::int64_t>());
    case Json::value_t::number_unsigned:
        return hashUnsigned(v.get<std::uint64_t>());
    case Json::value_t::number_float:
        return hashReal(v.get<double>());
    case Json::value_t::string:
        return std::hash<std::string>()(v.get_ref<const std::string&>());
    case Json::value_t::array: {
        // Starts from the same constant as the list branch of hashValue; an empty array hashes to
        // just that.
        std::size_t h = 0x4c697374ULL;
        for (const auto& item : v)
            h = hashCombine(h, jsonHash(item));
        return h;
    }
    case Json::value_t::object: {
        // Unsigned addition gives the same sum in any order, and overflow simply wraps. Key and
        // item are combined before they are added, so swapping the values of two keys still
        // changes what is summed.
        std::size_t sum = 0;
        for (const auto& [key, item] : v.items())
            sum += static_cast<std::size_t>(mixHash(hashCombine(std::hash<std::string>()(key), jsonHash(item))));
        return hashCombine(0x4d6170ULL, sum);
    }
    case Json::value_t::binary: {
        std::size_t h = 0x42696eULL;
        for (auto byte : v.get_binary())
            h = hashCombine(h, byte);
        return h;
    }
    }
    return 0;
}

} // namespace mofan
