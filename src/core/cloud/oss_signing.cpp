/*
 * Builds the texts that signature version 1 covers and computes the signature over them. The
 * canonical resource and headers become parts of a larger text assembled by the caller, which
 * ossHmacSignature then signs. The functions keep no state between calls, so equal input gives
 * equal output. The storage compares signatures over the same text, so a change in order,
 * separator or letter case here makes requests fail.
 */
#include "core/cloud/oss_signing.h"

#include <QLocale>
#include <QMessageAuthenticationCode>
#include <QStringList>
#include <QTimeZone>

#include <algorithm>
#include <array>
#include <string_view>
#include <utility>
#include <vector>

namespace mofan {

namespace {

// The sub-resource names that signature version 1 signs.
constexpr std::array<std::string_view, 80> kSubResources = {
    "acl", "uploads", "location", "cors", "logging", "website", "referer", "lifecycle", "delete", "append",
    "tagging", "objectMeta", "uploadId", "partNumber", "security-token", "position", "response-cache-control",
    "response-content-disposition", "response-content-encoding", "response-content-language",
    "response-content-type", "response-expires", "img", "style", "styleName", "replication",
    "replicationProgress", "replicationLocation", "cname", "bucketInfo", "comp", "qos", "live", "status", "vod",
    "startTime", "endTime", "x-oss-process", "processConfiguration", "symlink", "stat", "udf", "udfName",
    "udfImage", "udfImageDesc", "udfApplication", "udfApplicationLog", "restore", "versions", "versioning",
    "versionId", "encryption", "policy", "requestPayment", "x-oss-traffic-limit", "qosInfo", "asyncFetch",
    "sequential", "x-oss-request-payer", "vpcip", "vip", "inventory", "inventoryId", "continuation-token", "worm",
    "wormId", "wormExtend", "callback", "callback-var", "x-oss-dir", "x-oss-rename", "x-oss-delete",
    "transferAcceleration", "x-oss-ac-source-ip", "x-oss-ac-subnet-mask", "x-oss-ac-vpc-id",
    "x-oss-ac-forward-allow", "metaQuery", "resourceGroup", "regionList",
};

// Matches the whole name including case: "uploadId" is found, "uploadid" is not. The view borrows
// the bytes of utf8, which must therefore outlive the search.
bool isSubResource(const QString& name)
{
    const QByteArray utf8 = name.toUtf8();
    const std::string_view text(utf8.constData(), static_cast<std::size_t>(utf8.size()));
    return std::find(kSubResources.begin(), kSubResources.end(), text) != kSubResources.end();
}

} // namespace

// The key is used as given, without percent-encoding. Bucket "b", key "x/y.png" and the parameters
// uploadId=7 and foo=1 give "/b/x/y.png?uploadId=7"; foo is dropped because it is no sub-resource.
QString canonicalOssResource(const QString& bucket, const QString& key, const OrderedMap<QString, QString>& parameters)
{
    QString resource = bucket.isEmpty() ? QStringLiteral("/") : QLatin1Char('/') + bucket + QLatin1Char('/');
    resource += key;
    QStringList signedParameters;
    for (const auto& [name, value] : parameters)
        if (isSubResource(name))
            signedParameters << name + QLatin1Char('=') + value;
    if (!signedParameters.isEmpty())
        resource += QLatin1Char('?') + signedParameters.join(QLatin1Char('&'));
    return resource;
}

QString canonicalOssHeaders(const OrderedMap<QString, QString>& headers)
{
    std::vector<std::pair<QString, QString>> ossHeaders;
    // Lower-casing serves only the prefix test; names are sorted and written as they were
    // inserted. The client and signRequest insert theirs in lower case.
    for (const auto& [name, value] : headers)
        if (name.toLower().startsWith(QLatin1String("x-oss-")))
            ossHeaders.emplace_back(name, value);
    // Makes the result independent of insertion order: "x-oss-date" comes before
    // "x-oss-object-acl" although signRequest adds it later.
    std::sort(ossHeaders.begin(), ossHeaders.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    QStringList lines;
    for (const auto& [name, value] : ossHeaders)
        lines << name + QLatin1Char(':') + value;
    return lines.join(QLatin1Char('\n'));
}

QString ossHmacSignature(const QString& secret, const QString& stringToSign)
{
    const QByteArray mac =
        QMessageAuthenticationCode::hash(stringToSign.toUtf8(), secret.toUtf8(), QCryptographicHash::Sha1);
    // SHA-1 gives 20 bytes, so the text is 28 characters long and ends in one "=".
    return QString::fromLatin1(mac.toBase64());
}

QString httpDate(const QDateTime& time)
{
    // The C locale keeps day and month names English on any system. "GMT" is literal text, so the
    // time must be converted to UTC first: 08:00 at UTC+8 is written as 00:00:00 GMT.
    return QLocale::c().toString(time.toTimeZone(QTimeZone::utc()), QStringLiteral("ddd, dd MMM yyyy HH:mm:ss 'GMT'"));
}

qint64 epochSeconds(const QDateTime& time)
{
    const qint64 ms = time.toMSecsSinceEpoch();
    // Rounded down also before 1970, where integer division would round up.
    return ms >= 0 ? ms / 1000 : -((-ms + 999) / 1000);
}

} // namespace mofan
