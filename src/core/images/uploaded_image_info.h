#pragma once
// An image in the user's storage as a form keeps it: the object key and the
// address it can be fetched from.
#include "records/record.h"

#include <QString>

namespace mofan {

struct UploadedImageInfo {
    QString objectKey;
    QString url;
};
MOFAN_RECORD(UploadedImageInfo, objectKey, url)

} // namespace mofan
