#pragma once
// The pending-publish record of a document on Xiaohongshu, with its media items
// and the accounts bound to it, as the server sends them. fromJson reads key
// by key in field order and throws JsonReadError at the first required key
// that is missing or of another kind; toJson writes every key in field order,
// none as null.
#include "accounts/models/platform_entity.h"
#include "records/maybe.h"
#include "records/record.h"

#include <QList>
#include <QString>

#include <cstdint>

namespace mofan {

struct ViewXhsMedia {
    QString id;
    QString uuid;
    QString xhsViewID;
    QString mediaType;
    QString mediaURL;
    QString description;
    std::int64_t sortOrder = 0;

    static ViewXhsMedia fromJson(const Json& json);
    Json toJson() const;
};
MOFAN_RECORD(ViewXhsMedia, id, uuid, xhsViewID, mediaType, mediaURL, description, sortOrder)

struct ViewXhsCookieEntity {
    QString id;
    QString fromCookieID;
    QString xhsViewID;
    QString platformUUID;
    QString platform;
    QString platformUsername;
    QString platformAvatar;
    QString ipAddress;
    QString createdAt;
    Nullable<QString> expireAt;
    // The bound account itself, with its encrypted cookie ("from_cookie").
    Nullable<PlatformEntity> platformEntity;

    static ViewXhsCookieEntity fromJson(const Json& json);
    Json toJson() const;
};
MOFAN_RECORD(ViewXhsCookieEntity, id, fromCookieID, xhsViewID, platformUUID, platform, platformUsername, platformAvatar, ipAddress, createdAt, expireAt, platformEntity)

struct ViewXhsEntity {
    QString id;
    QString name;
    QString viewType;
    QString publishContent;
    Nullable<QString> location;
    bool public_ = false;
    bool immediatelyPublish = false;
    Nullable<QString> delayAt;
    QString fromViewID;
    QString publishStatus;
    Nullable<QString> publishedAt;
    Nullable<QString> topics;
    std::int64_t coverType = 0;
    Nullable<QString> ats;
    Nullable<QList<ViewXhsCookieEntity>> viewXhsCookies;
    Nullable<QList<ViewXhsMedia>> viewXhsMedia;

    static ViewXhsEntity fromJson(const Json& json);
    Json toJson() const;
};
MOFAN_RECORD(ViewXhsEntity, id, name, viewType, publishContent, location, public_, immediatelyPublish, delayAt, fromViewID, publishStatus, publishedAt, topics, coverType, ats, viewXhsCookies, viewXhsMedia)

} // namespace mofan
