/*
 * Tests a stored login by using it: the cookies are decrypted, the platform's connector asks for
 * the user, and the presence of an answer becomes the result. Exceptions pass through to the
 * caller, where PlatformBloc sorts them.
 */
#include "accounts/state/account_login_check.h"

#include "accounts/connectors/platform_connector.h"
#include "accounts/services/cookie_store.h"
#include "core/logging/log.h"

namespace mofan {

namespace {

QString loginCheckUserText(const std::optional<PlatformUserInfo>& user)
{
    if (!user)
        return QStringLiteral("null");
    // The arg overload with three texts fills the markers in one pass, so a user name that
    // contains "%2" is not replaced again.
    return QStringLiteral("name: %1, avatar: %2, uid: %3").arg(user->name, user->avatar, user->uid);
}

} // namespace

QCoro::Task<bool> checkAccountLogin(PlatformEntity account, std::shared_ptr<CookieStore> cookies)
{
    const QString platform = account.platform;
    const QString storedText = account.cookie.value();
    const std::optional<QList<BrowserCookie>> list = co_await cookies->decryptCookieList(storedText);
    if (!list)
        co_return false;
    const std::shared_ptr<const PlatformConnector> connector = connectorFor(platform);
    // In PlatformBloc this false counts as an invalid account, not as one without an answer.
    if (!connector)
        co_return false;
    const std::optional<PlatformUserInfo> user = co_await connector->fetchUserInfo(*list);
    logDebug(QStringLiteral("【") + platform + QStringLiteral(":请求平台登录信息结果】 ") + loginCheckUserText(user)
             + QStringLiteral("】"));
    co_return user.has_value();
}

} // namespace mofan
