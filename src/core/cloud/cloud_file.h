#pragma once
// The server's record of one file in the user's cloud space. It has no value
// equality: holders keep it as Ref<CloudFile> and compare by identity.
#include "records/json.h"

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

    // Every key required; "file_size" may be a real and keeps its whole part.
    // Throws JsonReadError otherwise.
    static CloudFile fromJson(const Json& json);
    // The nine keys in the server's order.
    Json toJson() const;
};

} // namespace mofan
