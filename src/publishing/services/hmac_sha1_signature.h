#pragma once
// The signature of an object-storage request that a publishing engine signs
// itself.
#include <QString>
#include <QStringList>

namespace mofan {

// HMAC-SHA1 (a key over 64 bytes hashed first) keyed with the UTF-8 key over
// the lines joined with "\n", in standard base64: always 28 characters.
QString hmacSha1Signature(const QStringList& lines, const QString& key);

} // namespace mofan
