#pragma once
// Temporary object-storage credentials from the server. The secret and the
// security token print masked.
#include "records/json.h"
#include "records/record.h"
#include "records/secret.h"

#include <QString>

namespace mofan {

struct OssRequest;

struct OssCredentials {
    QString accessKeyId;
    Secret accessKeySecret;
    Secret securityToken;
    QString expiration; // ISO-8601

    // The four keys "AccessKeyId", "AccessKeySecret", "SecurityToken" and
    // "Expiration", each a text; throws JsonReadError otherwise.
    static OssCredentials fromJson(const Json& json);

    // True when the app clock is past the expiration. Throws
    // std::runtime_error when the expiration is no ISO-8601 time.
    bool isExpired() const;

    // Adds "x-oss-date" (now), "x-oss-security-token" and "Authorization" to
    // the request's headers.
    void signRequest(OssRequest& request, const QString& bucket, const QString& key) const;

    // What signRequest signs, for the request as it stands (its "x-oss-date"
    // and "x-oss-security-token" already set).
    static QString stringToSign(const OssRequest& request, const QString& bucket, const QString& key);
};
MOFAN_RECORD(OssCredentials, accessKeyId, accessKeySecret, securityToken, expiration)

} // namespace mofan
