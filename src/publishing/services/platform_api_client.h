#pragma once
// Requests to one outside platform's web interface, on the platform's base
// address: every path is appended to it. Headers are sent as given, in their
// order (core/sites/outside_request.h).
#include "core/api/http_reply.h"
#include "core/sites/outside_request.h"

#include <QByteArray>
#include <QString>

#include <qcoro/qcorotask.h>

namespace mofan {

class PlatformApiClient {
public:
    // "https://mp.toutiao.com", without a trailing "/".
    explicit PlatformApiClient(QString baseAddress);

    const QString& baseAddress() const { return baseAddress_; }
    // The base address followed by the path (and its query).
    QUrl urlOf(const QString& pathAndQuery) const;

    // POSTs the body to the path; the reply whatever its status. Throws
    // TransportError when no reply came.
    QCoro::Task<HttpReply> post(QString pathAndQuery, QByteArray body, OutsideHeaders headers) const;
    // One multipart POST to the path whose only part, "image", is the file
    // (imageFilePart), streamed as it is sent. Throws std::runtime_error when
    // the file cannot be read, TransportError when no reply came.
    QCoro::Task<HttpReply> postMultipart(QString pathAndQuery, OutsideHeaders headers, QString filePath) const;

private:
    QString baseAddress_;
};

} // namespace mofan
