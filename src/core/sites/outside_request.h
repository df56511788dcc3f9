#pragma once
// The one way requests go to an outside platform's web interface (accounts,
// publishing and analytics all use it): the headers are sent exactly as named
// and in the order given, the Cookie header is built by hand from the
// account's cookies (the network manager's cookie jar and remembered
// authentication stay out of it), and a gzip reply to a request that asked
// for gzip itself is unpacked here (the network layer only unpacks what it
// asked for).
#include "core/api/http_reply.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QUrl>

#include <qcoro/qcorotask.h>

#include <utility>

class QHttpMultiPart;

namespace mofan {

// Header name and value, in sending order.
using OutsideHeaders = QList<std::pair<QByteArray, QByteArray>>;

struct OutsideRequest {
    QByteArray method = "GET";
    QUrl url;
    OutsideHeaders headers;
    // Sent for methods other than GET; a POST always has a body (maybe empty).
    QByteArray body;
};

// The reply, whatever its status, with its body unpacked when it came gzipped.
// Throws TransportError when no HTTP reply arrived, std::runtime_error when a
// gzip body is damaged.
QCoro::Task<HttpReply> sendOutsideRequest(OutsideRequest request);

// A multipart/form-data POST of `parts` (taken over: it lives until the reply
// is done) with the headers as above; the parts' own Content-Type with its
// boundary and their length replace any "Content-Type" or "Content-Length"
// among the headers. Throws as sendOutsideRequest does.
QCoro::Task<HttpReply> sendOutsideMultipart(QUrl url, OutsideHeaders headers, QHttpMultiPart* parts);

// "name=value" pairs joined with "; ", in the order given.
QByteArray joinCookieHeader(const QList<std::pair<QString, QString>>& nameValues);

// An application/x-www-form-urlencoded body of the fields, in the order given.
QByteArray formUrlEncoded(const QList<std::pair<QString, QString>>& fields);

// The gzip stream's content; throws std::runtime_error when it is damaged.
QByteArray gunzip(const QByteArray& packed);

} // namespace mofan
