/*
 * Signs and sends uploads, and builds signed download addresses without sending anything. Both
 * paths start with getCredentials, which reuses the cached credentials until they expire, and both
 * place the object through objectUrl. An upload collects its headers in an OssRequest, has the
 * credentials sign them and then copies them unchanged into the Qt request. A download address
 * carries its signature, expiry and token in the query instead. The coroutines hold a shared
 * pointer to the client while suspended, so it must be owned by a std::shared_ptr.
 */
#include "core/cloud/oss_client.h"

#include "core/api/network_access.h"
#include "core/api/receive_http_reply.h"
#include "core/clock/clock.h"
#include "core/cloud/object_key.h"
#include "core/api/http_status_error.h"
#include "core/cloud/oss_request.h"
#include "core/cloud/oss_signing.h"
#include "core/logging/log.h"
#include "records/secret.h"

#include <QBuffer>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QRegularExpression>
#include <QStringList>
#include <QUrl>

namespace mofan {

namespace {

const QString kLogPrefix = QStringLiteral("[OssClient] ");

bool isSecretHeader(const QString& name)
{
    return name.compare(QLatin1String("Authorization"), Qt::CaseInsensitive) == 0
        || name.compare(QLatin1String("x-oss-security-token"), Qt::CaseInsensitive) == 0;
}

// The request as the console shows it: the two secret headers masked.
QString describeRequest(const OssRequest& request)
{
    QStringList lines{request.method + QLatin1Char(' ') + request.fullUrl()};
    for (const auto& [name, value] : request.headers)
        lines << name + QStringLiteral(": ") + (isSecretHeader(name) ? QString::fromLatin1(kSecretMask) : value);
    return lines.join(QLatin1Char('\n'));
}

// The storage's own error code from its XML reply ("AccessDenied" ...), if any.
QString storageErrorCode(const QByteArray& body)
{
    // The narrow character set and the limit of 64 keep other reply text out of the log and the
    // exception message.
    static const QRegularExpression code(QStringLiteral("<Code>([A-Za-z0-9._-]{1,64})</Code>"));
    const auto match = code.match(QString::fromUtf8(body));
    return match.hasMatch() ? match.captured(1) : QString();
}

// Used for log lines and error messages, so that whatever a query carries does not end up there.
QString withoutQuery(const QString& url)
{
    const qsizetype query = url.indexOf(QLatin1Char('?'));
    return query < 0 ? url : url.left(query);
}

} // namespace

// The default origin is built from the members, since the parameters have been moved from by then.
// This relies on origin_ being declared after bucket_ and endpoint_, because members are
// initialised in declaration order.
OssClient::OssClient(QString bucket, QString endpoint, CredentialsGetter credentialsGetter, QString origin)
    : bucket_(std::move(bucket)), endpoint_(std::move(endpoint)), credentialsGetter_(std::move(credentialsGetter)),
      origin_(origin.isEmpty() ? QStringLiteral("https://") + bucket_ + QLatin1Char('.') + endpoint_ : std::move(origin))
{
}

// Splitting first keeps "/" as the separator; encoding the whole key would turn it into "%2F". "a
// b/c.png" becomes "a%20b/c.png" after the origin.
QString OssClient::objectUrl(const QString& key) const
{
    QStringList segments;
    for (const QString& segment : key.split(QLatin1Char('/')))
        segments << QString::fromLatin1(QUrl::toPercentEncoding(segment));
    return origin_ + QLatin1Char('/') + segments.join(QLatin1Char('/'));
}

QCoro::Task<OssCredentials> OssClient::getCredentials()
{
    auto self = shared_from_this();
    if (cachedCredentials_ && !cachedCredentials_->isExpired())
        co_return OssCredentials(*cachedCredentials_);
    // The cache is written only after the getter succeeds; if it throws, the exception reaches the
    // caller and the cache stays as it was.
    OssCredentials fresh = co_await credentialsGetter_();
    cachedCredentials_ = fresh;
    co_return fresh;
}

QCoro::Task<HttpReply> OssClient::putObject(QByteArray bytes, QString key, ProgressCallback onSendProgress,
                                            ProgressCallback onReceiveProgress)
{
    auto self = shared_from_this();
    const OssCredentials credentials = co_await getCredentials();

    OssRequest request;
    request.url = objectUrl(key);
    request.method = QStringLiteral("PUT");
    // The content type and the "x-oss-" headers are part of the signed text, so they have to be
    // set before signRequest and must not change afterwards. The content length is not signed.
    request.headers.insert(QStringLiteral("content-type"), contentTypeForKey(key));
    request.headers.insert(QStringLiteral("content-length"), QString::number(bytes.size()));
    request.headers.insert(QStringLiteral("x-oss-forbid-overwrite"), QStringLiteral("false"));
    request.headers.insert(QStringLiteral("x-oss-object-acl"), QStringLiteral("default"));
    request.headers.insert(QStringLiteral("x-oss-storage-class"), QStringLiteral("Standard"));
    credentials.signRequest(request, bucket_, key);
    // Logged after signing, so the output shows the headers as sent; describeRequest masks the
    // signature and the token.
    logInfo(kLogPrefix + QStringLiteral("request\n") + describeRequest(request));

    QNetworkRequest networkRequest(QUrl(request.fullUrl(), QUrl::StrictMode));
    for (const auto& [name, value] : request.headers)
        networkRequest.setRawHeader(name.toUtf8(), value.toUtf8());
    // Qt reads the body while the transfer runs and does not take ownership of the device. The
    // buffer therefore lives on the heap and becomes a child of the reply, which deletes it.
    auto* body = new QBuffer();
    body->setData(bytes);
    body->open(QIODevice::ReadOnly);
    QNetworkReply* reply = NetworkAccess::manager().put(networkRequest, body);
    body->setParent(reply);
    // With the reply as context object, the connection ends when the reply is destroyed.
    if (onSendProgress)
        QObject::connect(reply, &QNetworkReply::uploadProgress, reply, onSendProgress);
    if (onReceiveProgress)
        QObject::connect(reply, &QNetworkReply::downloadProgress, reply, onReceiveProgress);

    HttpReply http;
    try {
        http = co_await receiveHttpReply(reply);
    } catch (const std::exception& e) {
        // Only logs the failure; the same exception goes on to the caller.
        logWarning(kLogPrefix + QStringLiteral("error ") + withoutQuery(request.url) + QStringLiteral(": ")
                   + QString::fromUtf8(e.what()));
        throw;
    }
    logInfo(kLogPrefix + QStringLiteral("response ") + QString::number(http.status) + QLatin1Char(' ')
            + withoutQuery(request.url));
    // A reply with an error status is still a reply, so it is turned into an exception here.
    // Status 403 with the code AccessDenied gives "Object storage answered 403 (AccessDenied) for
    // PUT " and the address.
    if (http.status < 200 || http.status > 299) {
        const QString code = storageErrorCode(http.body);
        const QString message = QStringLiteral("Object storage answered ") + QString::number(http.status)
            + (code.isEmpty() ? QString() : QStringLiteral(" (") + code + QLatin1Char(')'))
            + QStringLiteral(" for PUT ") + withoutQuery(request.url);
        logWarning(kLogPrefix + message);
        throw HttpStatusError(http.status, message.toStdString());
    }
    co_return http;
}

QCoro::Task<QString> OssClient::signedUrl(QString key, qint64 validitySeconds)
{
    auto self = shared_from_this();
    const OssCredentials credentials = co_await getCredentials();
    // An absolute time, not a duration: at epoch second 1700000000 with 600 seconds of validity it
    // is 1700000600. The same number must appear in the signed text and in the query.
    const qint64 expires = epochSeconds(Clock::instance().now()) + validitySeconds;
    const QString token = credentials.securityToken.value();
    // The two empty lines stand for the absent Content-MD5 and Content-Type, and the expiry takes
    // the place of the date. Key and token are signed unescaped, while the address below carries
    // their escaped forms.
    const QString stringToSign = QStringLiteral("GET\n\n\n") + QString::number(expires) + QLatin1Char('\n')
        + canonicalOssResource(bucket_, key) + QStringLiteral("?security-token=") + token;
    // Escaped as a whole URI would be: base64's "/" and "=" stay, then "+" is
    // made "%2B" so the query does not read it as a blank.
    const QByteArray uriSafe = QByteArrayLiteral(";,/?:@&=+$-_.!~*'()#");
    QString signature = QString::fromLatin1(
        QUrl::toPercentEncoding(ossHmacSignature(credentials.accessKeySecret.value(), stringToSign), uriSafe));
    // A signature "ab+/c=" ends up as "ab%2B/c=" in the query.
    signature.replace(QLatin1Char('+'), QLatin1String("%2B"));
    QString escapedToken = token;
    escapedToken.replace(QLatin1Char('+'), QLatin1String("%2B"));
    co_return objectUrl(key) + QStringLiteral("?OSSAccessKeyId=") + credentials.accessKeyId
        + QStringLiteral("&Expires=") + QString::number(expires) + QStringLiteral("&Signature=") + signature
        + QStringLiteral("&security-token=") + escapedToken;
}

} // namespace mofan
