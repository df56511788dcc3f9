/*
 * Builds requests from the connection's three fields and runs them as coroutines. The GET and POST
 * helpers prepare a complete request first and pass it to the static send, which awaits the
 * exchange and then applies the envelope rules. A caller that needs the HTTP status takes exchange
 * alone and has to parse the reply itself, as only parsing reports a 401.
 */
#include "core/api/api_connection.h"

#include "core/api/api_envelope.h"
#include "core/api/network_access.h"
#include "core/api/receive_http_reply.h"
#include "records/json_read.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>

namespace mofan {

namespace {

// An empty value must stay non-null, or Qt drops the header.
QByteArray headerValue(const QString& text)
{
    // toUtf8 of a null QString gives a null array, the case replaced below.
    QByteArray value = text.toUtf8();
    return value.isNull() ? QByteArray("", 0) : value;
}

} // namespace

ApiConnection::ApiConnection(QString baseUrl, QString token, QString appVersion)
    : baseUrl_(std::move(baseUrl)), token_(std::move(token)), appVersion_(std::move(appVersion))
{
}

// Not a coroutine itself: the request is built before this returns, so the path and query
// references need not outlive the call.
QCoro::Task<Result<ApiResult>> ApiConnection::get(const QString& path,
                                                  const std::optional<QueryParameters>& query) const
{
    return send("GET", request(path, query));
}

QCoro::Task<Result<ApiResult>> ApiConnection::postJson(const QString& path, const Json& body) const
{
    return send("POST", request(path), jsonToUtf8(body));
}

Result<ApiResult> ApiConnection::parseResponse(const HttpReply& reply)
{
    return parseApiEnvelope(reply);
}

QUrl ApiConnection::url(const QString& path, const std::optional<QueryParameters>& query) const
{
    QUrl url(baseUrl_ + path);
    if (query) {
        QByteArray encoded;
        for (const auto& [key, value] : *query) {
            if (!encoded.isEmpty())
                encoded += '&';
            // Key and value are encoded separately, so separators inside them survive: "scene"
            // with "a&b=c" becomes scene=a%26b%3Dc.
            encoded += QUrl::toPercentEncoding(key) + '=' + QUrl::toPercentEncoding(value);
        }
        // The text is already percent-encoded, so strict mode takes it without the repairs that
        // tolerant parsing makes.
        url.setQuery(QString::fromLatin1(encoded), QUrl::StrictMode);
    }
    return url;
}

QNetworkRequest ApiConnection::request(const QString& path, const std::optional<QueryParameters>& query) const
{
    QNetworkRequest request(url(path, query));
    request.setRawHeader("Content-Type", "application/json");
    request.setRawHeader("Authorization", headerValue(token_.value()));
    request.setRawHeader("App-Version", headerValue(appVersion_));
    request.setRawHeader("App-Platform", "windows");
    return request;
}

QCoro::Task<Result<ApiResult>> ApiConnection::send(QByteArray method, QNetworkRequest request, QByteArray body)
{
    const HttpReply http = co_await exchange(std::move(method), std::move(request), std::move(body));
    co_return parseApiEnvelope(http);
}

QCoro::Task<HttpReply> ApiConnection::exchange(QByteArray method, QNetworkRequest request, QByteArray body)
{
    auto& manager = NetworkAccess::manager();
    QNetworkReply* raw = nullptr;
    // The body is used by POST, PUT and custom verbs such as PATCH; one passed with GET or DELETE
    // is dropped. The comparison is case-sensitive.
    if (method == "GET")
        raw = manager.get(request);
    else if (method == "POST")
        raw = manager.post(request, body);
    else if (method == "PUT")
        raw = manager.put(request, body);
    else if (method == "DELETE")
        raw = manager.deleteResource(request);
    else
        raw = manager.sendCustomRequest(request, method, body);
    co_return co_await receiveHttpReply(raw);
}

} // namespace mofan
