#include "core/cloud/file_download.h"

#include "core/api/network_access.h"
#include "core/api/receive_http_reply.h"

#include <QCryptographicHash>
#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkRequest>

#include <filesystem>
#include <stdexcept>
#include <system_error>

namespace mofan {

namespace {

[[noreturn]] void writeFailed(const QString& path, const QString& why)
{
    throw std::runtime_error(("Cannot write " + path + ": " + why).toStdString());
}

} // namespace

QCoro::Task<HttpReply> httpGet(QUrl url)
{
    return receiveHttpReply(NetworkAccess::manager().get(NetworkAccess::credentialFreeRequest(url)));
}

void writeFileAtomically(const QString& path, const QByteArray& bytes, bool executable)
{
    const QString partial = path + QStringLiteral(".part");
    QFile::remove(partial);
    QFile file(partial);
    if (!file.open(QIODevice::WriteOnly))
        writeFailed(path, file.errorString());
    if (file.write(bytes) != bytes.size() || !file.flush()) {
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
    // Replaces an existing file in one step (QFile::rename refuses to).
    std::error_code error;
    std::filesystem::rename(std::filesystem::path(partial.toStdU16String()),
                            std::filesystem::path(path.toStdU16String()), error);
    if (error) {
        QFile::remove(partial);
        writeFailed(path, QStringLiteral("cannot move it into place: ") + QString::fromStdString(error.message()));
    }
}

QString sha256Hex(const QByteArray& bytes)
{
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
}

} // namespace mofan
