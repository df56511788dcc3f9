#include "core/cloud/cloud_file.h"

#include "records/json_read.h"

namespace mofan {

CloudFile CloudFile::fromJson(const Json& json)
{
    return CloudFile{
        requireText(json, "id"),
        requireText(json, "uuid"),
        requireText(json, "file_name"),
        requireWholeNumber(json, "file_size"),
        requireText(json, "file_type"),
        requireText(json, "oss_key"),
        requireBool(json, "is_deleted"),
        requireText(json, "created_at"),
        requireText(json, "updated_at"),
    };
}

Json CloudFile::toJson() const
{
    Json json = Json::object();
    json["id"] = jsonText(id);
    json["uuid"] = jsonText(uuid);
    json["file_name"] = jsonText(fileName);
    json["file_size"] = fileSize;
    json["file_type"] = jsonText(fileType);
    json["oss_key"] = jsonText(ossKey);
    json["is_deleted"] = isDeleted;
    json["created_at"] = jsonText(createdAt);
    json["updated_at"] = jsonText(updatedAt);
    return json;
}

} // namespace mofan
