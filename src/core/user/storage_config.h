#pragma once
// Object-storage settings carried in the signed-in user record.
#include "records/json.h"
#include "records/record.h"

#include <QString>

namespace mofan {

struct StorageConfig {
    Nullable<QString> qiniuDomain;
    Nullable<QString> aliyunDomain;
    Nullable<QString> aliyunBucket;
    Nullable<QString> aliyunEndpoint;

    // Throws JsonReadError when a member has the wrong kind.
    static StorageConfig fromJson(const Json& json);
    Json toJson() const;
};
MOFAN_RECORD(StorageConfig, qiniuDomain, aliyunDomain, aliyunBucket, aliyunEndpoint)

} // namespace mofan
