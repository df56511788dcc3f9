/*
 * Reads four optional texts from a JSON object into a StorageConfig and writes them back under the
 * same keys.
 */
#include "core/user/storage_config.h"

#include "records/json_read.h"

namespace mofan {

StorageConfig StorageConfig::fromJson(const Json& json)
{
    if (!json.is_object())
        throw JsonReadError("configs", "is not an object");
    // Filled by position, so the order must match the struct's members; they share one type, so
    // the compiler would not notice a swap.
    return StorageConfig{
        optionalText(json, "qiniu_domain"),
        optionalText(json, "aliyun_domain"),
        optionalText(json, "aliyun_bucket"),
        optionalText(json, "aliyun_endpoint"),
    };
}

Json StorageConfig::toJson() const
{
    return Json{
        {"qiniu_domain", jsonNullableText(qiniuDomain)},
        {"aliyun_domain", jsonNullableText(aliyunDomain)},
        {"aliyun_bucket", jsonNullableText(aliyunBucket)},
        {"aliyun_endpoint", jsonNullableText(aliyunEndpoint)},
    };
}

} // namespace mofan
