#pragma once
// The pending-publish record of a document on Zhihu, with its media items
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

struct ViewZhihuMedia {
    QString id;
    QString uuid;
    QString zhihuViewID;
    QString mediaType;
    QString mediaURL;
    QString description;
    std::int64_t sortOrder = 0;

    static ViewZhihuMedia fromJson(const Json& json);
    Json toJson() const;
};
MOFAN_RECORD(ViewZhihuMedia, id, uuid, zhihuViewID, mediaType, mediaURL, description, sortOrder)

struct ViewZhihuCookieEntity {
    QString id;
    QString fromCookieID;
    QString zhihuViewID;
    QString platformUUID;
    QString platform;
    QString platformUsername;
    QString platformAvatar;
    QString ipAddress;
    QString createdAt;
    Nullable<QString> expireAt;
    // The bound account itself, with its encrypted cookie ("from_cookie").
    Nullable<PlatformEntity> platformEntity;

    static ViewZhihuCookieEntity fromJson(const Json& json);
    Json toJson() const;
};
MOFAN_RECORD(ViewZhihuCookieEntity, id, fromCookieID, zhihuViewID, platformUUID, platform, platformUsername, platformAvatar, ipAddress, createdAt, expireAt, platformEntity)

struct ViewZhihuEntity {
    QString id;
    QString name;
    QString viewType;
    QString cover;
    QString publishContent;
    QString fromViewID;
    QString bindTopics;
    QString creationDeclare;
    QString publishStatus;
    Nullable<QString> publishedAt;
    std::int64_t coverType = 0;
    Nullable<QString> event;
    Nullable<QList<ViewZhihuCookieEntity>> viewZhihuCookies;
    Nullable<QList<ViewZhihuMedia>> viewZhihuMedia;

    static ViewZhihuEntity fromJson(const Json& json);
    Json toJson() const;
};
MOFAN_RECORD(ViewZhihuEntity, id, name, viewType, cover, publishContent, fromViewID, bindTopics, creationDeclare, publishStatus, publishedAt, coverType, event, viewZhihuCookies, viewZhihuMedia)

} // namespace mofan
