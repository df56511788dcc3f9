#include "platform/webview/web_view.h"

#include "platform/webview/web_engine_module.h"

namespace mofan {

WebViewFactory defaultWebViewFactory()
{
    return [] { return WebEngineModule::createView(); };
}

QCoro::Task<std::shared_ptr<WebView>> createWebViewController(WebViewFactory factory)
{
    auto view = factory();
    co_await view->initialize();
    co_return view;
}

QCoro::Task<> disposeWebViewController(std::shared_ptr<WebView> controller)
{
    if (controller)
        co_await controller->release();
}

QCoro::Task<Json> executeScript(std::shared_ptr<WebView> controller, QString script)
{
    co_return co_await controller->runJavaScript(std::move(script));
}

} // namespace mofan
