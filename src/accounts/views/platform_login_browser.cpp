/*
 * Hosts a platform login page in a web view and turns its cookies into authorisation passes. The
 * first show makes the view and starts a detached coroutine that initialises it, attaches the
 * listeners, sets any stored cookies, loads the login address and swaps the spinner for the page.
 * From then on the listeners start passes, each working on its own copied Pass rather than on the
 * widget. The destructor cancels the listeners and leaves one last pass and the disposal of the
 * view to another detached coroutine.
 */
#include "accounts/views/platform_login_browser.h"

#include "accounts/connectors/connector_authorize.h"
#include "accounts/models/browser_cookie.h"
#include "core/logging/log.h"
#include "core/state/run_detached.h"
#include "kit/feedback/loading_spinner.h"
#include "kit/layout/centred_box.h"
#include "kit/theme/app_theme.h"
#include "kit/theme/theme_colors_of.h"

#include <QStackedLayout>

#include <exception>

namespace mofan {

namespace {

constexpr int kLoginBrowserSpinnerSize = 36;
constexpr double kLoginBrowserSpinnerStroke = 4;

void reportLoginBrowserStartError(const QString& error)
{
    logError(QStringLiteral("Error initializing webview: ") + error);
}

// The connector over cookies already read; reports a recognised login.
QCoro::Task<> authorizeLoginCookies(PlatformLoginBrowser::Pass pass, Json cookieMaps)
{
    // The pass and the converted cookies live in the coroutine's frame, so they stay valid while
    // the connector is awaited.
    const QList<BrowserCookie> cookies = cookiesFromWebView(cookieMaps);
    const bool authorised = co_await connectorAuthorize(pass.page.key, cookies, pass.cookies);
    if (authorised && pass.onAuthorised)
        pass.onAuthorised(true);
}

QCoro::Task<> authorizeLoginPass(PlatformLoginBrowser::Pass pass)
{
    // Holds the view through both awaits, since the pass itself is moved away below.
    const std::shared_ptr<WebView> view = pass.view;
    const QUrl address = pass.page.loginUrl;
    const Json cookieMaps = co_await view->getCookies(address);
    co_await authorizeLoginCookies(std::move(pass), cookieMaps);
}

// The last pass reads the cookies before the store is cleared; the view is
// disposed only once that read is done, since a disposed view reads none.
QCoro::Task<> closeLoginView(PlatformLoginBrowser::Pass pass)
{
    logDebug(QStringLiteral("关闭Windows浏览器，执行一次cookie同步后清理cookie"));
    const std::shared_ptr<WebView> view = pass.view;
    std::exception_ptr failure;
    // A view that never finished initialising, or is already disposed, has nothing to read and
    // goes straight to dispose.
    if (view->isInitialized() && !view->isDisposed()) {
        try {
            const QUrl address = pass.page.loginUrl;
            // Tasks run as soon as they are called, so the read is issued first and the clearing
            // follows without waiting for its result. Swapping these lines would leave the last
            // pass with an emptied store.
            QCoro::Task<Json> reading = view->getCookies(address);
            QCoro::Task<> clearing = view->clearCookies();
            const Json cookieMaps = co_await std::move(reading);
            // Detached, so that a slow connector does not hold up the clearing and disposal; it
            // needs only the cookies already read.
            runDetached(authorizeLoginCookies(pass, cookieMaps));
            co_await std::move(clearing);
        } catch (...) {
            // A handler cannot contain co_await, so the error is kept, the view is disposed in
            // either case, and the error is rethrown afterwards.
            failure = std::current_exception();
        }
    }
    co_await view->dispose();
    if (failure)
        std::rethrow_exception(failure);
}

} // namespace

PlatformLoginBrowser::PlatformLoginBrowser(PlatformLoginPage page, std::function<void(bool)> onAuthorised,
                                           std::optional<CookiesByDomain> preload, PlatformLoginSupport support,
                                           QWidget* parent)
    : QWidget(parent), page_(std::move(page)), onAuthorised_(std::move(onAuthorised)), preload_(std::move(preload)),
      support_(std::move(support))
{
    setObjectName(QStringLiteral("platformLoginBrowser"));
    stack_ = new QStackedLayout(this);
    stack_->setContentsMargins(0, 0, 0, 0);
    QWidget* spinner =
        centredBox(new LoadingSpinner(kLoginBrowserSpinnerSize, QColor(), kLoginBrowserSpinnerStroke));
    spinner->setObjectName(QStringLiteral("spinner"));
    stack_->addWidget(spinner);
}

PlatformLoginBrowser::~PlatformLoginBrowser()
{
    // Cancelled first, so no navigation starts a further pass while the view is being closed.
    urlSubscription_.cancel();
    loadSubscription_.cancel();
    // A destructor cannot wait, so the closing runs detached on a copied Pass that keeps the view
    // alive. With no view made there is nothing to close.
    if (view_)
        runDetached(closeLoginView(pass()));
}

PlatformLoginBrowser::Pass PlatformLoginBrowser::pass() const
{
    return Pass{view_, page_, support_.cookies, onAuthorised_};
}

// Not a coroutine itself: the Pass is copied during the call, so the returned task never touches
// the browser. Without a view the task is already finished.
QCoro::Task<> PlatformLoginBrowser::authorizeConnector()
{
    if (!view_)
        return []() -> QCoro::Task<> { co_return; }();
    return authorizeLoginPass(pass());
}

void PlatformLoginBrowser::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (started_)
        return;
    // Set before the view is made, so a failure is logged once and later show events do not try
    // again; the spinner then stays.
    started_ = true;
    try {
        view_ = support_.makeView();
    } catch (const std::exception& e) {
        reportLoginBrowserStartError(QString::fromUtf8(e.what()));
        return;
    }
    if (view_)
        runDetached(start(QPointer<PlatformLoginBrowser>(this), pass(), preload_));
}

