/*
 * Reads temporary credentials from JSON, tells whether they have expired and signs requests with
 * them. Signing adds the date and token headers to the request, builds the text to sign from its
 * method, headers and resource, and stores the result as the Authorization header.
 */
#include "core/cloud/oss_credentials.h"

#include "core/clock/clock.h"
#include "core/cloud/oss_request.h"
#include "core/cloud/oss_signing.h"
#include "records/json_read.h"

#include <QStringList>

#include <stdexcept>

namespace mofan {

OssCredentials OssCredentials::fromJson(const Json& json)
{
    return OssCredentials{
        requireText(json, "AccessKeyId"),
        Secret(requireText(json, "AccessKeySecret")),
        Secret(requireText(json, "SecurityToken")),
        requireText(json, "Expiration"),
    };
}

bool OssCredentials::isExpired() const
{
    const QDateTime expiry = QDateTime::fromString(expiration, Qt::ISODateWithMs);
    if (!expiry.isValid())
        throw std::runtime_error(("The credentials' expiration is no ISO-8601 time: " + expiration).toStdString());
    // The comparison is strict: credentials still count as valid in the very millisecond of their
    // expiration and expire one millisecond later.
    return Clock::instance().nowMs() > expiry.toMSecsSinceEpoch();
}

void OssCredentials::signRequest(OssRequest& request, const QString& bucket, const QString& key) const
{
    // Date and token go in first because stringToSign includes every "x-oss-" header.
    // Authorization comes last, as it holds the signature over the others.
    request.headers.insert(QStringLiteral("x-oss-date"), httpDate(Clock::instance().now()));
    request.headers.insert(QStringLiteral("x-oss-security-token"), securityToken.value());
    const QString signature = ossHmacSignature(accessKeySecret.value(), stringToSign(request, bucket, key));
    request.headers.insert(QStringLiteral("Authorization"), QStringLiteral("OSS ") + accessKeyId + QLatin1Char(':') + signature);
}

QString OssCredentials::stringToSign(const OssRequest& request, const QString& bucket, const QString& key)
{
    // The positions are fixed, so an absent content-md5 still leaves its empty line. The date
    // appears twice, on its own line and among the canonical headers.
    return QStringList{
        request.method,
        request.header(QStringLiteral("content-md5")),
        request.header(QStringLiteral("content-type")),
        request.header(QStringLiteral("x-oss-date")),
        canonicalOssHeaders(request.headers),
        canonicalOssResource(bucket, key, request.parameters),
    }.join(QLatin1Char('\n'));
}

} // namespace mofan
