/*
 * Turns a creation's list of generated pictures into a map by picture id, reading each status text
 * into an enum value on the way.
 */
#include "instant_creation/engine/models/image_info.h"

namespace mofan {

ImageStatus imageStatusFromText(const Nullable<QString>& text)
{
    // The match is exact, case included: "Success" falls through to pending, which
    // imageStillToCome() counts as unfinished.
    if (!text)
        return ImageStatus::pending;
    if (*text == u"success")
        return ImageStatus::success;
    if (*text == u"failed")
        return ImageStatus::failed;
    if (*text == u"processing")
        return ImageStatus::processing;
    return ImageStatus::pending;
}

ImageInfoMap buildImageInfoMap(const TDWIMAiRagCreation& creation)
{
    ImageInfoMap map;
    if (!creation.images)
        return map;
    for (const TDWIMAiRagCreationImage& image : *creation.images)
        map.insert(image.imageId,
                   ImageInfo{image.imageId, image.prompt, image.url, image.errorMsg,
                             imageStatusFromText(image.status)});
    return map;
}

} // namespace mofan
