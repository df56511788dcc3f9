#pragma once
// The reading rules the studio and capability records share.
#include "records/json.h"
#include "records/json_read.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <string_view>

namespace mofan::studio_json {

// The text form of the member; "null" when it is missing or null.
QString textFormOrNull(const Json& obj, std::string_view key);
// A text member; "" (or the fallback) when missing or null; another kind throws.
QString text(const Json& obj, std::string_view key, const QString& fallback = {});
// An ISO-8601 member; the app clock's now when missing or null.
QDateTime timeOrNow(const Json& obj, std::string_view key);
// An object member copied; an empty object when missing or null.
Json objectOrEmpty(const Json& obj, std::string_view key);
// A list of texts; empty when missing or null; any other item throws.
QStringList textList(const Json& obj, std::string_view key);

// Each item of a list member read by `read`; empty when missing or null.
// An item that is no object throws JsonReadError naming the key.
template <class Read>
auto recordList(const Json& obj, std::string_view key, Read read) -> QList<decltype(read(obj))>
{
    QList<decltype(read(obj))> out;
    if (const Json* list = optionalList(obj, key))
        for (const Json& item : *list) {
            if (!item.is_object())
                throw JsonReadError(std::string(key), "item is not an object");
            out.append(read(item));
        }
    return out;
}

} // namespace mofan::studio_json
