#pragma once
// The signed-in user as stored under "ukeyprod". Readers read the store each
// time; no other copy of the user is kept.
#include "core/user/user_info.h"
#include "records/ref.h"

#include <QString>

#include <qcoro/qcorotask.h>

#include <optional>

namespace mofan {

inline constexpr const char kStoredUserKey[] = "ukeyprod";

// The stored user with its token back in the clear; null when there is no
// stored user or it cannot be read (missing key, "", not a JSON object, wrong
// kinds, a protected token that cannot be opened). Nothing is logged.
QCoro::Task<Ref<UserInfo>> readCurrentUser();

// The uuid of the stored user; nothing when there is no readable stored user
// or it has no uuid.
QCoro::Task<std::optional<QString>> readCurrentUserId();

// The stored text for a user's JSON text: the same JSON with its "token"
// member in protected form. A text that is no JSON object is kept as it is.
QString protectStoredUserText(const QString& userJsonText);

// The user from a stored text; null as for readCurrentUser.
Ref<UserInfo> parseStoredUserText(const QString& storedText);

} // namespace mofan
