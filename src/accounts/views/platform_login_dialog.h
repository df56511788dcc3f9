#pragma once
// Starting a platform login: the entry the account screens show for a
// platform, and the dialog that hosts the login browser.
#include "accounts/models/platform_login_page.h"
#include "accounts/services/cookies_by_domain.h"
#include "accounts/views/platform_login_support.h"

#include <QList>
#include <QString>

#include <functional>
#include <optional>

class QWidget;

namespace mofan {

// Runs the login of one platform: with an account's stored cookies to
// preset (none for a new binding) and what to call on each recognised login.
using PlatformLoginAction =
    std::function<void(std::optional<CookiesByDomain> cookiesByDomain, std::function<void(bool)> onAuthorized)>;

struct PlatformLoginEntry {
    // platformDisplayName of the key.
    QString name;
    // "assets/images/platform_logos/<key>.png"
    QString logo;
    PlatformLoginAction action;
};

// The modal login dialog over the window of `context`, 80 % of its width and
// height, holding a PlatformLoginBrowser for the page; a click beside it
// closes it. Returns at once.
void openPlatformLogin(QWidget* context, const PlatformLoginPage& page, std::optional<CookiesByDomain> cookiesByDomain,
                       std::function<void(bool)> onAuthorized, PlatformLoginSupport support);

// The entry of a platform key; for a key without a login page the action
// opens nothing. The action does nothing once `context` is gone.
PlatformLoginEntry createPlatformLoginEntry(QWidget* context, const QString& key, PlatformLoginSupport support);

// The platform keys a bind panel offers for a media kind, in order:
// "graphic" zhihu, xiaohongshu, toutiao, baijiahao; "video" douyin,
// shipinhao; "capable" zhihu, xiaohongshu, toutiao, douyin, kuaishou,
// shipinhao; "only_manager" baijiahao, bilibili, weixin, yidianhao, weibo,
// wangyi, pinduoduo, souhuhao; none for "graphic_video" and any other kind.
QStringList platformKeysOfMediaKind(const QString& mediaKind);

// createPlatformLoginEntry of each key of the kind.
QList<PlatformLoginEntry> platformLoginEntriesFor(const QString& mediaKind, QWidget* context,
                                                  const PlatformLoginSupport& support);

} // namespace mofan
