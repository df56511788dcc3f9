/*
 * Turns a date-time text into a Chinese-style local time, or an empty string when it cannot be
 * parsed.
 */
#include "core/logging/format_chinese_date_time.h"

#include "core/format/parse_date_time_text.h"

namespace mofan {

QString formatChineseDateTime(const QString& text)
{
    const QDateTime parsed = parseDateTimeText(text);
    if (!parsed.isValid())
        return {};
    // 16:30 UTC on 5 March 2024 gives "2024年03月06 00:30" on a machine at UTC+8.
    return parsed.toLocalTime().toString(QStringLiteral("yyyy年MM月dd HH:mm"));
}

} // namespace mofan
