#pragma once
// Platform connectors: for one outside platform, which cookie shows that a
// browser is logged in and how to ask the platform who that user is. There
// is one per platform key; the login browser runs one over the cookies of its
// web view, the validity check of bound accounts over stored cookies.
#include "accounts/connectors/platform_user_info.h"
#include "accounts/models/browser_cookie.h"

#include <QList>
#include <QString>
#include <QUrl>

#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

namespace mofan {

class PlatformConnector {
public:
    virtual ~PlatformConnector() = default;

    const QString& key() const { return key_; }
    // The cookie whose presence shows a logged-in session.
    const QString& loginCookieName() const { return loginCookieName_; }
    // The user-info request's address, kept by the seven platforms the app
    // publishes to.
    const std::optional<QUrl>& userInfoUrl() const { return userInfoUrl_; }

    // Asks the platform who is logged in with these cookies: the user, or
    // nothing (after a failure log where the platform said no). A reply of
    // an unexpected shape and a network error are thrown, not caught.
    virtual QCoro::Task<std::optional<PlatformUserInfo>> fetchUserInfo(QList<BrowserCookie> cookies) const = 0;

protected:
    PlatformConnector(QString key, QString loginCookieName, std::optional<QUrl> userInfoUrl = std::nullopt)
        : key_(std::move(key)), loginCookieName_(std::move(loginCookieName)), userInfoUrl_(std::move(userInfoUrl))
    {
    }

private:
    QString key_;
    QString loginCookieName_;
    std::optional<QUrl> userInfoUrl_;
};

// The connector of a platform key ("douyin", "xiaohongshu" ...), compared
// exactly; nothing for any other key. Addresses are taken from the platform
// site settings at the call.
std::shared_ptr<const PlatformConnector> connectorFor(const QString& key);

// The first cookie of the list with that name; nothing when there is none or
// when that first one has an empty value (a later one is not looked at).
std::optional<BrowserCookie> findCookie(const QList<BrowserCookie>& cookies, const QString& name);
bool hasLoginCookie(const PlatformConnector& connector, const QList<BrowserCookie>& cookies);

// The user a lookup found, with the list's login cookie (an empty cookie in
// its place when the lookup ran without one).
PlatformUserInfo platformUser(QString name, QString avatar, QString uid, const QList<BrowserCookie>& cookies,
                              const QString& loginCookieName);

// The Cookie header value of the whole list: "name=value" in list order,
// joined with "; ".
QByteArray cookieHeaderOf(const QList<BrowserCookie>& cookies);

} // namespace mofan
