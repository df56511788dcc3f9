#include "core/api/receive_http_reply.h"

#include "core/api/transport_error.h"

#include <QNetworkReply>

#include <QCoroNetworkReply>

#include <memory>

namespace mofan {

namespace {

struct DeleteLater {
    void operator()(QNetworkReply* reply) const { reply->deleteLater(); }
};

} // namespace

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
    // Network-layer errors (1 to 99) and proxy errors (101 to 199) after a
    // status mean the body was cut short; the others are the HTTP status's own.
    const int error = reply->error();
    http.complete = error == QNetworkReply::NoError || error >= QNetworkReply::ContentAccessDenied;
    co_return http;
}

} // namespace mofan
