#pragma once
// Plain HTTP downloads of the start-up files (FFmpeg, fonts) and their safe
// writing: the bytes go to a temporary file beside the target, which is
// renamed into place only when complete, so an interrupted download never
// leaves a truncated file that later starts would take as present.
#include "core/api/http_reply.h"

#include <QByteArray>
#include <QString>
#include <QUrl>

#include <qcoro/qcorotask.h>

namespace mofan {

// One GET that sends no credentials. Throws TransportError when no HTTP reply
// arrives.
QCoro::Task<HttpReply> httpGet(QUrl url);

// Writes the bytes to `path` through a temporary file and a rename that
// replaces an existing file; with
// `executable` the file is made runnable before it appears. Throws
// std::runtime_error when the file cannot be written.
void writeFileAtomically(const QString& path, const QByteArray& bytes, bool executable = false);

// Lower-case hexadecimal SHA-256 of the bytes.
QString sha256Hex(const QByteArray& bytes);

} // namespace mofan
