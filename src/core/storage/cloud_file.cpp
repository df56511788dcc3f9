/*
 * Converts a cloud file record from and to JSON, using the same nine keys both ways.
 */
#include "core/storage/cloud_file.h"

#include "records/json_read.h"

namespace mofan {

CloudFile CloudFile::fromJson(const Json& json)
{
    // Rejects an array or null as a whole, before any key is looked up.
    if (!json.is_object())
        throw JsonReadError("resource", "is not an object");
    CloudFile file;
    // The reads run in this order, so with several bad keys the first one here is the one
    // reported, and the exception means no partly filled record is returned.
    file.id = requireText(json, "id");
    file.uuid = requireText(json, "uuid");
    file.fileName = requireText(json, "file_name");
    file.fileSize = requireWholeNumber(json, "file_size");
    file.fileType = requireText(json, "file_type");
    file.ossKey = requireText(json, "oss_key");
    file.isDeleted = requireBool(json, "is_deleted");
    file.createdAt = requireText(json, "created_at");
    file.updatedAt = requireText(json, "updated_at");
    return file;
}

Json CloudFile::toJson() const
{
    // These keys must stay equal to the ones fromJson requires, or a record written here could not
    // be read back.
    return Json{
        {"id", jsonText(id)},
        {"uuid", jsonText(uuid)},
        {"file_name", jsonText(fileName)},
        {"file_size", fileSize},
        {"file_type", jsonText(fileType)},
        {"oss_key", jsonText(ossKey)},
        {"is_deleted", isDeleted},
        {"created_at", jsonText(createdAt)},
        {"updated_at", jsonText(updatedAt)},
    };
}

} // namespace mofan
