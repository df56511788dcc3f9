#pragma once
// WebView over a Qt WebEngine page that is never shown.
#include "platform/webview/web_view.h"

#include <QPointer>

class QWebEnginePage;

namespace mofan {

class WebEngineView : public WebView {
public:
    WebEngineView();
    ~WebEngineView() override;

    QCoro::Task<> initialize() override;
    QCoro::Task<Json> runJavaScript(QString script) override;
    QCoro::Task<> release() override;

private:
    QPointer<QWebEnginePage> page_;
    bool released_ = false;
};

} // namespace mofan
