#include "accounts/services/cookie_sync.h"

namespace mofan {

QCoro::Task<> syncCookies(CookieSyncRecord record)
{
    (void)record;
    co_return;
}

} // namespace mofan
