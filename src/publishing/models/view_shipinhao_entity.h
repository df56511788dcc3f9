#pragma once
// The pending-publish record of a document on WeChat Channels, with its media items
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

struct ViewShipinhaoMedia {
    QString id;
    QString uuid;
    QString shipinhaoViewID;
    QString mediaType;
    QString mediaURL;
    QString description;
    std::int64_t sortOrder = 0;
    Nullable<QString> extra;

    static ViewShipinhaoMedia fromJson(const Json& json);
    Json toJson() const;
};
MOFAN_RECORD(ViewShipinhaoMedia, id, uuid, shipinhaoViewID, mediaType, mediaURL, description, sortOrder, extra)

struct ViewShipinhaoCookieEntity {
    QString id;
    QString fromCookieID;
    QString shipinhaoViewID;
    QString platformUUID;
    QString platform;
    QString platformUsername;
    QString platformAvatar;
    QString ipAddress;
    QString createdAt;
    Nullable<QString> expireAt;
    // The bound account itself, with its encrypted cookie ("from_cookie").
    Nullable<PlatformEntity> platformEntity;

    static ViewShipinhaoCookieEntity fromJson(const Json& json);
    Json toJson() const;
};
MOFAN_RECORD(ViewShipinhaoCookieEntity, id, fromCookieID, shipinhaoViewID, platformUUID, platform, platformUsername, platformAvatar, ipAddress, createdAt, expireAt, platformEntity)

struct ViewShipinhaoEntity {
    QString id;
    std::int64_t pcgID = 0;
    QString name;
    QString videoDesc;
    QString viewType;
    QString fromViewID;
    QString publishStatus;
    Nullable<QString> publishedAt;
    Nullable<QString> location;
    Nullable<QString> topics;
    Nullable<QString> ats;
    Nullable<QString> event;
    Nullable<QString> collection;
    Nullable<QString> extReading;
    bool immediatelyPublish = false;
    Nullable<QString> delayAt;
    std::int64_t coverType = 0;
    Nullable<QList<ViewShipinhaoCookieEntity>> viewShipinhaoCookies;
    Nullable<QList<ViewShipinhaoMedia>> viewShipinhaoMedia;

    static ViewShipinhaoEntity fromJson(const Json& json);
    Json toJson() const;
};
MOFAN_RECORD(ViewShipinhaoEntity, id, pcgID, name, videoDesc, viewType, fromViewID, publishStatus, publishedAt, location, topics, ats, event, collection, extReading, immediatelyPublish, delayAt, coverType, viewShipinhaoCookies, viewShipinhaoMedia)

} // namespace mofan
