#pragma once
// Plain HTTP downloads of the start-up files (FFmpeg, fonts) and their safe
// writing: the bytes go to a temporary file beside the target, which is
// renamed into place only when complete, so an interrupted download never
// leaves a truncated file that later starts would take as present.
#include "core/api/http_reply.h"
#include "core/cloud/request_headers.h"

#include <QByteArray>
#include <QString>
#include <QUrl>

#include <qcoro/qcorotask.h>

#include <memory>
#include <utility>

namespace mofan {

// One GET that sends no credentials, only the headers given. Throws
// TransportError when no HTTP reply arrives.
QCoro::Task<HttpReply> httpGet(QUrl url, RequestHeaders headers = {});

// A body downloaded into a temporary file of a folder. The file goes with the
// object unless it was moved into place, so a download that fails or is
// turned down leaves nothing behind.
class DownloadedFile {
public:
    DownloadedFile(const DownloadedFile&) = delete;
    DownloadedFile& operator=(const DownloadedFile&) = delete;
    ~DownloadedFile();

    QString temporaryPath() const { return path_; }
    qint64 size() const { return size_; }
    // Renames the file to `path`, replacing a file there. Throws
    // std::runtime_error when it cannot.
    void moveTo(const QString& path);

private:
    friend class FileDownloadSink;
    DownloadedFile(QString path, qint64 size) : path_(std::move(path)), size_(size) {}

    QString path_;
    qint64 size_ = 0;
    bool moved_ = false;
};

// One GET without credentials whose body goes straight into a temporary file
// in `folder` as it arrives (never held whole in memory). Only a 2xx answer is
// taken: any other status ends the download as soon as its headers are in and
// throws HttpStatusError ("HTTP " and the status). Throws TransportError when
// no reply arrives or its body broke off, std::runtime_error when the file
// cannot be written; the temporary file is gone then.
QCoro::Task<std::unique_ptr<DownloadedFile>> downloadToTemporaryFile(QUrl url, QString folder);

// Writes the bytes to `path` through a temporary file and a rename that
// replaces an existing file; with
// `executable` the file is made runnable before it appears. Throws
// std::runtime_error when the file cannot be written.
void writeFileAtomically(const QString& path, const QByteArray& bytes, bool executable = false);

// Lower-case hexadecimal SHA-256 of the bytes.
QString sha256Hex(const QByteArray& bytes);

} // namespace mofan
