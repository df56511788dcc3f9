#pragma once
// Enumerations whose JSON form is a text of the server's own ("task_assigned")
// rather than the value name: one table of value and wire text per enum, read
// exactly, with a fallback for a missing or unknown text.
//
//   inline constexpr WireName<Priority> kPriorityWire[] = {{Priority::low, "low"}, {Priority::high, "high"}};
//   enumFromWire(kPriorityWire, "high", Priority::low);   // Priority::high
//   enumWire(kPriorityWire, Priority::low);               // "low"
#include "records/json_read.h"
#include "records/text.h"

#include <cstddef>
#include <string_view>

namespace mofan {

template <class E>
struct WireName {
    E value;
    std::string_view wire;
};

// The value whose wire text is exactly `text`, else the fallback.
template <class E, std::size_t N>
E enumFromWire(const WireName<E> (&names)[N], std::string_view text, E fallback)
{
    for (const WireName<E>& name : names)
        if (name.wire == text)
            return name.value;
    return fallback;
}

// A JSON member read by wire text: absent, null or an unknown text give the
// fallback; a member that is no text throws JsonReadError naming the key.
template <class E, std::size_t N>
E readWireEnum(const Json& obj, std::string_view key, const WireName<E> (&names)[N], E fallback)
{
    const Nullable<QString> text = optionalText(obj, key);
    return text ? enumFromWire(names, toUtf8(*text), fallback) : fallback;
}

// The wire text of the value; "" for a value the table leaves out.
template <class E, std::size_t N>
std::string_view enumWire(const WireName<E> (&names)[N], E value)
{
    for (const WireName<E>& name : names)
        if (name.value == value)
            return name.wire;
    return {};
}

} // namespace mofan
