#pragma once
// Saving an authorised platform login as the account's binding on the server.
#include "accounts/models/cookie_sync_record.h"

#include <qcoro/qcorotask.h>

namespace mofan {

// The save request itself belongs with the login dialog and the accounts
// page, which are not built yet; until they are, this sends nothing, so a
// login is recognised without being bound.
QCoro::Task<> syncCookies(CookieSyncRecord record);

} // namespace mofan
