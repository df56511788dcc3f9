/*
 * Checks calls on a web view against its life cycle and passes what is allowed to the engine
 * members. Initialising and disposing each publish a one-shot, so overlapping calls wait for the
 * run already under way. Page operations test for disposal before initialisation: a disposed view
 * answers quietly, one merely not initialised throws. Work that spans an await holds a shared
 * pointer to the view and, where a result comes back, tests for disposal again. Cookies pass
 * through a separate filter that picks those for one address and turns them into JSON.
 */
#include "platform/webview/web_view.h"

#include "platform/webview/web_engine_module.h"
#include "records/json_read.h"

#include <QDateTime>
#include <QDebug>
#include <QHostAddress>

#include <algorithm>
#include <stdexcept>
#include <string>

namespace mofan {

WebViewFactory defaultWebViewFactory()
{
    // Making the factory loads nothing; the module is loaded when the factory is first called.
    return [] { return WebEngineModule::createView(); };
}

QCoro::Task<std::shared_ptr<WebView>> createWebViewController(WebViewFactory factory)
{
    auto view = factory();
    // Must come before the two setters, which throw std::logic_error on a view that is not
    // initialised.
    co_await view->initialize();
    view->setBackgroundColor(QColor(Qt::white));
    view->setPopupWindowPolicy(WebViewPopupPolicy::sameView);
    co_return view;
}

QCoro::Task<> disposeWebViewController(std::shared_ptr<WebView> controller)
{
    if (controller)
        co_await controller->dispose();
}

void printWebViewInitError(const QString& error)
{
    qDebug().noquote() << QStringLiteral("Error initializing Windows WebView: ") + error;
}

void WebView::requireInitialized(const char* operation) const
{
    if (!initialized_)
        throw std::logic_error(std::string("The web view is not initialised (") + operation + ")");
}

QCoro::Task<> WebView::initialize()
{
    // Kept in the coroutine frame so the view outlives the await even if the caller drops its
    // pointer.
    auto self = shared_from_this();
    if (disposed_ || initialized_)
        co_return;
    if (initializing_) {
        // Awaits a copy, because the running call empties initializing_ before it settles the
        // one-shot.
        OneShot<> running = *initializing_;
        co_await running;
        co_return;
    }
    OneShot<> done;
    initializing_ = done;
    try {
        co_await engineInitialize();
    } catch (...) {
        // Cleared before the waiters are told, so one that calls initialize again starts a new
        // attempt instead of waiting on the failed one.
        initializing_.reset();
        done.fail(std::current_exception());
        throw;
    }
    // Set before the one-shot completes, so a resumed waiter finds the view ready to use.
    initialized_ = true;
    initializing_.reset();
    done.complete();
}

void WebView::loadUrl(const QUrl& address)
{
    if (disposed_)
        return;
    requireInitialized("loadUrl");
    engineLoad(address);
}

void WebView::reload()
{
    if (disposed_)
        return;
    requireInitialized("reload");
    engineReload();
}

QCoro::Task<Json> WebView::executeScript(QString script)
{
    auto self = shared_from_this();
    if (disposed_)
        co_return Json();
    requireInitialized("executeScript");
    Json value = co_await engineRunScript(std::move(script));
    // Disposal may have begun while the script ran; its value is then dropped.
    if (disposed_)
        co_return Json();
    co_return value;
}

QCoro::Task<Json> WebView::getCookies(QUrl address)
{
    auto self = shared_from_this();
    if (disposed_)
        co_return Json::array();
    requireInitialized("getCookies");
    const QList<QNetworkCookie> cookies = co_await engineCookies();
    if (disposed_)
        co_return Json::array();
    co_return cookiesForAddress(cookies, address, QDateTime::currentDateTimeUtc());
}

QCoro::Task<> WebView::setCookiesWithDomains(Json cookiesWithDomains)
{
    auto self = shared_from_this();
    if (disposed_)
        co_return;
    requireInitialized("setCookiesWithDomains");
    QList<QNetworkCookie> cookies;
    if (cookiesWithDomains.is_object()) {
        for (const auto& [domain, named] : cookiesWithDomains.items()) {
            if (!named.is_object() || domain.empty())
                continue;
            for (const auto& [name, value] : named.items()) {
                if (name.empty())
                    continue;
                // Text is taken as it is, without JSON quotes; the number 5 becomes the text 5.
                const QByteArray text = value.is_string() ? QByteArray::fromStdString(value.get<std::string>())
                                                          : jsonToUtf8(value);
                QNetworkCookie cookie(QByteArray::fromStdString(name), text);
                cookie.setDomain(QString::fromStdString(domain));
                cookie.setPath(QStringLiteral("/"));
                cookies.append(cookie);
            }
        }
    }
    if (cookies.isEmpty())
        co_return;
    co_await engineSetCookies(std::move(cookies));
}

QCoro::Task<> WebView::clearCookies()
{
    auto self = shared_from_this();
    if (disposed_)
        co_return;
    requireInitialized("clearCookies");
    co_await engineClearCookies();
}

void WebView::setBackgroundColor(const QColor& color)
{
    if (disposed_)
        return;
    requireInitialized("setBackgroundColor");
    engineSetBackgroundColor(color);
}

void WebView::setPopupWindowPolicy(WebViewPopupPolicy policy)
{
    if (disposed_)
        return;
    requireInitialized("setPopupWindowPolicy");
    engineSetPopupPolicy(policy);
}

QWidget* WebView::createWidget()
{
    if (disposed_ || !initialized_)
        return nullptr;
    return engineCreateWidget();
}

QCoro::Task<> WebView::dispose()
{
    auto self = shared_from_this();
    if (disposing_) {
        OneShot<> running = *disposing_;
        co_await running;
        co_return;
    }
    OneShot<> done;
    // Never reset, so a later call waits on this same one-shot and the engine is released once.
    disposing_ = done;
    // Set before the first await, so operations and page events are already refused while a
    // running initialize is waited for.
    disposed_ = true;
    // The engine must not be released in the middle of its own initialisation.
    if (initializing_) {
        OneShot<> running = *initializing_;
        try {
            co_await running;
        } catch (...) {
            // Nothing was made that needs more than the release below.
        }
    }
    engineRelease();
    done.complete();
}

Subscription WebView::listenUrl(std::function<void(const QString&)> listener)
{
    return urlChanges_.listen(std::move(listener));
}

Subscription WebView::listenLoadingState(std::function<void(WebViewLoadingState)> listener)
{
    return loadingStates_.listen(std::move(listener));
}

namespace {

// RFC 6265 5.1.3; a domain cookie never matches an IP address but its own.
bool cookieDomainMatches(const QNetworkCookie& cookie, const QString& host)
{
    const QString domain = cookie.domain().toLower();
    if (domain.isEmpty())
        return false;
    if (!domain.startsWith(u'.'))
        return host == domain;
    const QString bare = domain.mid(1);
    if (host == bare)
        return true;
    return host.endsWith(domain) && QHostAddress(host).isNull();
}

// RFC 6265 5.1.4.
bool cookiePathMatches(const QNetworkCookie& cookie, const QString& requestPath)
{
    const QString path = cookie.path().isEmpty() ? QStringLiteral("/") : cookie.path();
    if (requestPath == path)
        return true;
    if (!requestPath.startsWith(path))
        return false;
    // The index is in range: the request path starts with the cookie path and differs from it, so
    // it is longer. "/docs" matches "/docs/a" but not "/docsearch".
    return path.endsWith(u'/') || requestPath.at(path.size()) == u'/';
}

Json sameSiteName(QNetworkCookie::SameSite policy)
{
    switch (policy) {
    case QNetworkCookie::SameSite::Lax:
        return "Lax";
    case QNetworkCookie::SameSite::None:
        return "None";
    case QNetworkCookie::SameSite::Strict:
        return "Strict";
    case QNetworkCookie::SameSite::Default:
        break;
    }
    // An unset policy becomes JSON null.
    return nullptr;
}

} // namespace

Json cookiesForAddress(const QList<QNetworkCookie>& cookies, const QUrl& address, const QDateTime& now)
{
    const QString host = address.host().toLower();
    const QString scheme = address.scheme().toLower();
    const bool secureScheme = scheme == QLatin1String("https") || scheme == QLatin1String("wss");
    const QString path = address.path().isEmpty() ? QStringLiteral("/") : address.path();
    QList<QNetworkCookie> matching;
    for (const QNetworkCookie& cookie : cookies) {
        if (!cookieDomainMatches(cookie, host) || !cookiePathMatches(cookie, path))
            continue;
        if (cookie.isSecure() && !secureScheme)
            continue;
        // A cookie that expires exactly at now already counts as expired; session cookies have no
        // date to test.
        if (!cookie.isSessionCookie() && cookie.expirationDate() <= now)
            continue;
        matching.append(cookie);
    }
    // As a browser sends them: longer paths first, otherwise oldest first.
    std::stable_sort(matching.begin(), matching.end(), [](const QNetworkCookie& a, const QNetworkCookie& b) {
        // Equal lengths keep the order of the input list, because the sort is stable.
        return a.path().size() > b.path().size();
    });
    Json list = Json::array();
    for (const QNetworkCookie& cookie : matching) {
        const bool session = cookie.isSessionCookie();
        list.push_back(Json{
            {"name", QString::fromUtf8(cookie.name()).toStdString()},
            {"value", QString::fromUtf8(cookie.value()).toStdString()},
            {"domain", cookie.domain().toStdString()},
            {"expires", session ? std::int64_t(-1) : std::int64_t(cookie.expirationDate().toSecsSinceEpoch())},
            {"is_http_only", cookie.isHttpOnly()},
            {"is_secure", cookie.isSecure()},
            {"is_session_only", session},
            {"path", cookie.path().toStdString()},
            {"same_site", sameSiteName(cookie.sameSitePolicy())},
        });
    }
    return list;
}

} // namespace mofan
