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

// The bound account of a pending-publish record, the same on every platform
// but for the key (and member) of its platform's record id.
template <class Account>
Account readBoundAccountRecord(const Json& json, std::string_view what, const char* viewIdKey,
                               QString Account::*viewId)
{
    requirePublishRecordObject(json, what);
    Account account;
    account.id = requireText(json, "id");
    account.fromCookieID = requireText(json, "from_cookie_id");
    account.*viewId = requireText(json, viewIdKey);
    account.platformUUID = requireText(json, "platform_uuid");
    account.platform = requireText(json, "platform");
    account.platformUsername = requireText(json, "platform_username");
    account.platformAvatar = requireText(json, "platform_avatar");
    account.ipAddress = requireText(json, "ip_address");
    account.createdAt = requireText(json, "created_at");
    account.expireAt = optionalText(json, "expire_at");
    account.platformEntity = readBoundPlatformEntity(json);
    return account;
}

template <class Account>
Json writeBoundAccountRecord(const Account& account, const char* viewIdKey, QString Account::*viewId)
{
    return Json{
        {"id", jsonText(account.id)},
        {"from_cookie_id", jsonText(account.fromCookieID)},
        {viewIdKey, jsonText(account.*viewId)},
        {"platform_uuid", jsonText(account.platformUUID)},
        {"platform", jsonText(account.platform)},
        {"platform_username", jsonText(account.platformUsername)},
        {"platform_avatar", jsonText(account.platformAvatar)},
        {"ip_address", jsonText(account.ipAddress)},
        {"created_at", jsonText(account.createdAt)},
        {"expire_at", jsonNullableText(account.expireAt)},
        {"from_cookie", writeBoundPlatformEntity(account.platformEntity)},
    };
}

// A media entry of a pending-publish record: the same on every platform but
// for the key (and member) of its platform's record id; the video platforms'
// entries also carry "extra".
template <class Media>
Media readPublishMediaRecord(const Json& json, std::string_view what, const char* viewIdKey, QString Media::*viewId)
{
    requirePublishRecordObject(json, what);
    Media media;
    media.id = requireText(json, "id");
    media.uuid = requireText(json, "uuid");
    media.*viewId = requireText(json, viewIdKey);
    media.mediaType = requireText(json, "media_type");
    media.mediaURL = requireText(json, "media_url");
    media.description = requireText(json, "description");
    media.sortOrder = requireWholeNumber(json, "sort_order");
    if constexpr (requires { media.extra; })
        media.extra = optionalText(json, "extra");
    return media;
}

template <class Media>
Json writePublishMediaRecord(const Media& media, const char* viewIdKey, QString Media::*viewId)
{
    Json json{
        {"id", jsonText(media.id)},
        {"uuid", jsonText(media.uuid)},
        {viewIdKey, jsonText(media.*viewId)},
        {"media_type", jsonText(media.mediaType)},
        {"media_url", jsonText(media.mediaURL)},
        {"description", jsonText(media.description)},
        {"sort_order", media.sortOrder},
    };
    if constexpr (requires { media.extra; })
        json["extra"] = jsonNullableText(media.extra);
    return json;
}

} // namespace mofan
