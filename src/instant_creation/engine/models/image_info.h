#pragma once
// The pictures of one run as the client follows them: each generated
// picture's prompt, status and, once finished, its object key in the user's
// storage. The article's image placeholders carry the picture's id.
#include "instant_creation/engine/models/tdwim_ai_rag_creation.h"

#include "records/enum.h"
#include "records/maybe.h"
#include "records/ordered_map.h"
#include "records/record.h"

#include <QString>

namespace mofan {

enum class ImageStatus { pending, processing, success, failed };
MOFAN_ENUM(ImageStatus, pending, processing, success, failed)

// "success", "failed" and "processing" give that value; any other text, or
// none, gives pending.
ImageStatus imageStatusFromText(const Nullable<QString>& text);

// Whether the picture may still change (pending or processing).
inline bool imageStillToCome(ImageStatus status)
{
    return status == ImageStatus::pending || status == ImageStatus::processing;
}

struct ImageInfo {
    QString imageId;
    QString prompt;
    Nullable<QString> url; // object key of the finished picture
    Nullable<QString> errorMessage;
    ImageStatus status = ImageStatus::pending;
};
MOFAN_RECORD(ImageInfo, imageId, prompt, url, errorMessage, status)

// By image id, in the order the pictures came.
using ImageInfoMap = OrderedMap<QString, ImageInfo>;

// The creation's generated pictures in order; a later picture of the same id
// replaces the earlier one in its place. Empty without pictures.
ImageInfoMap buildImageInfoMap(const TDWIMAiRagCreation& creation);

} // namespace mofan
