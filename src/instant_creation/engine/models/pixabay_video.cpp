/*
 * Reads Pixabay video hits strictly, keeping the addresses of two sizes, the thumbnail and the
 * page; any problem throws and ends the read.
 */
#include "instant_creation/engine/models/pixabay_video.h"

#include "records/json_read.h"

namespace mofan {

PixabayVideo pixabayVideoFromJson(const Json& o)
{
    if (!o.is_object())
        throw JsonReadError("video", "is not an object");
    const Json& videos = requireObject(o, "videos");
    const Json& large = requireObject(videos, "large");
    const Json& medium = requireObject(videos, "medium");
    // The two size checks are made only for their throw: a hit whose medium width is missing or a
    // text is refused, though the number is dropped.
    requireInt(medium, "width");
    requireInt(medium, "height");
    return PixabayVideo{requireText(large, "url"), requireText(medium, "url"), requireText(medium, "thumbnail"),
                        requireText(o, "pageURL")};
}

QList<PixabayVideo> pixabayVideosFromJson(const Json& array)
{
    if (!array.is_array())
        throw JsonReadError("videos", "is not a list");
    QList<PixabayVideo> videos;
    videos.reserve(qsizetype(array.size()));
    for (const Json& element : array)
        videos.append(pixabayVideoFromJson(element));
    return videos;
}

} // namespace mofan
