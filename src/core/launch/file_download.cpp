/*
 * Fetches a whole body into memory, hashes bytes and writes files through a ".part" neighbour, so
 * that a half-written file never appears under the final name.
 */
#include "core/launch/file_download.h"

#include "core/api/network_access.h"
#include "core/api/transport_error.h"

#include <QCryptographicHash>
#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkReply>

#include <QCoroNetworkReply>

#include <memory>
#include <stdexcept>

namespace mofan {

namespace {

struct DeleteLater {
    // Deletion waits for the event loop, because the coroutine may resume from within one of the
    // reply's own signals.
    void operator()(QNetworkReply* reply) const { reply->deleteLater(); }
};

[[noreturn]] void writeFailed(const QString& path, const QString& why)
{
    throw std::runtime_error(("Cannot write " + path + ": " + why).toStdString());
}

} // namespace

QCoro::Task<HttpReply> httpGet(QUrl url)
{
    QNetworkRequest request(url);
    std::unique_ptr<QNetworkReply, DeleteLater> reply(NetworkAccess::manager().get(request));
    co_await reply.get();
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    // Any HTTP answer, a 404 too, is returned with its status; only a request that got no status
    // at all throws.
    if (!status.isValid())
        throw TransportError(reply->errorString().toStdString());
    HttpReply http;
    http.status = status.toInt();
    http.body = reply->readAll();
    http.contentType = reply->rawHeader("Content-Type");
    http.url = url;
    co_return http;
}

void writeFileAtomically(const QString& path, const QByteArray& bytes, bool executable)
{
    const QString partial = path + QStringLiteral(".part");
    QFile::remove(partial);
    QFile file(partial);
    if (!file.open(QIODevice::WriteOnly))
        writeFailed(path, file.errorString());
    // Flushing brings out errors of buffered data, such as a full disk, before the file is moved.
    if (file.write(bytes) != bytes.size() || !file.flush()) {
        const QString why = file.errorString();
        file.close();
        QFile::remove(partial);
        writeFailed(path, why);
    }
    file.close();
    if (executable) {
        // Adds the owner's execute right to the rights the file already has, before it gets its
        // final name.
        const auto permissions = file.permissions() | QFileDevice::ExeOwner | QFileDevice::ExeUser;
        if (!file.setPermissions(permissions)) {
            QFile::remove(partial);
            writeFailed(path, QStringLiteral("cannot make it executable"));
        }
    }
    // QFile::rename does not overwrite: if path already exists this throws and the existing file
    // stays as it was.
    if (!QFile::rename(partial, path)) {
        QFile::remove(partial);
        writeFailed(path, QStringLiteral("cannot move it into place"));
    }
}

QString sha256Hex(const QByteArray& bytes)
{
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
}

} // namespace mofan
