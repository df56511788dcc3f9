#include "publishing/services/hmac_sha1_signature.h"

#include "core/cloud/oss_signing.h"

namespace mofan {

QString hmacSha1Signature(const QStringList& lines, const QString& key)
{
    return ossHmacSignature(key, lines.join(QLatin1Char('\n')));
}

} // namespace mofan
