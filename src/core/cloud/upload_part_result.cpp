#include "core/cloud/upload_part_result.h"

#include "records/json_read.h"

namespace mofan {

Json UploadPartResult::toJson() const
{
    Json json = Json::object();
    json["result"] = result;
    json["checksum"] = jsonNullableText(checksum);
    json["size"] = jsonNullable(size);
    json["status"] = status;
    json["error"] = jsonNullableText(error);
    json["message"] = jsonNullableText(message);
    json["path"] = jsonNullableText(path);
    json["partNum"] = partNum;
    return json;
}

} // namespace mofan
