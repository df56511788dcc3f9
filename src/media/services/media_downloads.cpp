/*
 * Saves an image or a video from an address into a folder the user picks, and reports through the
 * host's callbacks. Both downloads take the same path: choose the folder, show progress, fetch,
 * find the extension, store under a name made from the time, hide progress. They differ in the
 * source of the extension: an image's leading bytes, a video's address. An exception from the
 * fetch or the storing is kept and reported after the try block, so control still reaches
 * hideProgress.
 */
#include "media/services/media_downloads.h"

#include "core/api/transport_error.h"
#include "core/clock/clock.h"
#include "core/cloud/file_download.h"
#include "core/logging/log_text.h"

#include <QRegularExpression>
#include <QUrl>

#include <exception>
#include <memory>

namespace mofan {

namespace {

bool startsWithBytes(const QByteArray& bytes, qsizetype at, const char* expected, qsizetype length)
{
    return bytes.size() >= at + length && bytes.mid(at, length) == QByteArray(expected, length);
}

// "<folder>/<ms>.<extension>", the time taken now.
QString mediaTargetPath(const QString& folder, const QString& extension)
{
    return folder + QLatin1Char('/') + QString::number(Clock::instance().nowMs()) + QLatin1Char('.') + extension;
}

// The folder the user chose, "" when cancelled; a failing chooser is
// reported with `errorPrefix` and counts as cancelled.
QCoro::Task<QString> chooseDownloadFolder(const MediaDownloadHost& host, const QString& errorPrefix)
{
    std::exception_ptr error;
    try {
        co_return co_await host.chooseFolder();
    } catch (...) {
        error = std::current_exception();
    }
    host.showError(errorPrefix + describeException(error));
    co_return QString();
}

} // namespace

// Goes by the signature at the start of the data, not by the address. Each size test asks for at
// least one byte more than the signature it compares, so a reply that is nothing but a signature
// is not recognised.
QString detectImageExtension(const QByteArray& bytes)
{
    const qsizetype n = bytes.size();
    if (n > 4 && startsWithBytes(bytes, 0, "\x89PNG", 4))
        return QStringLiteral("png");
    if (n > 3 && startsWithBytes(bytes, 0, "\xFF\xD8\xFF", 3))
        return QStringLiteral("jpg");
    if (n > 6 && startsWithBytes(bytes, 0, "GIF8", 4))
        return QStringLiteral("gif");
    // RIFF is a general container that WAV and AVI files use too, so the format mark at byte 8,
    // after the four size bytes, must match as well.
    if (n > 12 && startsWithBytes(bytes, 0, "RIFF", 4) && startsWithBytes(bytes, 8, "WEBP", 4))
        return QStringLiteral("webp");
    return QString();
}

QString videoExtensionFromUrl(const QString& address)
{
    const QUrl url(address, QUrl::TolerantMode);
    if (!url.isValid())
        return QString();
    // The path leaves out query and fragment, so "/a/clip.mp4?v=1.2" is judged by "/a/clip.mp4".
    // It is decoded before it is split, so an escaped slash also separates segments.
    const QString path = url.path(QUrl::FullyDecoded);
    // Without a slash lastIndexOf gives -1, and the + 1 then keeps the whole path.
    const QString segment = path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
    const qsizetype dot = segment.lastIndexOf(QLatin1Char('.'));
    if (dot < 0)
        return QString();
    // The name comes from an outside address: only a plain extension may
    // become part of a file name.
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9]{1,8}$"));
    // "clip.part.mp4" gives "mp4". A name ending in a dot gives an empty extension, which the
    // pattern refuses.
    const QString extension = segment.mid(dot + 1);
    return plain.match(extension).hasMatch() ? extension : QString();
}

// Host and address are taken by value because the coroutine goes on after its caller's arguments
// may be gone.
QCoro::Task<> downloadImageToFolder(MediaDownloadHost host, QString address)
{
    const QString folder = co_await chooseDownloadFolder(host, kImageDownloadErrorPrefix);
    if (folder.isEmpty())
        co_return;
    // Shown only once a folder is chosen, so the early return above leaves no progress to hide.
    host.showProgress();
    std::exception_ptr error;
    try {
        const HttpReply reply = co_await httpGet(QUrl(address));
        // A reply that was cut short can still begin with a valid signature, so without this test
        // a broken picture would be saved as a success.
        if (!reply.complete)
            throw TransportError("The download broke off");
        const QString extension = detectImageExtension(reply.body);
        if (extension.isEmpty()) {
            host.showError(kImageFormatUnknownText);
        } else {
            const QString target = mediaTargetPath(folder, extension);
            writeFileAtomically(target, reply.body);
            host.showSuccess(kImageDownloadedPrefix + target);
        }
    } catch (...) {
        error = std::current_exception();
    }
    if (error)
        host.showError(kImageDownloadErrorPrefix + describeException(error));
    host.hideProgress();
}

QCoro::Task<> downloadVideoToFolder(MediaDownloadHost host, QString address)
{
    const QString folder = co_await chooseDownloadFolder(host, kVideoDownloadErrorPrefix);
    if (folder.isEmpty())
        co_return;
    host.showProgress();
    std::exception_ptr error;
    try {
        // When the address yields no usable extension, moveTo is not called and the downloaded
        // file object is destroyed with this block.
        std::unique_ptr<DownloadedFile> file = co_await downloadToTemporaryFile(QUrl(address), folder);
        const QString extension = videoExtensionFromUrl(address);
        if (extension.isEmpty()) {
            host.showError(kVideoFormatUnknownText);
        } else {
            const QString target = mediaTargetPath(folder, extension);
            file->moveTo(target);
            host.showSuccess(kVideoDownloadedPrefix + target);
        }
    } catch (...) {
        error = std::current_exception();
    }
    if (error)
        host.showError(kVideoDownloadErrorPrefix + describeException(error));
    host.hideProgress();
}

} // namespace mofan
