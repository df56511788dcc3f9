#pragma once
// Whether a bound account's stored login still works.
#include "accounts/models/platform_entity.h"

#include <qcoro/qcorotask.h>

#include <memory>

namespace mofan {

class CookieStore;

// Decrypts the account's cookies and asks its platform's connector who is
// logged in with them: true when a user came back. False without asking when
// the cookies do not decrypt to a list or the platform has no connector.
// Logs "【<key>:请求平台登录信息结果】 <name, avatar, uid or null>】" (never the
// login cookie). Errors of the lookup are not caught.
QCoro::Task<bool> checkAccountLogin(PlatformEntity account, std::shared_ptr<CookieStore> cookies);

} // namespace mofan
