#pragma once
// The answer to one fragment of a chunked video upload to an outside platform.
#include "records/json.h"
#include "records/maybe.h"
#include "records/record.h"

#include <QString>

#include <cstdint>

namespace mofan {

struct UploadPartResult {
    std::int64_t result = 0;
    Nullable<QString> checksum;
    Nullable<std::int64_t> size;
    std::int64_t status = 0; // 0 when the platform sent none
    Nullable<QString> error;
    Nullable<QString> message;
    Nullable<QString> path;
    std::int64_t partNum = 0;

    // "result", "checksum", "size", "status", "error", "message", "path",
    // "partNum", in this order; absent values as null.
    Json toJson() const;
};
MOFAN_RECORD(UploadPartResult, result, checksum, size, status, error, message, path, partNum)

} // namespace mofan
