#pragma once
// The one way requests go to an outside platform's web interface (accounts,
// publishing and analytics all use it): the headers are sent exactly as named
// and in the order given, the Cookie header is built by hand from the
// account's cookies (the network manager's cookie jar and remembered
// authentication stay out of it), and a gzip reply to a request that asked
// for gzip itself is unpacked here (the network layer only unpacks what it
// asked for). A peer that lets nothing through for a while (a platform or the
// signing service that never answers) ends the request as a TransportError
// instead of holding up what waits for it, such as the hourly statistics sync.
#include "core/api/http_reply.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QUrl>

#include <qcoro/qcorotask.h>

#include <utility>

class QHttpMultiPart;

namespace mofan {

// How long a request may go without a byte moving either way. Idle time, not
// the whole transfer: a reply that keeps streaming, or an upload that keeps
// sending, goes on for as long as bytes move.
inline constexpr int kOutsideRequestIdleTimeoutMs = 30'000;
// An upload's, longer: the platform may work on the file before it answers.
inline constexpr int kOutsideUploadIdleTimeoutMs = 120'000;

// Header name and value, in sending order.
using OutsideHeaders = QList<std::pair<QByteArray, QByteArray>>;

struct OutsideRequest {
    QByteArray method = "GET";
    QUrl url;
    OutsideHeaders headers;
    // Sent for methods other than GET; a POST always has a body (maybe empty).
    QByteArray body;
    int idleTimeoutMs = kOutsideRequestIdleTimeoutMs;
};

// The reply, whatever its status, with its body unpacked when it came gzipped.
// Throws TransportError when no HTTP reply arrived (also when nothing came
// for the idle time), std::runtime_error when a gzip body is damaged.
QCoro::Task<HttpReply> sendOutsideRequest(OutsideRequest request);

// A multipart/form-data POST of `parts` (taken over: it lives until the reply
// is done) with the headers as above; the parts' own Content-Type with its
// boundary and their length replace any "Content-Type" or "Content-Length"
// among the headers. Throws as sendOutsideRequest does.
QCoro::Task<HttpReply> sendOutsideMultipart(QUrl url, OutsideHeaders headers, QHttpMultiPart* parts,
                                            int idleTimeoutMs = kOutsideUploadIdleTimeoutMs);

// "name=value" pairs joined with "; ", in the order given.
QByteArray joinCookieHeader(const QList<std::pair<QString, QString>>& nameValues);

// An application/x-www-form-urlencoded body of the fields, in the order given.
QByteArray formUrlEncoded(const QList<std::pair<QString, QString>>& fields);

// The gzip stream's content; throws std::runtime_error when it is damaged.
QByteArray gunzip(const QByteArray& packed);

} // namespace mofan
