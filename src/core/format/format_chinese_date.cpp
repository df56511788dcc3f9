/*
 * Writes a parsed time as its local date, so a late evening in UTC may give the next day.
 */
#include "core/format/format_chinese_date.h"

#include "core/format/parse_date_time_text.h"

namespace mofan {

QString formatChineseDate(const QString& text)
{
    const QDateTime parsed = parseDateTimeText(text);
    if (!parsed.isValid())
        return {};
    return parsed.toLocalTime().toString(QStringLiteral("yyyy年MM月dd"));
}

} // namespace mofan
