#pragma once
// The pending-publish record of a document on Douyin, with its media items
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

struct ViewDouyinMedia {
    QString id;
    QString uuid;
    QString douyinViewID;
    QString mediaType;
    QString mediaURL;
    QString description;
    std::int64_t sortOrder = 0;
    Nullable<QString> extra;

    static ViewDouyinMedia fromJson(const Json& json);
    Json toJson() const;
};
MOFAN_RECORD(ViewDouyinMedia, id, uuid, douyinViewID, mediaType, mediaURL, description, sortOrder, extra)

struct ViewDouyinCookieEntity {
    QString id;
    QString fromCookieID;
    QString douyinViewID;
    QString platformUUID;
    QString platform;
    QString platformUsername;
    QString platformAvatar;
    QString ipAddress;
    QString createdAt;
    Nullable<QString> expireAt;
    // The bound account itself, with its encrypted cookie ("from_cookie").
    Nullable<PlatformEntity> platformEntity;

    static ViewDouyinCookieEntity fromJson(const Json& json);
    Json toJson() const;
};
MOFAN_RECORD(ViewDouyinCookieEntity, id, fromCookieID, douyinViewID, platformUUID, platform, platformUsername, platformAvatar, ipAddress, createdAt, expireAt, platformEntity)

struct ViewDouyinEntity {
    QString id;
    std::int64_t pcgID = 0;
    QString name;
    QString videoDesc;
    QString viewType;
    QString fromViewID;
    QString publishStatus;
    Nullable<QString> publishedAt;
    std::int64_t public_ = 0;
    std::int64_t allowSave = 0;
    std::int64_t syncToutiao = 0;
    Nullable<QString> location;
    Nullable<QString> topics;
    Nullable<QString> ats;
    Nullable<QString> event;
    Nullable<QString> collection;
    Nullable<QString> extReading;
    bool immediatelyPublish = false;
    Nullable<QString> delayAt;
    std::int64_t coverType = 0;
    Nullable<QList<ViewDouyinCookieEntity>> viewDouyinCookies;
    Nullable<QList<ViewDouyinMedia>> viewDouyinMedia;

    static ViewDouyinEntity fromJson(const Json& json);
    Json toJson() const;
};
MOFAN_RECORD(ViewDouyinEntity, id, pcgID, name, videoDesc, viewType, fromViewID, publishStatus, publishedAt, public_, allowSave, syncToutiao, location, topics, ats, event, collection, extReading, immediatelyPublish, delayAt, coverType, viewDouyinCookies, viewDouyinMedia)

} // namespace mofan
