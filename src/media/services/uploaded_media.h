#pragma once
// A picture newly uploaded for a publish form: the object key the form hands
// to the server and the address the form shows.
#include "records/record.h"

#include <QString>

namespace mofan {

struct UploadedMedia {
    QString objectKey;
    QString url;
};
MOFAN_RECORD(UploadedMedia, objectKey, url)

} // namespace mofan
