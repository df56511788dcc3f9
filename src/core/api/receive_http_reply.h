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

} // namespace mofan
