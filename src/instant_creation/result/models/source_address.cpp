#include "instant_creation/result/models/source_address.h"

#include <QUrl>

namespace mofan {

QString sourceHostText(const QString& address)
{
    if (address.isEmpty())
        return {};
    // Read leniently, as a browser would: a space in a path is no reason to
    // call the address unknown.
    const QUrl url(address, QUrl::TolerantMode);
    if (!url.isValid())
        return kUnknownSourceHost;
    return url.host();
}

QString sourcePositionLine(int position, const QString& address)
{
    return QString::number(position) + QStringLiteral(" - ") + sourceHostText(address);
}

} // namespace mofan
