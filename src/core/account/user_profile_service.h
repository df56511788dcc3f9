#pragma once
// Changing the signed-in user's name and avatar icon on the server. The stored
// user record is not rewritten: the app relaunches after a change and loads
// the profile anew.
#include "core/result/result.h"
#include "records/maybe.h"

#include <QString>

#include <qcoro/qcorotask.h>

namespace mofan {

class UserProfileService {
public:
    inline static const QString kUpdatePath = QStringLiteral("/api/v1/update-user");

    // POSTs {"username": name, "icon_url": iconUrl}; a value not given goes
    // as "", so the request always carries both keys (callers that change one
    // send the other's current value). Gives true or the failure of an
    // unsuccessful reply; no signed-in user (ServiceError) and a transport
    // error reach the caller.
    QCoro::Task<Result<bool>> updateUserProfile(Option<QString> name, Option<QString> iconUrl);
};

} // namespace mofan
