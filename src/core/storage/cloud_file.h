#pragma once
// The server's record of one file in the user's cloud space. It has no value
// equality and no printed form of its own: records that carry one hold it as
// Ref<CloudFile> and compare it by identity.
#include "records/json_fwd.h"

#include <QString>

#include <cstdint>

namespace mofan {

struct CloudFile {
    QString id;
    QString uuid;
    QString fileName;
    std::int64_t fileSize = 0;
    QString fileType;
    QString ossKey;
    bool isDeleted = false;
    QString createdAt;
    QString updatedAt;

    // Every key is required; "file_size" may be any number and keeps its
    // integer part. Throws JsonReadError naming the key.
    static CloudFile fromJson(const Json& json);
    // The nine keys in the order above.
    Json toJson() const;
};

} // namespace mofan
