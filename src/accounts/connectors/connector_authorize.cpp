/*
 * Decides whether a set of cookies belongs to a logged-in platform user and, if so, files the
 * binding. Control passes the connector lookup, the login cookie check and the user lookup in that
 * order; only then is a record filled from the user and the cookies and given to syncCookies. The
 * arguments are taken by value, so they live in the coroutine across its awaits.
 */
#include "accounts/connectors/connector_authorize.h"

#include "accounts/browser_identity.h"
#include "accounts/connectors/platform_connector.h"
#include "accounts/services/cookie_sync.h"
#include "core/logging/log.h"

#include <stdexcept>

namespace mofan {

QCoro::Task<bool> connectorAuthorize(QString platformKey, QList<BrowserCookie> cookies,
                                     std::shared_ptr<CookieStore> store)
{
    // The shared pointer held here keeps the connector alive while fetchUserInfo is suspended.
    const std::shared_ptr<const PlatformConnector> connector = connectorFor(platformKey);
    if (!connector)
        throw std::runtime_error((QStringLiteral("【Connector 未支持当前平台: ") + platformKey + QStringLiteral("】"))
                                     .toStdString());
    if (!hasLoginCookie(*connector, cookies)) {
        logDebug(QStringLiteral("【") + platformKey + QStringLiteral(" Connector 未检测到可授权的 Cookie】"));
        co_return false;
    }
    const std::optional<PlatformUserInfo> user = co_await connector->fetchUserInfo(cookies);
    if (!user) {
        logDebug(QStringLiteral("【") + platformKey + QStringLiteral(" Connector 授权失败】"));
        co_return false;
    }
    logDebug(QStringLiteral("【") + platformKey + QStringLiteral(" Connector 授权通过,ID:") + user->uid
             + QStringLiteral(", 用户名称:") + user->name + QStringLiteral("】"));

    CookieSyncRecord record;
    record.platform = platformKey;
    record.platform_uuid = user->uid;
    record.platform_username = user->name;
    record.platform_avatar = user->avatar;
    record.user_agent = BrowserIdentity::userAgent();
    // A core cookie without an expiry date is recorded as 0.
    record.expire_at = user->coreCookie.expiresDate.valueOr(std::int64_t{0});
    record.cookies = cookies;
    // Without extra data the record gets the text "{}", so the field still holds a JSON object.
    record.extra = QString::fromStdString(user->extra.value_or(Json::object()).dump());

    if (user->uid.isEmpty()) {
        logDebug(QStringLiteral("【同步 Cookie 失败】平台用户为空"));
        co_return true;
    }
    logDebug(QStringLiteral("【开始同步 Cookie】"));
    co_await syncCookies(std::move(record), std::move(store));
    co_return true;
}

} // namespace mofan
