#pragma once
// Enumerations: `enum class` plus one name table line, which gives the printed
// form "Type.value" and the look-up by value name used when reading JSON.
//
//   enum class TaskStatus { scheduled, inProgress, completed };
//   MOFAN_ENUM(TaskStatus, scheduled, inProgress, completed)
//
// List the values in declaration order (the look-up takes the first match in
// that order). A value named after a C++ keyword carries a trailing '_'
// (`delete_`) and is printed and looked up without it.
#include "records/json_fwd.h"
#include "records/maybe.h"
#include "records/value.h"

#include <QtCore/QString>
#include <boost/describe/enum.hpp>

#include <array>
#include <cstring>
#include <optional>
#include <string_view>

#define MOFAN_ENUM(E, ...)                                                                           \
    BOOST_DESCRIBE_ENUM(E, __VA_ARGS__)                                                              \
    [[maybe_unused]] inline constexpr const char* mofanEnumName(E*) noexcept { return #E; }

// The same for an enum declared inside a class, written inside the class
// after the enum; it prints with the enum's own name ("Mode.value").
#define MOFAN_NESTED_ENUM(E, ...)                                                                    \
    BOOST_DESCRIBE_NESTED_ENUM(E, __VA_ARGS__)                                                       \
    [[maybe_unused]] friend constexpr const char* mofanEnumName(E*) noexcept { return #E; }

namespace mofan {

namespace detail {
// Value name without the keyword-escaping '_'.
inline std::string_view enumNameView(const char* name)
{
    std::string_view s(name);
    if (s.size() > 1 && s.back() == '_')
        s.remove_suffix(1);
    return s;
}
std::string_view stringMember(const Json& obj, std::string_view key, bool* present, bool* isNull);
} // namespace detail

// The value's own name ("inProgress"), as written to JSON.
template <detail::NamedEnum E>
QString enumName(E value)
{
    const char* name = detail::enumValueName(value);
    if (!name)
        return QString::number(static_cast<long long>(value));
    const auto s = detail::enumNameView(name);
    return QString::fromLatin1(s.data(), static_cast<qsizetype>(s.size()));
}

// Every value in declaration order.
template <detail::NamedEnum E>
constexpr auto enumValues()
{
    using D = boost::describe::describe_enumerators<E>;
    std::array<E, boost::mp11::mp_size<D>::value> out{};
    std::size_t i = 0;
    boost::mp11::mp_for_each<D>([&](auto d) { out[i++] = d.value; });
    return out;
}

// Exact, case-sensitive match on the value name (UTF-8 text), first in
// declaration order; nothing when no value has that name.
template <detail::NamedEnum E>
std::optional<E> enumMatch(std::string_view text)
{
    std::optional<E> found;
    boost::mp11::mp_for_each<boost::describe::describe_enumerators<E>>([&](auto d) {
        if (!found && detail::enumNameView(d.name) == text)
            found = d.value;
    });
    return found;
}

template <detail::NamedEnum E>
std::optional<E> enumMatch(const QString& text)
{
    const QByteArray utf8 = text.toUtf8();
    return enumMatch<E>(std::string_view(utf8.constData(), static_cast<std::size_t>(utf8.size())));
}

// The value with that name, else the fallback.
template <detail::NamedEnum E>
E enumFromName(std::string_view text, E fallback)
{
    return enumMatch<E>(text).value_or(fallback);
}

template <detail::NamedEnum E>
E enumFromName(const QString& text, E fallback)
{
    return enumMatch<E>(text).value_or(fallback);
}

// For the enums whose absent text gives no value: absent gives null, a text
// that names no value gives the fallback.
template <detail::NamedEnum E>
Nullable<E> enumFromNullableName(const Nullable<QString>& text, E fallback)
{
    if (text.isNull())
        return {};
    return enumFromName<E>(*text, fallback);
}

// JSON member read by value name: absent, null or not a text count as a name
// that matches no value, so they give the fallback.
template <detail::NamedEnum E>
E readEnum(const Json& obj, std::string_view key, E fallback)
{
    bool present = false;
    bool isNull = false;
    return enumFromName<E>(detail::stringMember(obj, key, &present, &isNull), fallback);
}

// JSON member read by value name for the enums whose absent text gives no
// value: absent or null gives null; any other text (or a non-text value) that
// names no value gives the fallback.
template <detail::NamedEnum E>
Nullable<E> readNullableEnum(const Json& obj, std::string_view key, E fallback)
{
    bool present = false;
    bool isNull = false;
    const auto text = detail::stringMember(obj, key, &present, &isNull);
    if (!present || isNull)
        return {};
    return enumFromName<E>(text, fallback);
}

} // namespace mofan
