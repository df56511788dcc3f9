#pragma once
// One place in an image-slot row: the local file it shows, a running upload
// with its progress, and the image it holds. Slots are shared objects: a flow
// keeps working on the slot that was clicked while the row changes around it.
#include "core/images/image_entry.h"
#include "records/maybe.h"
#include "records/record.h"

#include <QString>

namespace mofan {

struct ImageSlot {
    Option<QString> localFile;
    bool uploading = false;
    double progress = 0; // 0.0 to 1.0 of the running upload
    Option<ImageEntry> image;
};
MOFAN_RECORD(ImageSlot, localFile, uploading, progress, image)

} // namespace mofan
