#pragma once
// What an upload to the cloud space gives: the object key, the id of the
// registered cloud file and the address the object was put to.
#include "records/record.h"

#include <QString>

namespace mofan {

struct CloudUploadResult {
    QString objectKey;
    QString fileId;
    QString url;
};
MOFAN_RECORD(CloudUploadResult, objectKey, fileId, url)

} // namespace mofan
