/*
 * Sends requests to outside platforms through the shared network manager and gives back the
 * finished reply. Both senders build the request with outsideNetworkRequest, note whether the
 * caller's headers ask for gzip, start the transfer and await receiveOutsideReply, which words a
 * timeout and unpacks the body. Headers are checked before the transfer starts, so a bad one
 * throws with nothing sent. The cookie and form helpers only build bytes and keep no state.
 */
#include "core/sites/outside_request.h"

#include "core/api/network_access.h"
#include "core/api/receive_http_reply.h"
#include "core/api/transport_error.h"

#include <QHttpMultiPart>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

#include <zlib.h>

#include <algorithm>
#include <memory>
#include <stdexcept>

namespace mofan {

namespace {

// A reply may unpack to far more than it weighs; no user-info or publish
// reply comes near this.
constexpr qsizetype kOutsideReplyUnpackedLimit = 64 * 1024 * 1024;

// The first Accept-Encoding header decides, its name matched in any case; a value such as "gzip,
// deflate" counts.
bool askedForGzip(const OutsideHeaders& headers)
{
    for (const auto& [name, value] : headers) {
        if (name.compare("Accept-Encoding", Qt::CaseInsensitive) == 0)
            return value.contains("gzip");
    }
    return false;
}

// NUL is refused along with CR and LF.
bool hasLineBreak(const QByteArray& text)
{
    return text.contains('\r') || text.contains('\n') || text.contains('\0');
}

bool isGzipped(const HttpReply& reply)
{
    return reply.contentEncoding.trimmed().compare("gzip", Qt::CaseInsensitive) == 0
        || reply.contentEncoding.trimmed().compare("x-gzip", Qt::CaseInsensitive) == 0;
}

// The request with the headers as given, in their order; throws on a header
// that would end early.
QNetworkRequest outsideNetworkRequest(const QUrl& url, const OutsideHeaders& headers, int idleTimeoutMs)
{
    // The timeout set below is at least 1 ms, because 0 would switch Qt's transfer timeout off.
    QNetworkRequest networkRequest = NetworkAccess::credentialFreeRequest(url);
    // Qt aborts the transfer once no byte has moved either way for this long.
    networkRequest.setTransferTimeout(std::max(1, idleTimeoutMs));
    for (const auto& [name, value] : headers) {
        // A line break would end the header early and start another one.
        if (hasLineBreak(name) || hasLineBreak(value))
            throw std::invalid_argument("outside request: header \"" + name.toStdString() + "\" holds a line break");
        networkRequest.setRawHeader(name, value);
    }
    return networkRequest;
}

// The reply, unpacked when the request asked for gzip itself.
QCoro::Task<HttpReply> receiveOutsideReply(QNetworkReply* reply, bool ownGzip, int idleTimeoutMs)
{
    // Nothing else aborts an outside request: a cancelled one ran out of time.
    const auto cancelled = std::make_shared<bool>(false);
    // The lambda holds its own share of the flag, so it does not depend on the coroutine's frame;
    // the connection ends with the reply.
    QObject::connect(reply, &QNetworkReply::errorOccurred, reply, [cancelled](QNetworkReply::NetworkError error) {
        if (error == QNetworkReply::OperationCanceledError)
            *cancelled = true;
    });
    // Taken before the await, so the error text needs nothing from the reply afterwards.
    const QString host = reply->request().url().host();
    HttpReply http;
    try {
        http = co_await receiveHttpReply(reply);
    } catch (const TransportError&) {
        // Other transport failures pass on unchanged. For a cancelled one, 30000 ms reads as
        // "within 30 s".
        if (!*cancelled)
            throw;
        throw TransportError(QStringLiteral("no answer from %1 within %2 s")
                                 .arg(host, QString::number(idleTimeoutMs / 1000.0))
                                 .toStdString());
    }
    // The encoding is cleared together with unpacking, so the reply never names a compression its
    // body no longer has.
    if (ownGzip && isGzipped(http)) {
        http.body = gunzip(http.body);
        http.contentEncoding.clear();
    }
    co_return http;
}

} // namespace

// Inflates in 16 KiB steps until zlib reports the end of the stream. Empty input throws as
// damaged, since inflate can make no progress on it. Each way out after a successful start calls
// inflateEnd to free zlib's state.
QByteArray gunzip(const QByteArray& packed)
{
    z_stream stream{};
    // 16 + MAX_WBITS: a gzip header and trailer around the deflate data.
    if (inflateInit2(&stream, 16 + MAX_WBITS) != Z_OK)
        throw std::runtime_error("gzip: cannot start unpacking");
    QByteArray out;
    char buffer[16384];
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(packed.constData()));
    stream.avail_in = static_cast<uInt>(packed.size());
    int status = Z_OK;
    while (status != Z_STREAM_END) {
        stream.next_out = reinterpret_cast<Bytef*>(buffer);
        stream.avail_out = sizeof buffer;
        status = inflate(&stream, Z_NO_FLUSH);
        if (status != Z_OK && status != Z_STREAM_END) {
            inflateEnd(&stream);
            throw std::runtime_error("gzip: damaged reply body");
        }
        out.append(buffer, qsizetype(sizeof buffer - stream.avail_out));
        // Checked after each step, so the output passes the limit by at most one buffer before it
        // is dropped.
        if (out.size() > kOutsideReplyUnpackedLimit) {
            inflateEnd(&stream);
            throw std::runtime_error("gzip: reply body too large");
        }
        // Input used up with room left in the buffer means inflate wanted more data. A full buffer
        // proves nothing, as output may still be pending, so the loop goes round again.
        if (status == Z_OK && stream.avail_in == 0 && stream.avail_out != 0) {
            inflateEnd(&stream);
            throw std::runtime_error("gzip: reply body cut short");
        }
    }
    inflateEnd(&stream);
    return out;
}

