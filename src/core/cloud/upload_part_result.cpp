/*
 * Converts the result of one uploaded part to JSON, writing each key even when its value is
 * absent, so the set of keys stays the same.
 */
#include "core/cloud/upload_part_result.h"

#include "records/json_read.h"

namespace mofan {

Json UploadPartResult::toJson() const
{
    return Json{
        {"result", result},
        {"checksum", jsonNullableText(checksum)},
        {"size", jsonNullable(size)},
        {"status", status},
        {"error", jsonNullableText(error)},
        {"message", jsonNullableText(message)},
        {"path", jsonNullableText(path)},
        {"partNum", partNum},
    };
}

} // namespace mofan
