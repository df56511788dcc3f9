#pragma once
// The user lookups of the nine platforms the app binds without publishing to:
// WeChat Official Accounts, Bilibili, AcFun, Miaopai, Yidian, Weibo, NetEase,
// Pinduoduo video and Sohu. Each sends its own request with its own headers
// and the whole cookie list as its cookie header; most read the reply into a
// typed record (other_platform_replies.h), three scan a page
// (page_scans.h). A refused status or error code the lookup cannot go on
// from throws PlatformReplyError; Weibo alone catches its own errors.
#include "accounts/connectors/platform_user_info.h"
#include "accounts/models/browser_cookie.h"

#include <QList>
#include <QString>

#include <qcoro/qcorotask.h>

#include <optional>

namespace mofan {

using OtherPlatformUserFetch = QCoro::Task<std::optional<PlatformUserInfo>>;

OtherPlatformUserFetch fetchWeixinUser(QList<BrowserCookie> cookies, QString loginCookieName);
OtherPlatformUserFetch fetchBilibiliUser(QList<BrowserCookie> cookies, QString loginCookieName);
OtherPlatformUserFetch fetchAcfunUser(QList<BrowserCookie> cookies, QString loginCookieName);
OtherPlatformUserFetch fetchMiaopaiUser(QList<BrowserCookie> cookies, QString loginCookieName);
OtherPlatformUserFetch fetchYidianUser(QList<BrowserCookie> cookies, QString loginCookieName);
OtherPlatformUserFetch fetchWeiboUser(QList<BrowserCookie> cookies, QString loginCookieName);
OtherPlatformUserFetch fetchNeteaseUser(QList<BrowserCookie> cookies, QString loginCookieName);
OtherPlatformUserFetch fetchPinduoduoUser(QList<BrowserCookie> cookies, QString loginCookieName);
OtherPlatformUserFetch fetchSohuUser(QList<BrowserCookie> cookies, QString loginCookieName);

// The request paths (with their fixed queries).
inline constexpr const char* kWeixinLoginPagePath = "/cgi-bin/loginpage?url=%2Fcgi-bin%2Fhome";
inline constexpr const char* kBilibiliNavPath = "/x/web-interface/nav";
inline constexpr const char* kAcfunPersonalInfoPath = "/common/api/getPersonalInfo";
inline constexpr const char* kMiaopaiInfoPath = "/profile/getInfo";
inline constexpr const char* kNeteaseNavInfoPath = "/wemedia/navinfo.do";
inline constexpr const char* kPinduoduoAnchorInfoPath = "/sprite/obs/anchor/info";
inline constexpr const char* kSohuAccountListPath = "/mpbp/bp/account/listV2";

} // namespace mofan
