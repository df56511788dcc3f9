#pragma once
// The pieces of object-storage signature version 1: the canonical resource
// and headers, the HMAC-SHA1 signature, the date form and epoch seconds.
#include "records/ordered_map.h"

#include <QDateTime>
#include <QString>

namespace mofan {

// "/" bucket "/" key (just "/" without a bucket), then "?" and those
// parameters whose names are sub-resources of the signature, in map order.
QString canonicalOssResource(const QString& bucket, const QString& key,
                             const OrderedMap<QString, QString>& parameters = {});

// The "x-oss-" headers (by lower-case name) sorted by name, one "name:value"
// a line; "" when there is none.
QString canonicalOssHeaders(const OrderedMap<QString, QString>& headers);

// Standard base64 of HMAC-SHA1 over the UTF-8 text, keyed with the UTF-8 secret.
QString ossHmacSignature(const QString& secret, const QString& stringToSign);

// The HTTP date of RFC 7231 in UTC: "Mon, 01 Jan 2024 00:00:00 GMT".
QString httpDate(const QDateTime& time);

// Whole seconds since 1970-01-01T00:00:00Z, rounded down.
qint64 epochSeconds(const QDateTime& time);

} // namespace mofan
