#pragma once
// The user-info requests of the seven platforms the app publishes to, each
// with the platform's standard header table and the whole cookie list as its
// Cookie header. The login cookie (found by its name) goes into the user.
#include "accounts/connectors/platform_user_info.h"
#include "accounts/models/browser_cookie.h"

#include <QList>
#include <QString>

#include <qcoro/qcorotask.h>

#include <optional>

namespace mofan {

using PlatformUserFetch = QCoro::Task<std::optional<PlatformUserInfo>>;

PlatformUserFetch fetchDouyinUser(QList<BrowserCookie> cookies, QString loginCookieName);
PlatformUserFetch fetchToutiaoUser(QList<BrowserCookie> cookies, QString loginCookieName);
PlatformUserFetch fetchXiaohongshuUser(QList<BrowserCookie> cookies, QString loginCookieName);
PlatformUserFetch fetchZhihuUser(QList<BrowserCookie> cookies, QString loginCookieName);
PlatformUserFetch fetchShipinhaoUser(QList<BrowserCookie> cookies, QString loginCookieName);
PlatformUserFetch fetchKuaishouUser(QList<BrowserCookie> cookies, QString loginCookieName);
PlatformUserFetch fetchBaijiahaoUser(QList<BrowserCookie> cookies, QString loginCookieName);

// The user-info path (with its query) of each of the seven.
inline constexpr const char* kDouyinUserInfoPath = "/web/api/media/user/info";
inline constexpr const char* kToutiaoUserInfoPath = "/mp/agw/media/get_media_info";
inline constexpr const char* kXiaohongshuUserInfoPath = "/api/galaxy/user/info";
inline constexpr const char* kZhihuUserInfoPath = "/api/v4/me?include=email,is_active,is_bind_phone";
inline constexpr const char* kShipinhaoUserInfoPath = "/cgi-bin/mmfinderassistant-bin/auth/auth_data";
inline constexpr const char* kKuaishouUserInfoPath = "/rest/v2/creator/pc/authority/account/current";
inline constexpr const char* kBaijiahaoUserInfoPath = "/builder/app/appinfo";

} // namespace mofan
