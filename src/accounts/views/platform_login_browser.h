#pragma once
// The content of the login dialog: the platform's own login page in an
// embedded web view. Every time the page moves on (each change of address
// and each completed load) it reads the view's cookies for the login address
// and runs the platform's connector over them; a recognised login is saved on
// the server as the account's binding and reported through onAuthorised.
//
// Passes are neither serialised nor merged: a login that redirects twice
// saves twice. A pass whose connector fails (no connector for the key, a
// user lookup that errs) ends there and reaches the uncaught-error handler;
// the next navigation tries again.
//
// Closing (the browser goes away): one more pass over the cookies as they are
// at that moment, then the view's store is cleared and the view disposed once
// that read is done. The last pass goes on without the view and may report
// after the dialog has closed.
#include "accounts/models/platform_login_page.h"
#include "accounts/services/cookies_by_domain.h"
#include "accounts/views/platform_login_support.h"
#include "platform/webview/web_view.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class QStackedLayout;

namespace mofan {

class PlatformLoginBrowser : public QWidget {
    Q_OBJECT
public:
    // `preload`: the stored cookies of an account logged in again, set in the
    // view before the page loads; none for a new binding.
    PlatformLoginBrowser(PlatformLoginPage page, std::function<void(bool)> onAuthorised,
                         std::optional<CookiesByDomain> preload, PlatformLoginSupport support,
                         QWidget* parent = nullptr);
    ~PlatformLoginBrowser() override;

    const PlatformLoginPage& page() const { return page_; }
    // The view once made (on first show), else null.
    std::shared_ptr<WebView> webView() const { return view_; }
    // The page's widget once it shows, else null (a spinner shows until then).
    QWidget* webWidget() const { return web_; }

    // One authorisation pass over the view's cookies now.
    QCoro::Task<> authorizeConnector();

    // What one pass needs; it holds no widget, so it outlives the browser.
    struct Pass {
        std::shared_ptr<WebView> view;
        PlatformLoginPage page;
        std::shared_ptr<CookieStore> cookies;
        std::function<void(bool)> onAuthorised;
    };

protected:
    void showEvent(QShowEvent* event) override;

private:
    static QCoro::Task<> start(QPointer<PlatformLoginBrowser> self, Pass pass, std::optional<CookiesByDomain> preload);
    void listenToPage();
    void showPage();
    Pass pass() const;

    PlatformLoginPage page_;
    std::function<void(bool)> onAuthorised_;
    std::optional<CookiesByDomain> preload_;
    PlatformLoginSupport support_;
    std::shared_ptr<WebView> view_;
    bool started_ = false;
    Subscription urlSubscription_;
    Subscription loadSubscription_;
    QStackedLayout* stack_ = nullptr;
    QPointer<QWidget> web_;
};

} // namespace mofan
