#pragma once
// One Pixabay video hit, as the video search and a creation's
// "pixabay_videos" text list them.
#include "records/json_fwd.h"
#include "records/record.h"

#include <QList>
#include <QString>

namespace mofan {

struct PixabayVideo {
    QString largeUrl;
    QString mediumUrl;
    QString thumbnailUrl;
    QString pageUrl;
};
MOFAN_RECORD(PixabayVideo, largeUrl, mediumUrl, thumbnailUrl, pageUrl)

// "videos"."large"."url", "videos"."medium"."url", "videos"."medium"."thumbnail"
// and "pageURL" are required texts; "videos"."medium"."width" and "height"
// must be integers and are not kept. Throws JsonReadError.
PixabayVideo pixabayVideoFromJson(const Json& element);
// Every element of a JSON array; one that fails fails the whole list.
QList<PixabayVideo> pixabayVideosFromJson(const Json& array);

} // namespace mofan
