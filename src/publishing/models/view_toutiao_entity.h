#pragma once
// The pending-publish record of a document on Toutiao, with its media items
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

struct ViewToutiaoMedia {
    QString id;
    QString uuid;
    QString toutiaoViewID;
    QString mediaType;
    QString mediaURL;
    QString description;
    std::int64_t sortOrder = 0;

    static ViewToutiaoMedia fromJson(const Json& json);
    Json toJson() const;
};
MOFAN_RECORD(ViewToutiaoMedia, id, uuid, toutiaoViewID, mediaType, mediaURL, description, sortOrder)

struct ViewToutiaoCookieEntity {
    QString id;
    QString fromCookieID;
    QString toutiaoViewID;
    QString platformUUID;
    QString platform;
    QString platformUsername;
    QString platformAvatar;
    QString ipAddress;
    QString createdAt;
    Nullable<QString> expireAt;
    // The bound account itself, with its encrypted cookie ("from_cookie").
    Nullable<PlatformEntity> platformEntity;

    static ViewToutiaoCookieEntity fromJson(const Json& json);
    Json toJson() const;
};
MOFAN_RECORD(ViewToutiaoCookieEntity, id, fromCookieID, toutiaoViewID, platformUUID, platform, platformUsername, platformAvatar, ipAddress, createdAt, expireAt, platformEntity)

struct ViewToutiaoEntity {
    QString id;
    std::int64_t pcgID = 0;
    QString name;
    QString content;
    QString viewType;
    QString fromViewID;
    QString publishStatus;
    Nullable<QString> publishedAt;
    Nullable<QString> extra;
    Nullable<QString> location;
    Nullable<std::int64_t> syncWeiToutiao;
    Nullable<std::int64_t> activityTag;
    Nullable<QString> creationDeclare;
    Nullable<std::int64_t> timerStatus;
    Nullable<std::int64_t> articleAdType;
    Nullable<std::int64_t> claimOrigin;
    Nullable<std::int64_t> claimExclusive;
    Nullable<QString> timerTime;
    std::int64_t coverType = 0;
    Nullable<QList<ViewToutiaoCookieEntity>> viewToutiaoCookies;
    Nullable<QList<ViewToutiaoMedia>> viewToutiaoMedia;

    static ViewToutiaoEntity fromJson(const Json& json);
    Json toJson() const;
};
MOFAN_RECORD(ViewToutiaoEntity, id, pcgID, name, content, viewType, fromViewID, publishStatus, publishedAt, extra, location, syncWeiToutiao, activityTag, creationDeclare, timerStatus, articleAdType, claimOrigin, claimExclusive, timerTime, coverType, viewToutiaoCookies, viewToutiaoMedia)

} // namespace mofan
