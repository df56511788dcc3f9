#pragma once
// The signed-in user on the server and in the key-value store.
#include "core/api/result.h"
#include "core/user/user_info.h"
#include "records/ref.h"

#include <QString>

#include <qcoro/qcorotask.h>

namespace mofan {

class UserRepository {
public:
    // GET "/api/v1/get-user": the user of the stored token. An error on the
    // way (transport, unreadable data) is logged and gives UserUnauthorized.
    // The stored user is not changed.
    QCoro::Task<Result<Ref<UserInfo>>> getCurrentUserProfile();

    // Stores the user's JSON text under "ukeyprod", its token protected.
    QCoro::Task<void> saveStoredUser(QString userJsonText);

    // Leaves "" under "ukeyprod".
    QCoro::Task<void> clearStoredUser();
};

} // namespace mofan
