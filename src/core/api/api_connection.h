#pragma once
// What both API clients are: the three fields set at creation, the common
// headers, GET and POST, and one request round trip over the app's
// QNetworkAccessManager. ApiClient and TokenApiClient differ only in where
// the token comes from and what they add.
#include "core/api/http_reply.h"
#include "core/result/result.h"
#include "records/json.h"
#include "records/ordered_map.h"
#include "records/secret.h"

#include <QByteArray>
#include <QNetworkRequest>
#include <QString>

#include <qcoro/qcorotask.h>

#include <optional>

namespace mofan {

using QueryParameters = OrderedMap<QString, QString>;

class ApiConnection {
public:
    ApiConnection(QString baseUrl, QString token, QString appVersion);

    const QString& baseUrl() const { return baseUrl_; }
    const QString& token() const { return token_.value(); }
    const QString& appVersion() const { return appVersion_; }

    QCoro::Task<Result<ApiResult>> get(const QString& path,
                                       const std::optional<QueryParameters>& query = std::nullopt) const;
    QCoro::Task<Result<ApiResult>> postJson(const QString& path, const Json& body) const;

    // The envelope rules applied to a reply.
    static Result<ApiResult> parseResponse(const HttpReply& reply);

    // baseUrl followed by the path; given query parameters replace the URL's query.
    QUrl url(const QString& path, const std::optional<QueryParameters>& query = std::nullopt) const;
    // A request for the URL with the common headers: Content-Type, Authorization
    // (the raw token, possibly empty), App-Version and App-Platform.
    QNetworkRequest request(const QString& path, const std::optional<QueryParameters>& query = std::nullopt) const;

    // Sends the request and applies the envelope rules to the reply. Throws
    // TransportError when no HTTP reply arrives. Takes everything by value so
    // the connection need not outlive the request.
    static QCoro::Task<Result<ApiResult>> send(QByteArray method, QNetworkRequest request, QByteArray body = {});
    // The same round trip, giving the HTTP reply itself (for a caller that
    // looks at the status before applying the envelope rules).
    static QCoro::Task<HttpReply> exchange(QByteArray method, QNetworkRequest request, QByteArray body = {});

private:
    QString baseUrl_;
    Secret token_;
    QString appVersion_;
};

} // namespace mofan
