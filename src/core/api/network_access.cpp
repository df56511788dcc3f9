#include "core/api/network_access.h"

#include <QCoreApplication>
#include <QNetworkAccessManager>
#include <QUrl>

namespace mofan {

QNetworkAccessManager& NetworkAccess::manager()
{
    // Owned by the application object so it goes before the event loop does.
    static QNetworkAccessManager* manager = new QNetworkAccessManager(QCoreApplication::instance());
    return *manager;
}

QNetworkRequest NetworkAccess::credentialFreeRequest(const QUrl& url)
{
    QNetworkRequest request(url);
    request.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Manual);
    request.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);
    request.setAttribute(QNetworkRequest::AuthenticationReuseAttribute, QNetworkRequest::Manual);
    return request;
}

} // namespace mofan
