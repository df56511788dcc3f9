/*
 * Names, measures and empties the cache of downloaded images. A file's name derives from the
 * address alone, so the same address leads to the same file without any index. The overloads
 * without a folder look up the environment's cache folder and pass it on.
 */
#include "core/cloud/image_cache.h"

#include "core/config/environment.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QRegularExpression>
#include <QUrl>

#include <stdexcept>

namespace mofan {

QCoro::Task<QString> imageCacheDirectoryPath()
{
    const QString data = co_await environmentDataDirectory();
    co_return QDir(data).absoluteFilePath(QString::fromLatin1(kImageCacheFolderName));
}

QString imageExtensionFromUrl(const QString& address)
{
    // The extension has to end the path: "/a/photo.v2.JPG" gives "JPG", since ".v2" is followed by
    // another dot. "/a/doc.pdf" matches too, but is not in the image list below and becomes "png".
    static const QRegularExpression extension(QStringLiteral("\\.(\\w+)(?=\\?|$)"));
    const QString path = QUrl(address).path();
    const auto match = extension.match(path);
    if (!match.hasMatch())
        return QStringLiteral("png");
    const QString found = match.captured(1);
    static const QStringList images{"png", "jpg", "jpeg", "gif", "webp"};
    return images.contains(found.toLower()) ? found : QStringLiteral("png");
}

QString imageCacheFileName(const QString& address)
{
    // The query is part of the digest, so one image under two different queries is cached twice.
    const QByteArray digest = QCryptographicHash::hash(address.toUtf8(), QCryptographicHash::Md5).toHex();
    return QString::fromLatin1(digest) + QLatin1Char('.') + imageExtensionFromUrl(address);
}

QString addressWithoutQuery(const QString& address)
{
    const qsizetype end = address.indexOf(QRegularExpression(QStringLiteral("[?#]")));
    return end < 0 ? address : address.left(end);
}

QCoro::Task<qint64> computeImageCacheSize(QString folder)
{
    if (!QFileInfo(folder).isDir())
        throw std::runtime_error(("The image cache folder does not exist: " + folder).toStdString());
    qint64 total = 0;
    // Linked folders are not entered. Hidden and system files count too, as clearImageCache
    // removes them as well.
    QDirIterator files(folder, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        files.next();
        total += files.fileInfo().size();
    }
    co_return total;
}

QCoro::Task<qint64> computeImageCacheSize()
{
    const QString folder = co_await imageCacheDirectoryPath();
    co_return co_await computeImageCacheSize(folder);
}

QCoro::Task<> clearImageCache(QString folder)
{
    const QDir dir(folder);
    // Without NoDotAndDotDot the list would hold "..", and the loop would delete the parent
    // folder. A folder that does not exist gives an empty list, so nothing happens.
    const auto entries = dir.entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
    for (const QFileInfo& entry : entries) {
        // A link to a folder is removed as a link; what it points at is not ours.
        if (entry.isDir() && !entry.isSymLink())
            QDir(entry.absoluteFilePath()).removeRecursively();
        else
            QFile::remove(entry.absoluteFilePath());
    }
    co_return;
}

QCoro::Task<> clearImageCache()
{
    const QString folder = co_await imageCacheDirectoryPath();
    co_await clearImageCache(folder);
}

} // namespace mofan
