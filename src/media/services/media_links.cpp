/*
 * Reduces a URL text to its host or its origin, handing the text back unchanged where it does not
 * parse strictly.
 */
#include "media/services/media_links.h"

#include <QUrl>

namespace mofan {

QString urlHost(const QString& address)
{
    const QUrl url(address, QUrl::StrictMode);
    return url.isValid() ? url.host() : address;
}

QString refererFor(const QString& address)
{
    const QUrl url(address, QUrl::StrictMode);
    const QString scheme = url.scheme();
    if (!url.isValid() || url.host().isEmpty() || (scheme != u"http" && scheme != u"https"))
        return address;
    QUrl origin;
    origin.setScheme(scheme);
    origin.setHost(url.host());
    const int defaultPort = scheme == u"https" ? 443 : 80;
    // QUrl reports -1 when no port is written; under https, 443 is dropped and 8443 kept.
    if (url.port() != -1 && url.port() != defaultPort)
        origin.setPort(url.port());
    return origin.toString(QUrl::FullyEncoded);
}

} // namespace mofan
