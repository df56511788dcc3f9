#pragma once
// Readers for members that may be absent but, when present, must have the
// right kind: absent or null gives null, a member of another kind throws
// JsonReadError naming the key.
#include "records/json_read.h"

#include <cstdint>

namespace mofan {

inline bool isAbsent(const Json& obj, std::string_view key)
{
    const Json* v = findMember(obj, key);
    return !v || v->is_null();
}

inline Nullable<QString> optionalText(const Json& obj, std::string_view key)
{
    if (isAbsent(obj, key))
        return {};
    return requireText(obj, key);
}

inline Nullable<bool> optionalBool(const Json& obj, std::string_view key)
{
    if (isAbsent(obj, key))
        return {};
    return requireBool(obj, key);
}

// Any number, keeping its integer part (10.7 reads as 10).
inline Nullable<std::int64_t> optionalWholeNumber(const Json& obj, std::string_view key)
{
    if (isAbsent(obj, key))
        return {};
    const Json& v = *findMember(obj, key);
    if (v.is_number_integer())
        return requireInt(obj, key);
    return static_cast<std::int64_t>(requireDouble(obj, key));
}

inline Json jsonNullable(const Nullable<std::int64_t>& value)
{
    return value ? Json(*value) : Json(nullptr);
}

inline Json jsonNullable(const Nullable<bool>& value)
{
    return value ? Json(*value) : Json(nullptr);
}

} // namespace mofan
