#pragma once
// An embedded web view: loads pages and reports where they go and how far
// they loaded, runs scripts, reads and writes its cookies, and gives a widget
// that shows the page. The app's views are Qt WebEngine's (the module of
// platform/webengine, loaded on first use); each has a cookie store of its
// own, kept in memory only, so two logins never share a session.
//
// A view is made, initialised (the native view exists), used, and disposed by
// whoever made it. Every operation but initialize and dispose needs an
// initialised view (std::logic_error otherwise). Once dispose has begun every
// operation does nothing: getCookies gives [], executeScript null, events
// stop. A view is always held by std::shared_ptr: its operations keep it
// alive while they run.
//
// Engines implement the protected engine* members; the rules above live here
// once for all of them.
#include "records/broadcast.h"
#include "records/enum.h"
#include "records/json.h"
#include "records/one_shot.h"

#include <QColor>
#include <QDateTime>
#include <QList>
#include <QNetworkCookie>
#include <QString>
#include <QUrl>

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>

class QWidget;

namespace mofan {

enum class WebViewLoadingState { none, loading, navigationCompleted };
MOFAN_ENUM(WebViewLoadingState, none, loading, navigationCompleted)

// What a page's request for a new window (a link to "_blank", window.open)
// does.
enum class WebViewPopupPolicy {
    // Nothing opens.
    deny = 0,
    // The page opens in this view instead (login flows that open their
    // provider's page in a pop-up).
    sameView = 1,
};
MOFAN_ENUM(WebViewPopupPolicy, deny, sameView)

class WebView : public std::enable_shared_from_this<WebView> {
public:
    virtual ~WebView() = default;

    // Creates the native view with an empty page. Completes at once when the
    // view is initialised or disposed; a second call while the first runs
    // waits for it. Throws when the engine fails (a later call tries again).
    QCoro::Task<> initialize();
    bool isInitialized() const { return initialized_; }
    bool isDisposed() const { return disposed_; }

    // Starts loading the address; the events tell how it goes.
    void loadUrl(const QUrl& address);
    void reload();

    // Runs the script in the page and gives its completion value (a script
    // ending in JSON.stringify(...) gives the JSON text), null when it has none.
    QCoro::Task<Json> executeScript(QString script);

    // The cookies the view would send to the address, each a map with "name",
    // "value", "domain", "expires" (seconds since 1970, -1 for a session
    // cookie), "is_http_only", "is_secure", "is_session_only", "path" and
    // "same_site" ("Lax", "None", "Strict" or null); longer paths first.
    QCoro::Task<Json> getCookies(QUrl address);
    // Sets cookies given as {domain: {name: value}}, all with path "/"; a
    // domain starting with "." covers its sub-domains, any other one only that
    // host. Completes once they are in the store, so the next navigation
    // sends them. A value that is no text is set as its JSON text.
    QCoro::Task<> setCookiesWithDomains(Json cookiesWithDomains);
    // Completes once the store is empty.
    QCoro::Task<> clearCookies();

    void setBackgroundColor(const QColor& color);
    void setPopupWindowPolicy(WebViewPopupPolicy policy);

    // A widget that shows the page, for a screen to lay out and own; null
    // while the view is not initialised and once it is disposed.
    QWidget* createWidget();

    // Waits for a running initialize, stops the events and releases the
    // native view. Later calls do nothing.
    QCoro::Task<> dispose();

    // The page's address whenever it changes.
    [[nodiscard]] Subscription listenUrl(std::function<void(const QString&)> listener);
    [[nodiscard]] Subscription listenLoadingState(std::function<void(WebViewLoadingState)> listener);

protected:
    WebView() = default;

    virtual QCoro::Task<> engineInitialize() = 0;
    virtual void engineLoad(const QUrl& address) = 0;
    virtual void engineReload() = 0;
    // Completes with an invalid value when the engine is released first.
    virtual QCoro::Task<Json> engineRunScript(QString script) = 0;
    // Every cookie of the store once the changes made before the call are
    // in it.
    virtual QCoro::Task<QList<QNetworkCookie>> engineCookies() = 0;
    // A cookie whose domain has no leading "." is set for that host only.
    // Completes once they are in the store (or refused by it).
    virtual QCoro::Task<> engineSetCookies(QList<QNetworkCookie> cookies) = 0;
    virtual QCoro::Task<> engineClearCookies() = 0;
    virtual void engineSetBackgroundColor(const QColor& color) = 0;
    virtual void engineSetPopupPolicy(WebViewPopupPolicy policy) = 0;
    virtual QWidget* engineCreateWidget() = 0;
    // Releases the native view; what is still waiting on it completes.
    virtual void engineRelease() = 0;

    // For engines: what the page reports. Dropped once dispose has begun.
    void reportUrl(const QString& url)
    {
        if (!disposed_)
            urlChanges_.emit(url);
    }
    void reportLoadingState(WebViewLoadingState state)
    {
        if (!disposed_)
            loadingStates_.emit(state);
    }

private:
    void requireInitialized(const char* operation) const;

    bool initialized_ = false;
    bool disposed_ = false;
    std::optional<OneShot<>> initializing_;
    std::optional<OneShot<>> disposing_;
    Broadcast<QString> urlChanges_;
    Broadcast<WebViewLoadingState> loadingStates_;
};

using WebViewFactory = std::function<std::shared_ptr<WebView>()>;

// The Qt WebEngine view of the module loaded on first use; when the module
// is missing (built without Qt WebEngine) the factory throws.
WebViewFactory defaultWebViewFactory();

// A new view, initialised, on an opaque white background, opening pop-ups in
// itself; errors of the engine and of the factory are not caught.
QCoro::Task<std::shared_ptr<WebView>> createWebViewController(WebViewFactory factory = defaultWebViewFactory());

// What a screen prints on the console when its view cannot be made or
// initialised: "Error initializing Windows WebView: " and the error; the
// screen goes on without the page.
void printWebViewInitError(const QString& error);

// Disposes the view (if any), keeping it alive until that is done.
QCoro::Task<> disposeWebViewController(std::shared_ptr<WebView> controller);

// The view's cookies as the getCookies maps, for `address`: those whose
// domain and path match it and, over plain http, none marked secure; expired
// ones left out.
Json cookiesForAddress(const QList<QNetworkCookie>& cookies, const QUrl& address, const QDateTime& now);

} // namespace mofan
