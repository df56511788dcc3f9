#pragma once
// WebView over a Qt WebEngine page in a private, in-memory profile of its
// own, shown only through createWidget. The user agent stays the engine's.
//
// Qt's cookie store tells what changed but neither lists its cookies on
// request nor says when a change it was asked for is done. The view keeps the
// list from the change signals, and waits for its changes behind a marker
// cookie: the store applies and reports changes in order, so once the
// marker's arrival is reported every change asked for before it is in.
#include "platform/webview/web_view.h"

#include <QHash>
#include <QPointer>
#include <QVariant>

#include <memory>

class QObject;
class QWebEnginePage;
class QWebEngineProfile;

namespace mofan {

class WebEngineView : public WebView {
public:
    WebEngineView();
    ~WebEngineView() override;

protected:
    QCoro::Task<> engineInitialize() override;
    void engineLoad(const QUrl& address) override;
    void engineReload() override;
    QCoro::Task<Json> engineRunScript(QString script) override;
    QCoro::Task<QList<QNetworkCookie>> engineCookies() override;
    QCoro::Task<> engineSetCookies(QList<QNetworkCookie> cookies) override;
    QCoro::Task<> engineClearCookies() override;
    void engineSetBackgroundColor(const QColor& color) override;
    void engineSetPopupPolicy(WebViewPopupPolicy policy) override;
    QWidget* engineCreateWidget() override;
    void engineRelease() override;

private:
    void cookieAdded(const QNetworkCookie& cookie);
    void cookieRemoved(const QNetworkCookie& cookie);
    // Completes once every change asked of the store before it is applied.
    QCoro::Task<> passCookieMarker();
    void finishWaiting();

    QPointer<QWebEngineProfile> profile_;
    QPointer<QWebEnginePage> page_;
    // Holds every connection to the page and the store, so none outlives a
    // release.
    std::unique_ptr<QObject> connections_;
    WebViewPopupPolicy popupPolicy_ = WebViewPopupPolicy::deny;
    QList<QNetworkCookie> cookies_;
    quint64 markerCount_ = 0;
    QHash<QByteArray, OneShot<>> markers_;
    quint64 scriptCount_ = 0;
    QHash<quint64, OneShot<QVariant>> scripts_;
};

} // namespace mofan
