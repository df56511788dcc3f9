#include "core/api/receive_http_reply.h"

#include "core/api/transport_error.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>

#include <QCoroNetworkReply>

#include <memory>

namespace mofan {

namespace {

struct DeleteLater {
    void operator()(QNetworkReply* reply) const { reply->deleteLater(); }
};

// Whether the reply carries a body (HEAD, 1xx, 204 and 304 replies do not).
bool httpReplyHasBody(const QNetworkReply& reply, int status)
{
    if (status < 200 || status == 204 || status == 304)
        return false;
    if (reply.operation() == QNetworkAccessManager::HeadOperation)
        return false;
    return reply.operation() != QNetworkAccessManager::CustomOperation
        || reply.request().attribute(QNetworkRequest::CustomVerbAttribute).toByteArray().toUpper() != "HEAD";
}

} // namespace

// A body shorter than the Content-Length the server announced was cut off,
// even when Qt reports no error: its HTTP/1 channel, having read an answer
// that was already waiting as the request went out, takes the server's close
// for the end of the body. Qt drops the header when it decompresses the body
// itself, so a header still there counts the bytes that were read.
bool replyBodyCutShort(const QNetworkReply& reply, int status, qint64 received)
{
    if (!httpReplyHasBody(reply, status))
        return false;
    const QVariant announced = reply.header(QNetworkRequest::ContentLengthHeader);
    return announced.isValid() && received < announced.toLongLong();
}

bool replyErrorCutTheBody(const QNetworkReply& reply)
{
    // Network-layer errors (1 to 99) and proxy errors (101 to 199).
    const int error = reply.error();
    return error != QNetworkReply::NoError && error < QNetworkReply::ContentAccessDenied;
}

QCoro::Task<HttpReply> receiveHttpReply(QNetworkReply* raw)
{
    std::unique_ptr<QNetworkReply, DeleteLater> reply(raw);
    co_await reply.get();
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (!status.isValid())
        throw TransportError(reply->errorString().toStdString());
    HttpReply http;
    http.status = status.toInt();
    http.reasonPhrase = reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString();
    http.body = reply->readAll();
    http.contentType = reply->rawHeader("Content-Type");
    http.contentEncoding = reply->rawHeader("Content-Encoding");
    http.url = reply->request().url();
    http.complete = !replyErrorCutTheBody(*reply) && !replyBodyCutShort(*reply, http.status, http.body.size());
    co_return http;
}

} // namespace mofan
