#pragma once
// Turning a finished platform login into a synced account.
#include "accounts/models/browser_cookie.h"

#include <QList>
#include <QString>

#include <qcoro/qcorotask.h>

namespace mofan {

// Runs the platform's connector over the cookies: false when the login
// cookie is missing or the platform names no user (both logged); true once a
// user was found, after its binding was synced (an empty uid is logged and
// not synced). Throws "【Connector 未支持当前平台: <key>】" for a key without a
// connector; errors of the user lookup are not caught.
QCoro::Task<bool> connectorAuthorize(QString platformKey, QList<BrowserCookie> cookies);

} // namespace mofan
