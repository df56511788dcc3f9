/*
 * Hands an existing file to the desktop as an absolute file URL.
 */
#include "platform/files/open_local_file.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QUrl>

namespace mofan {

bool openLocalFile(const QString& path)
{
    const QFileInfo file(path);
    // A folder is refused here too.
    if (!file.isFile())
        return false;
    return QDesktopServices::openUrl(QUrl::fromLocalFile(file.absoluteFilePath()));
}

} // namespace mofan
