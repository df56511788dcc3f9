#pragma once
// Waits for a network reply and gives its HTTP part: status, body,
// Content-Type and the request URL. Takes ownership of the reply (deleted
// later from the event loop). Throws TransportError when no HTTP reply
// arrived (refused connection, unknown host ...).
#include "core/api/http_reply.h"

#include <qcoro/qcorotask.h>

class QNetworkReply;

namespace mofan {

QCoro::Task<HttpReply> receiveHttpReply(QNetworkReply* reply);

// Whether the reply's body, of which `received` bytes were read, is shorter
// than the Content-Length the server announced (a body cut off midway).
bool replyBodyCutShort(const QNetworkReply& reply, int status, qint64 received);

// Whether the reply's error, after an HTTP status arrived, means the body was
// cut short (network-layer and proxy errors; the others are the status's own).
bool replyErrorCutTheBody(const QNetworkReply& reply);

} // namespace mofan
