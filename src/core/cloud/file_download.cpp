/*
 * Fetches addresses over HTTP without credentials and puts bytes on disk by way of a partial file
 * that is renamed. A streamed download reserves a temporary name, lets a sink write each piece as
 * the reply delivers it, then checks status, write errors and completeness before handing over an
 * object that owns the file. Until moveTo succeeds, that object deletes the file when it is
 * destroyed. Bodies already in memory go through writeFileAtomically, which ends in the same
 * replacing rename.
 */
#include "core/cloud/file_download.h"

#include "core/api/http_status_error.h"
#include "core/api/network_access.h"
#include "core/api/receive_http_reply.h"
#include "core/api/transport_error.h"

#include <QCoroNetworkReply>

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTemporaryFile>

#include <filesystem>
#include <stdexcept>
#include <system_error>

namespace mofan {

namespace {

// What Qt may hold of a streamed download's body before it is written out.
constexpr qint64 kDownloadReadBuffer = 1 << 20;

[[noreturn]] void writeFailed(const QString& path, const QString& why)
{
    throw std::runtime_error(("Cannot write " + path + ": " + why).toStdString());
}

// Replaces an existing file in one step (QFile::rename refuses to).
void renameReplacing(const QString& from, const QString& to)
{
    std::error_code error;
    // The overload with an error code does not throw on a failed rename, so the failure reaches
    // callers as the same runtime_error as other write failures. A rename cannot cross file
    // systems, so the source has to lie on the target's.
    std::filesystem::rename(std::filesystem::path(from.toStdU16String()), std::filesystem::path(to.toStdU16String()),
                            error);
    if (error)
        writeFailed(to, QStringLiteral("cannot move it into place: ") + QString::fromStdString(error.message()));
}

// The awaiting coroutine can resume from inside one of the reply's own signals, where Qt forbids
// deleting it directly, so the deletion waits for the event loop.
struct DeleteReplyLater {
    void operator()(QNetworkReply* reply) const { reply->deleteLater(); }
};

bool isSuccessStatus(int status)
{
    return status >= 200 && status < 300;
}

} // namespace

// Writes what arrives of a reply into its file as it comes; a reply whose
// status turns out not to be 2xx is aborted before its body is read.
class FileDownloadSink : public QObject {
public:
    FileDownloadSink(QNetworkReply* reply, QFile* file) : reply_(reply), file_(file)
    {
        connect(reply_, &QNetworkReply::readyRead, this, &FileDownloadSink::drain);
    }

    void drain()
    {
        // abort() can emit signals that lead back here, and the download calls drain() once more
        // at the end; after a rejection or a failed write both must do nothing.
        if (rejected_ || failed_)
            return;
        const QVariant status = reply_->attribute(QNetworkRequest::HttpStatusCodeAttribute);
        // The status is not valid until the headers are in. With a 404 the flag is set and the
        // reply aborted before any of its body reaches the file.
        if (status.isValid() && !isSuccessStatus(status.toInt())) {
            rejected_ = true;
            reply_->abort();
            return;
        }
        // Reading also makes room in Qt's limited buffer, so the transfer can go on.
        const QByteArray piece = reply_->readAll();
        if (piece.isEmpty())
            return;
        if (file_->write(piece) != piece.size()) {
            failed_ = true;
            writeError_ = file_->errorString();
            reply_->abort();
            return;
        }
        received_ += piece.size();
    }

