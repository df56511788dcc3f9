#include "core/logging/format_chinese_date_time.h"

#include <QDateTime>
#include <QRegularExpression>

namespace mofan {

QString formatChineseDateTime(const QString& text)
{
    QString iso = text.trimmed();
    // ISO-8601 also allows a space between the date and the time.
    static const QRegularExpression spaceSeparator(QStringLiteral("^(\\d{4}-\\d{2}-\\d{2}) (\\d)"));
    iso.replace(spaceSeparator, QStringLiteral("\\1T\\2"));
    const QDateTime parsed = QDateTime::fromString(iso, Qt::ISODateWithMs);
    if (!parsed.isValid())
        return {};
    return parsed.toLocalTime().toString(QStringLiteral("yyyy年MM月dd HH:mm"));
}

} // namespace mofan
