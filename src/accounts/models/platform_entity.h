#pragma once
// A bound platform account as the server keeps it. Its cookie is the stored
// cookie text (encrypted, accounts/services/cookie_store.h) and prints masked,
// like every secret.
#include "records/json.h"
#include "records/maybe.h"
#include "records/record.h"
#include "records/secret.h"

#include <QString>

namespace mofan {

struct PlatformEntity {
    QString id;
    QString uuid;
    // The user's id on the platform.
    QString platformUUID;
    // The platform's key.
    QString platform;
    QString platformUsername;
    QString platformAvatar;
    Secret cookie;
    QString ipAddress;
    QString createdAt;
    Nullable<QString> expireAt;
    bool isInvalid = false;
    QString userAgent;
    // JSON text of the platform's extra data.
    QString extra;

    // Throws JsonReadError when a text member is missing or no text,
    // "expire_at" is neither text nor null, or "is_invalid" is no flag.
    static PlatformEntity fromJson(const Json& json);
    // The thirteen keys in the order above; the cookie in the clear.
    Json toJson() const;
};
MOFAN_RECORD(PlatformEntity, id, uuid, platformUUID, platform, platformUsername, platformAvatar, cookie, ipAddress,
             createdAt, expireAt, isInvalid, userAgent, extra)

} // namespace mofan