// Static, with a guarded pointer, because the browser may be destroyed during any await. Both self
// and the view are checked again after waiting, before either is used.
QCoro::Task<> PlatformLoginBrowser::start(QPointer<PlatformLoginBrowser> self, Pass pass,
                                          std::optional<CookiesByDomain> preload)
{
    const std::shared_ptr<WebView> view = pass.view;
    try {
        co_await view->initialize();
        if (!self || view->isDisposed())
            co_return;
        view->setBackgroundColor(themeOf(self.data()).fixedColors.outsidePage);
        view->setPopupWindowPolicy(WebViewPopupPolicy::sameView);
        // Attached before the address is loaded, so the first navigation already starts passes.
        self->listenToPage();
        if (preload) {
            const Json preset = cookiesByDomainToJson(*preload);
            co_await view->setCookiesWithDomains(preset);
        }
        if (!self || view->isDisposed())
            co_return;
        view->loadUrl(pass.page.loginUrl);
        self->showPage();
    } catch (const std::exception& e) {
        reportLoginBrowserStartError(QString::fromUtf8(e.what()));
    }
}

void PlatformLoginBrowser::listenToPage()
{
    // The listeners hold the view weakly: it owns them.
    const std::weak_ptr<WebView> weakView = view_;
    Pass unbound = pass();
    unbound.view.reset();
    auto startPass = [weakView, unbound] {
        Pass next = unbound;
        // Each pass takes its own strong hold on the view for as long as it runs; once the view is
        // gone, no pass starts.
        next.view = weakView.lock();
        if (next.view)
            runDetached(authorizeLoginPass(std::move(next)));
    };
    urlSubscription_ = view_->listenUrl([startPass](const QString&) { startPass(); });
    // Other loading states are ignored. One change of address followed by its completed load
    // therefore starts two passes.
    loadSubscription_ = view_->listenLoadingState([startPass](WebViewLoadingState state) {
        if (state == WebViewLoadingState::navigationCompleted)
            startPass();
    });
}

void PlatformLoginBrowser::showPage()
{
    // If the view yields no widget, the spinner stays in front.
    QWidget* web = view_->createWidget();
    if (!web)
        return;
    web->setObjectName(QStringLiteral("webView"));
    web_ = web;
    stack_->addWidget(web);
    stack_->setCurrentWidget(web);
}

} // namespace mofan
