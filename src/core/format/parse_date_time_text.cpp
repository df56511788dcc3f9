#include "core/format/parse_date_time_text.h"

#include <QRegularExpression>

namespace mofan {

QDateTime parseDateTimeText(const QString& text)
{
    QString iso = text.trimmed();
    // ISO-8601 also allows a blank between the date and the time.
    static const QRegularExpression blankSeparator(QStringLiteral("^(\\d{4}-\\d{2}-\\d{2}) (\\d)"));
    iso.replace(blankSeparator, QStringLiteral("\\1T\\2"));
    return QDateTime::fromString(iso, Qt::ISODateWithMs);
}

} // namespace mofan
