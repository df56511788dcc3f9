#pragma once
// The task a publishing engine builds from a pending-publish record before it
// publishes (the engine writes it to its debug log), with its cover images.
// Fields the app never fills stay none and are written as null.
#include "records/json_fwd.h"
#include "records/maybe.h"
#include "records/record.h"

#include <QList>
#include <QString>

#include <cstdint>

namespace mofan {

struct PublishImage {
    // A local path or an address.
    QString pathOrUrl;
    Nullable<std::int64_t> width;
    Nullable<std::int64_t> height;

    // {"pathOrUrl", "width", "height"}, none as null.
    Json toJson() const;
};
MOFAN_RECORD(PublishImage, pathOrUrl, width, height)

struct PlatformPublishTask {
    // Id of the platform account that publishes.
    QString taskId;
    std::int64_t pubType = 1;
    QString title;
    Nullable<QString> subTitle;
    Nullable<QList<PublishImage>> covers;
    // Path or address of the first cover.
    Nullable<QString> verticalCover;
    Nullable<std::int64_t> verticalCoverWidth;
    Nullable<std::int64_t> verticalCoverHeight;
    Nullable<QString> content;
    Nullable<QString> desc;
    Nullable<bool> original;
    Nullable<QString> originalAuthorName;
    Nullable<QString> originalUrl;
    Nullable<QString> categoryName;
    Nullable<QString> activityId;
    Nullable<bool> titleBeautify;
    Nullable<bool> generateVideo;
    Nullable<bool> isAigc;
    Nullable<bool> reward;
    Nullable<bool> selfRecommend;
    Nullable<bool> fansAttention;
    Nullable<std::int64_t> attentionPrecent;
    Nullable<bool> kingMang;
    // Seconds since the epoch; 0 when no time is set.
    std::int64_t publishTime = 0;

    // The 24 fields under their own names in field order, none as null.
    Json toJson() const;
};
MOFAN_RECORD(PlatformPublishTask, taskId, pubType, title, subTitle, covers, verticalCover, verticalCoverWidth,
             verticalCoverHeight, content, desc, original, originalAuthorName, originalUrl, categoryName, activityId,
             titleBeautify, generateVideo, isAigc, reward, selfRecommend, fansAttention, attentionPrecent, kingMang,
             publishTime)

} // namespace mofan
