#pragma once
// What a platform login needs besides its page: the cookie store that seals
// the saved cookies and the maker of web views. Kept apart from the login
// browser so that screens which only start logins need no web view header.
#include <functional>
#include <memory>

namespace mofan {

class CookieStore;
class WebView;

// As platform/webview/web_view.h names them.
using WebViewFactory = std::function<std::shared_ptr<WebView>()>;
WebViewFactory defaultWebViewFactory();

struct PlatformLoginSupport {
    std::shared_ptr<CookieStore> cookies;
    WebViewFactory makeView = defaultWebViewFactory();
};

} // namespace mofan
