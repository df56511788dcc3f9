#pragma once
// One temporary upload permit of Xiaohongshu's media upload. The engine sets
// the image's size and type itself once the image is up. The token is a
// credential and prints masked.
#include "records/json_fwd.h"
#include "records/maybe.h"
#include "records/record.h"
#include "records/secret.h"

#include <QString>
#include <QStringList>

#include <cstdint>

namespace mofan {

struct XhsUploadNode {
    QStringList fileIds;
    Secret token;
    std::int64_t expireTime = 0;
    std::int64_t qos = 0;
    std::int64_t cloudType = 0;
    QString uploadAddr;
    QString bucket;
    QString region;
    std::int64_t uploadId = 0;
    Nullable<std::int64_t> height;
    Nullable<std::int64_t> width;
    Nullable<QString> mimeType;

    // The first nine fields, all required: "fileIds" a list of texts, the
    // numbers JSON integers (2.0 or 1e3 are refused). Throws JsonReadError
    // naming the key otherwise. Size and type are not read.
    static XhsUploadNode fromJson(const Json& json);
};
// The width prints before the height.
MOFAN_RECORD(XhsUploadNode, fileIds, token, expireTime, qos, cloudType, uploadAddr, bucket, region, uploadId, width,
             height, mimeType)

} // namespace mofan
