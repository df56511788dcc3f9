#pragma once
// The pending-publish record of a document on Kuaishou, with its media items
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

struct ViewKuaishouMedia {
    QString id;
    QString uuid;
    QString kuaishouViewID;
    QString mediaType;
    QString mediaURL;
    QString description;
    std::int64_t sortOrder = 0;
    Nullable<QString> extra;

    static ViewKuaishouMedia fromJson(const Json& json);
    Json toJson() const;
};
MOFAN_RECORD(ViewKuaishouMedia, id, uuid, kuaishouViewID, mediaType, mediaURL, description, sortOrder, extra)

struct ViewKuaishouCookieEntity {
    QString id;
    QString fromCookieID;
    QString kuaishouViewID;
    QString platformUUID;
    QString platform;
    QString platformUsername;
    QString platformAvatar;
    QString ipAddress;
    QString createdAt;
    Nullable<QString> expireAt;
    // The bound account itself, with its encrypted cookie ("from_cookie").
    Nullable<PlatformEntity> platformEntity;

    static ViewKuaishouCookieEntity fromJson(const Json& json);
    Json toJson() const;
};
MOFAN_RECORD(ViewKuaishouCookieEntity, id, fromCookieID, kuaishouViewID, platformUUID, platform, platformUsername, platformAvatar, ipAddress, createdAt, expireAt, platformEntity)

struct ViewKuaishouEntity {
    QString id;
    std::int64_t pcgID = 0;
    QString name;
    QString videoDesc;
    QString viewType;
    QString fromViewID;
    QString publishStatus;
    Nullable<QString> publishedAt;
    Nullable<std::int64_t> visibilityType;
    Nullable<QString> location;
    Nullable<QString> topics;
    Nullable<QString> ats;
    Nullable<QString> music;
    Nullable<QString> domain;
    Nullable<QString> goods;
    Nullable<QString> individualize;
    Nullable<QString> collection;
    bool immediatelyPublish = false;
    Nullable<QString> delayAt;
    std::int64_t coverType = 0;
    Nullable<QList<ViewKuaishouCookieEntity>> viewKuaishouCookies;
    Nullable<QList<ViewKuaishouMedia>> viewKuaishouMedia;

    static ViewKuaishouEntity fromJson(const Json& json);
    Json toJson() const;
};
MOFAN_RECORD(ViewKuaishouEntity, id, pcgID, name, videoDesc, viewType, fromViewID, publishStatus, publishedAt, visibilityType, location, topics, ats, music, domain, goods, individualize, collection, immediatelyPublish, delayAt, coverType, viewKuaishouCookies, viewKuaishouMedia)

} // namespace mofan