    bool failed() const { return failed_; }
    const QString& writeError() const { return writeError_; }
    qint64 received() const { return received_; }
    // DownloadedFile has a private constructor and befriends only this class, so the download
    // function goes through here; std::make_unique could not reach the constructor.
    static std::unique_ptr<DownloadedFile> make(QString path, qint64 size)
    {
        return std::unique_ptr<DownloadedFile>(new DownloadedFile(std::move(path), size));
    }
    static void setSize(DownloadedFile& file, qint64 size) { file.size_ = size; }

private:
    QNetworkReply* reply_;
    QFile* file_;
    bool rejected_ = false;
    bool failed_ = false;
    QString writeError_;
    qint64 received_ = 0;
};

QCoro::Task<HttpReply> httpGet(QUrl url, RequestHeaders headers)
{
    QNetworkRequest request = NetworkAccess::credentialFreeRequest(url);
    for (const auto& [name, value] : headers)
        request.setRawHeader(name, value);
    return receiveHttpReply(NetworkAccess::manager().get(request));
}

DownloadedFile::~DownloadedFile()
{
    if (!moved_)
        QFile::remove(path_);
}

void DownloadedFile::moveTo(const QString& path)
{
    // The flag and the path change only after the rename succeeded; if it throws, the object still
    // owns the temporary file and removes it.
    renameReplacing(path_, path);
    moved_ = true;
    path_ = path;
}

QCoro::Task<std::unique_ptr<DownloadedFile>> downloadToTemporaryFile(QUrl url, QString folder)
{
    QString path;
    {
        // Opening creates an empty file with a unique name in place of the X's, which reserves
        // that name. Auto-removal is off, so the file outlives this block and can be reopened
        // below.
        QTemporaryFile reserved(QDir(folder).filePath(QStringLiteral("download-XXXXXX.part")));
        reserved.setAutoRemove(false);
        if (!reserved.open())
            writeFailed(folder, reserved.errorString());
        path = reserved.fileName();
    }
    // Owns the file from here on: every way out below removes it, after the
    // file below was closed (declared later, it goes first).
    std::unique_ptr<DownloadedFile> download = FileDownloadSink::make(path, 0);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        writeFailed(path, file.errorString());

    std::unique_ptr<QNetworkReply, DeleteReplyLater> reply(
        NetworkAccess::manager().get(NetworkAccess::credentialFreeRequest(url)));
    reply->setReadBufferSize(kDownloadReadBuffer);
    FileDownloadSink sink(reply.get(), &file);
    co_await reply.get();
    // Bytes may still sit in the buffer when the reply finishes; without this last call the end of
    // the body could be missing.
    sink.drain();

    // The order of the checks matters: the sink's own abort also leaves an error on the reply, so
    // a refused status and a failed write have to be recognised before that error is read as a
    // broken transfer.
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (!status.isValid())
        throw TransportError(reply->errorString().toStdString());
    if (!isSuccessStatus(status.toInt()))
        throw HttpStatusError(status.toInt(), "HTTP " + std::to_string(status.toInt()));
    if (sink.failed())
        writeFailed(download->temporaryPath(), sink.writeError());
    if (replyErrorCutTheBody(*reply) || replyBodyCutShort(*reply, status.toInt(), sink.received()))
        throw TransportError(("The download of " + url.toDisplayString(QUrl::RemoveQuery) + " broke off").toStdString());
    // QFile buffers writes, so a full disk may show only here.
    if (!file.flush())
        writeFailed(download->temporaryPath(), file.errorString());
    file.close();
    FileDownloadSink::setSize(*download, sink.received());
    co_return std::move(download);
}

void writeFileAtomically(const QString& path, const QByteArray& bytes, bool executable)
{
    const QString partial = path + QStringLiteral(".part");
    QFile::remove(partial);
    QFile file(partial);
    if (!file.open(QIODevice::WriteOnly))
        writeFailed(path, file.errorString());
    if (file.write(bytes) != bytes.size() || !file.flush()) {
        // Copied first, because closing the file clears its error text.
        const QString why = file.errorString();
        file.close();
        QFile::remove(partial);
        writeFailed(path, why);
    }
    file.close();
    if (executable) {
        const auto permissions = file.permissions() | QFileDevice::ExeOwner | QFileDevice::ExeUser;
        if (!file.setPermissions(permissions)) {
            QFile::remove(partial);
            writeFailed(path, QStringLiteral("cannot make it executable"));
        }
    }
    try {
        renameReplacing(partial, path);
    } catch (...) {
        QFile::remove(partial);
        throw;
    }
}

QString sha256Hex(const QByteArray& bytes)
{
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
}

} // namespace mofan
