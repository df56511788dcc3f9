#pragma once
// A page that shows one outside address in an embedded web view: a centred
// spinner until the view is ready, then the page while it loads the address.
//
// The view is made when the widget is first shown, so a screen that is never
// shown never loads the engine; it is initialised unless it already is, and
// disposed when the widget goes (also while it still starts: the disposal
// waits for it). A view that cannot be made or initialised leaves the spinner
// and prints "Error initializing Windows WebView: " and the error on the
// console. A failed load shows the engine's own error page.
#include "platform/webview/web_view.h"

#include <QPointer>
#include <QUrl>
#include <QWidget>

#include <memory>

class QStackedLayout;

namespace mofan {

class WebPageView : public QWidget {
    Q_OBJECT
public:
    WebPageView(QUrl address, WebViewFactory makeView, QWidget* parent = nullptr);
    ~WebPageView() override;

    bool showsSpinner() const;
    // The web view's widget once it shows, else nullptr.
    QWidget* webWidget() const { return web_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    static QCoro::Task<> start(QPointer<WebPageView> self, std::shared_ptr<WebView> view, QUrl address);
    void showPage();

    QUrl address_;
    WebViewFactory makeView_;
    std::shared_ptr<WebView> view_;
    bool started_ = false;
    QStackedLayout* stack_ = nullptr;
    QWidget* spinner_ = nullptr;
    QPointer<QWidget> web_;
};

// The one way a screen shows an outside address.
WebPageView* showPageInWebView(QUrl address, WebViewFactory makeView = defaultWebViewFactory(),
                               QWidget* parent = nullptr);

} // namespace mofan
