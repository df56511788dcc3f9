#pragma once
// An embedded web view, for running scripts in a real browser engine (Qt
// WebEngine) and for showing a web page inside a screen. Callers hold it
// behind this interface so that tests can hand in their own.
#include "records/json.h"

#include <QString>
#include <QUrl>

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>

class QWidget;

namespace mofan {

class WebView {
public:
    virtual ~WebView() = default;

    // Creates the native view and loads an empty page.
    virtual QCoro::Task<> initialize() = 0;
    // Runs the script in the page and gives its completion value.
    virtual QCoro::Task<Json> runJavaScript(QString script) = 0;
    // Releases the native view; later calls do nothing.
    virtual QCoro::Task<> release() = 0;

    // Loads the address into the page and completes once it has loaded;
    // throws when it cannot be loaded.
    virtual QCoro::Task<> load(QUrl url) = 0;
    // A widget that shows the page, for a screen to lay out and own; null
    // while the view is not initialised.
    virtual QWidget* createWidget() = 0;
};

using WebViewFactory = std::function<std::shared_ptr<WebView>()>;

// The Qt WebEngine view of the module loaded on first use; when the module
// is missing (built without Qt WebEngine) the factory throws.
WebViewFactory defaultWebViewFactory();

// Creates and initialises an off-screen view; errors of the engine and of the
// factory are not caught.
QCoro::Task<std::shared_ptr<WebView>> createWebViewController(WebViewFactory factory = defaultWebViewFactory());

// Releases the view once per controller.
QCoro::Task<> disposeWebViewController(std::shared_ptr<WebView> controller);

// Runs the script and gives its result (for a script ending in a
// JSON.stringify call: the JSON text).
QCoro::Task<Json> executeScript(std::shared_ptr<WebView> controller, QString script);

} // namespace mofan
