/*
 * Refuses ids that cannot stand as one path segment and percent-encodes the others: "a/b" gives
 * "a%2Fb".
 */
#include "core/api/path_segment.h"

#include "core/api/service_error.h"

#include <QUrl>

namespace mofan {

QString encodePathSegment(const QString& id)
{
    if (id.isEmpty() || id == u"." || id == u"..")
        throw ServiceError(QStringLiteral("无效的路径参数: ") + id);
    return QString::fromLatin1(QUrl::toPercentEncoding(id));
}

} // namespace mofan
