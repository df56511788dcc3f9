#pragma once
// The signed-in user. It has no value equality: holders keep it as
// Ref<UserInfo> and compare by identity. It has no printed form of its own
// either, so its token never reaches a log line through it; the token itself
// is a Secret and prints masked.
#include "core/user/storage_config.h"
#include "core/user/user_workspace.h"
#include "records/json.h"
#include "records/maybe.h"
#include "records/secret.h"

#include <QList>
#include <QString>

#include <cstdint>

namespace mofan {

struct UserInfo {
    Nullable<QString> uuid;
    Nullable<QString> username;
    Nullable<QString> email;
    Nullable<QString> iconUrl;
    Nullable<QList<UserWorkspace>> userWorkspaces;
    Nullable<Secret> token;
    Nullable<StorageConfig> configs;
    Nullable<std::int64_t> totalCapacity;
    Nullable<std::int64_t> usedCapacity;

    // Throws JsonReadError when the value is no object or a member has the wrong kind.
    static UserInfo fromJson(const Json& json);
    // All nine keys, absent values as null; the token in the clear.
    Json toJson() const;

    // The token's text, "" when there is none.
    QString tokenText() const { return token ? token->value() : QString(); }
};

} // namespace mofan
