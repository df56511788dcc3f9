/*
 * Puts a spinner into a stacked layout and swaps in an embedded web view once that has started.
 * The first show event makes the view and launches a detached coroutine, which initialises it,
 * loads the address and calls showPage to bring its widget to the front. The coroutine can outlive
 * the widget, so it shares ownership of the view but holds the widget only through a guarded
 * pointer.
 */
#include "kit/web/web_page_view.h"

#include "core/state/run_detached.h"
#include "kit/feedback/loading_spinner.h"
#include "kit/layout/centred_box.h"

#include <QStackedLayout>

#include <exception>

namespace mofan {

namespace {

constexpr int kWebPageViewSpinnerSize = 36;
constexpr double kWebPageViewSpinnerStroke = 4;

} // namespace

WebPageView* showPageInWebView(QUrl address, WebViewFactory makeView, QWidget* parent)
{
    return new WebPageView(std::move(address), std::move(makeView), parent);
}

WebPageView::WebPageView(QUrl address, WebViewFactory makeView, QWidget* parent)
    : QWidget(parent), address_(std::move(address)), makeView_(std::move(makeView))
{
    stack_ = new QStackedLayout(this);
    stack_->setContentsMargins(0, 0, 0, 0);
    spinner_ = centredBox(new LoadingSpinner(kWebPageViewSpinnerSize, QColor(), kWebPageViewSpinnerStroke));
    spinner_->setObjectName(QStringLiteral("spinner"));
    stack_->addWidget(spinner_);
}

// A destructor cannot wait, so the disposal runs detached. There is no view when the widget was
// never shown or the factory gave none.
WebPageView::~WebPageView()
{
    if (view_)
        runDetached(disposeWebViewController(view_));
}

bool WebPageView::showsSpinner() const
{
    return stack_->currentWidget() == spinner_;
}

void WebPageView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (started_)
        return;
    // Set before the factory runs, so a later show event neither makes a second view nor retries a
    // failed one.
    started_ = true;
    try {
        view_ = makeView_();
    } catch (const std::exception& e) {
        printWebViewInitError(QString::fromUtf8(e.what()));
        return;
    }
    if (view_)
        runDetached(start(QPointer<WebPageView>(this), view_, address_));
}

// Static and with by-value parameters, so that after the wait nothing is reached through a `this`
// that may be gone.
QCoro::Task<> WebPageView::start(QPointer<WebPageView> self, std::shared_ptr<WebView> view, QUrl address)
{
    try {
        if (!view->isInitialized())
            co_await view->initialize();
    } catch (const std::exception& e) {
        printWebViewInitError(QString::fromUtf8(e.what()));
        co_return;
    }
    // Gone meanwhile: the view is being disposed, nothing to show.
    if (!self || view->isDisposed())
        co_return;
    view->loadUrl(address);
    self->showPage();
}

void WebPageView::showPage()
{
    QWidget* web = view_->createWidget();
    if (!web)
        return;
    web->setObjectName(QStringLiteral("webView"));
    web_ = web;
    stack_->addWidget(web);
    stack_->setCurrentWidget(web);
}

} // namespace mofan
