/*
 * Converts a cloud file record from and to JSON; both directions use the same nine keys, so a key
 * changed in one has to change in the other.
 */
#include "core/cloud/cloud_file.h"

#include "records/json_read.h"

namespace mofan {

CloudFile CloudFile::fromJson(const Json& json)
{
    // Values go to the members by position, so this order must follow the declaration order in the
    // struct; two texts swapped would still compile.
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
