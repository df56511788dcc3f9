#pragma once
// Turning a finished platform login into a synced account.
#include "accounts/models/browser_cookie.h"

#include <QList>
#include <QString>

#include <qcoro/qcorotask.h>

#include <memory>

namespace mofan {

class CookieStore;

// Runs the platform's connector over the cookies: false when the login
// cookie is missing or the platform names no user (both logged); true once a
// user was found, after its binding was synced with the cookies sealed by
// `store` (an empty uid is logged and not synced; see syncCookies). Throws
// "【Connector 未支持当前平台: <key>】" for a key without a connector; errors of
// the user lookup and of sealing the cookies are not caught.
QCoro::Task<bool> connectorAuthorize(QString platformKey, QList<BrowserCookie> cookies,
                                     std::shared_ptr<CookieStore> store);

} // namespace mofan
