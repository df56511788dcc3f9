/*
 * Opens web links through the desktop and checks for local files. A refused link throws inside the
 * coroutine, so the caller meets the error when it awaits the task.
 */
#include "instant_creation/actions/services/external_links.h"

#include "kit/links/open_link.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QUrl>

namespace mofan {

LinkOpenError::LinkOpenError(const QString& link)
    : std::runtime_error((kLinkOpenFailedPrefix + link).toStdString()), message_(kLinkOpenFailedPrefix + link)
{
}

QCoro::Task<> openExternalLink(QString link)
{
    const QUrl url(link, QUrl::TolerantMode);
    // The address check must come first: openUrl() would also hand other schemes, such as file, to
    // the desktop.
    if (!isOpenableWebAddress(url) || !QDesktopServices::openUrl(url))
        throw LinkOpenError(link);
    co_return;
}

QCoro::Task<> openArtifactLink(QString link)
{
    try {
        co_await openExternalLink(std::move(link));
    } catch (const std::exception&) {
        // A card's link that cannot be opened does nothing.
    }
}

bool localFileExists(const QString& path)
{
    return !path.isEmpty() && QFileInfo(path).isFile();
}

} // namespace mofan