QCoro::Task<HttpReply> sendOutsideRequest(OutsideRequest request)
{
    const QNetworkRequest networkRequest = outsideNetworkRequest(request.url, request.headers, request.idleTimeoutMs);
    const bool ownGzip = askedForGzip(request.headers);

    QNetworkAccessManager& manager = NetworkAccess::manager();
    // An exact "GET" is sent without the body; other methods carry it even when it is empty.
    QNetworkReply* reply = request.method == "GET"
        ? manager.get(networkRequest)
        : manager.sendCustomRequest(networkRequest, request.method, request.body);
    HttpReply http = co_await receiveOutsideReply(reply, ownGzip, request.idleTimeoutMs);
    co_return http;
}

QCoro::Task<HttpReply> sendOutsideMultipart(QUrl url, OutsideHeaders headers, QHttpMultiPart* parts,
                                            int idleTimeoutMs)
{
    // Owned from the start, so the parts are freed if the header check below throws.
    std::unique_ptr<QHttpMultiPart> owned(parts);
    OutsideHeaders kept;
    for (const auto& header : headers) {
        // Qt writes its own Content-Type with the boundary only when the request has none; without
        // that boundary the receiver could not split the parts.
        if (header.first.compare("Content-Type", Qt::CaseInsensitive) != 0
            && header.first.compare("Content-Length", Qt::CaseInsensitive) != 0)
            kept.append(header);
    }
    const QNetworkRequest networkRequest = outsideNetworkRequest(url, kept, idleTimeoutMs);
    const bool ownGzip = askedForGzip(kept);

    QNetworkReply* reply = NetworkAccess::manager().post(networkRequest, owned.get());
    // The upload reads from the parts while it runs, so they pass to the reply and are deleted
    // with it.
    owned.release()->setParent(reply);
    HttpReply http = co_await receiveOutsideReply(reply, ownGzip, idleTimeoutMs);
    co_return http;
}

// Values go in as UTF-8 without escaping: (a, 1) and (b, 2) give "a=1; b=2", and an empty list
// gives empty bytes.
QByteArray joinCookieHeader(const QList<std::pair<QString, QString>>& nameValues)
{
    QByteArray header;
    for (const auto& [name, value] : nameValues) {
        if (!header.isEmpty())
            header += "; ";
        header += name.toUtf8() + '=' + value.toUtf8();
    }
    return header;
}

// Names and values are percent-encoded, so a separator inside a value cannot split a field: (q, "a
// b") and (n, "1&2") give "q=a%20b&n=1%262". A space becomes %20, not "+".
QByteArray formUrlEncoded(const QList<std::pair<QString, QString>>& fields)
{
    QByteArray body;
    for (const auto& [name, value] : fields) {
        if (!body.isEmpty())
            body += '&';
        body += QUrl::toPercentEncoding(name) + '=' + QUrl::toPercentEncoding(value);
    }
    return body;
}

} // namespace mofan
