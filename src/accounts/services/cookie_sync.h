#pragma once
// Saving an authorised platform login as the account's binding on the server.
#include "accounts/models/cookie_sync_record.h"

#include <qcoro/qcorotask.h>

#include <memory>

namespace mofan {

class CookieStore;

inline constexpr const char kCookieSealFailedMessage[] = "账号未保存：无法加密该账号的登录信息，请联系客服";

// POST "/api/v1/update-or-save-cookie" with "expire_at", "platform_uuid",
// "platform", "platform_username", "platform_avatar", "cookie" (the cookie
// list sealed by `cookies`), "user_agent", "is_invalid" false and "extra", in
// this order. A success logs "【同步 Cookie 成功】"; a refusal of the server is
// not logged; an error while sending logs "【同步 Cookie 失败】" with the error
// and ends there. A cookie list that cannot be sealed (nobody signed in, a
// key of the wrong length) shows kCookieSealFailedMessage as an error toast
// and throws before anything is sent.
QCoro::Task<> syncCookies(CookieSyncRecord record, std::shared_ptr<CookieStore> cookies);

} // namespace mofan
