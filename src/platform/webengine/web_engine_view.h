#pragma once
// WebView over a Qt WebEngine page, shown only through createWidget.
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
    QCoro::Task<> load(QUrl url) override;
    QWidget* createWidget() override;

private:
    QPointer<QWebEnginePage> page_;
    bool released_ = false;
};

} // namespace mofan
