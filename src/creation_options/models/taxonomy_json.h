#pragma once
// Reading and writing steps the three levels of the creation taxonomy share.
#include "core/clock/clock.h"
#include "records/json.h"
#include "records/json_read.h"

#include <QDateTime>
#include <QList>

#include <string>
#include <string_view>

namespace mofan::taxonomy {

inline void requireObjectValue(const Json& json, const char* what)
{
    if (!json.is_object())
        throw JsonReadError(what, "is not an object");
}

// A missing or null date is the time of reading.
inline QDateTime readDate(const Json& json, std::string_view key)
{
    return optionalDateTime(json, key).valueOr(Clock::instance().now());
}

// The list under `key`, each element an object read by `read`; none when
// the key is missing or null.
template <class T, class Read>
QList<T> readChildren(const Json& json, std::string_view key, Read read)
{
    QList<T> children;
    if (const Json* list = optionalList(json, key)) {
        children.reserve(static_cast<qsizetype>(list->size()));
        for (const Json& item : *list) {
            if (!item.is_object())
                throw JsonReadError(std::string(key), "holds an element that is not an object");
            children.append(read(item));
        }
    }
    return children;
}

template <class T, class Write>
Json writeChildren(const QList<T>& children, Write write)
{
    Json list = Json::array();
    for (const T& child : children)
        list.push_back(write(child));
    return list;
}

} // namespace mofan::taxonomy
