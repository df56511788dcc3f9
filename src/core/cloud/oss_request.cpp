/*
 * Turns a request's parts into its full address and looks up headers by name.
 */
#include "core/cloud/oss_request.h"

#include <QStringList>

namespace mofan {

QString OssRequest::fullUrl() const
{
    if (parameters.isEmpty())
        return url;
    QStringList pairs;
    // Parameters a=1 and b=2 append "?a=1&b=2" to the url.
    for (const auto& [name, value] : parameters)
        pairs << name + QLatin1Char('=') + value;
    return url + QLatin1Char('?') + pairs.join(QLatin1Char('&'));
}

QString OssRequest::header(const QString& name) const
{
    // The first match in map order wins.
    for (const auto& [key, value] : headers)
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return value;
    return {};
}

} // namespace mofan
