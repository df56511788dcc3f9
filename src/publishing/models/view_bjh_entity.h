#pragma once
// The pending-publish record of a document on Baijiahao, with its media items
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

struct ViewBjhMedia {
    QString id;
    QString uuid;
    QString bjhViewID;
    QString mediaType;
    QString mediaURL;
    QString description;
    std::int64_t sortOrder = 0;

    static ViewBjhMedia fromJson(const Json& json);
    Json toJson() const;
};
MOFAN_RECORD(ViewBjhMedia, id, uuid, bjhViewID, mediaType, mediaURL, description, sortOrder)

struct ViewBjhCookieEntity {
    QString id;
    QString fromCookieID;
    QString bjhViewID;
    QString platformUUID;
    QString platform;
    QString platformUsername;
    QString platformAvatar;
    QString ipAddress;
    QString createdAt;
    Nullable<QString> expireAt;
    // The bound account itself, with its encrypted cookie ("from_cookie").
    Nullable<PlatformEntity> platformEntity;

    static ViewBjhCookieEntity fromJson(const Json& json);
    Json toJson() const;
};
MOFAN_RECORD(ViewBjhCookieEntity, id, fromCookieID, bjhViewID, platformUUID, platform, platformUsername, platformAvatar, ipAddress, createdAt, expireAt, platformEntity)

struct ViewBjhEntity {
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
    Nullable<QString> ats;
    Nullable<QString> categorys;
    std::int64_t coverType = 0;
    Nullable<QList<ViewBjhCookieEntity>> viewBjhCookies;
    Nullable<QList<ViewBjhMedia>> viewBjhMedia;

    static ViewBjhEntity fromJson(const Json& json);
    Json toJson() const;
};
MOFAN_RECORD(ViewBjhEntity, id, name, viewType, publishContent, location, public_, immediatelyPublish, delayAt, fromViewID, publishStatus, publishedAt, topics, ats, categorys, coverType, viewBjhCookies, viewBjhMedia)

} // namespace mofan
