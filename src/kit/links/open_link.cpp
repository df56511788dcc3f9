/*
 * Passes an address to the desktop once isOpenableWebAddress accepts it. The two openers differ in
 * parsing, strict against tolerant, and in logging a failure; neither suspends.
 */
#include "kit/links/open_link.h"

#include <QDebug>
#include <QDesktopServices>

namespace mofan {

bool isOpenableWebAddress(const QUrl& url)
{
    const QString scheme = url.scheme().toLower();
    return url.isValid() && (scheme == u"http" || scheme == u"https") && !url.host().isEmpty();
}

QCoro::Task<> openLinkInBrowser(QString text)
{
    const QUrl url(text, QUrl::StrictMode);
    // The check comes first, so a refused address never reaches openUrl.
    if (!isOpenableWebAddress(url) || !QDesktopServices::openUrl(url))
        qDebug().noquote() << QStringLiteral("无法打开链接: ") + text;
    co_return;
}

QCoro::Task<> openLinkLeniently(QString text)
{
    const QUrl url(text, QUrl::TolerantMode);
    if (isOpenableWebAddress(url))
        QDesktopServices::openUrl(url);
    co_return;
}

} // namespace mofan
