#pragma once
// What the readers and writers of the pending-publish records share: the
// object check, the lists of media items and bound accounts (none when the key
// is missing or null, never an empty list in its place), and the bound
// account under "from_cookie".
#include "accounts/models/platform_entity.h"
#include "records/json.h"
#include "records/json_read.h"
#include "records/maybe.h"

#include <QList>

#include <string_view>

namespace mofan {

// Throws JsonReadError naming `what` when `json` is not an object.
void requirePublishRecordObject(const Json& json, std::string_view what);

// "from_cookie": none when missing or null; an object read by
// PlatformEntity::fromJson; anything else throws JsonReadError.
Nullable<PlatformEntity> readBoundPlatformEntity(const Json& json);
Json writeBoundPlatformEntity(const Nullable<PlatformEntity>& entity);

// The list under `key`, each element read by T::fromJson in list order; an
// element that is not an object throws JsonReadError naming the key.
template <class T>
Nullable<QList<T>> readPublishRecordList(const Json& json, std::string_view key)
{
    const Json* list = optionalList(json, key);
    if (!list)
        return {};
    QList<T> items;
    items.reserve(static_cast<qsizetype>(list->size()));
    for (const Json& element : *list) {
        if (!element.is_object())
            throw JsonReadError(std::string(key), "holds an element that is not an object");
        items.append(T::fromJson(element));
    }
    return items;
}

// null for none, else the elements' own JSON in order.
template <class T>
Json writePublishRecordList(const Nullable<QList<T>>& items)
{
    if (!items)
        return nullptr;
    Json list = Json::array();
    for (const T& item : *items)
        list.push_back(item.toJson());
    return list;
}

} // namespace mofan
