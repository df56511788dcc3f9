/*
 * Writes a parsed time in local time down to the second, dropping any fraction, or nothing for an
 * invalid parse.
 */
#include "core/format/format_date_time_text.h"

#include "core/format/parse_date_time_text.h"

namespace mofan {

QString formatDateTimeText(const QString& text)
{
    const QDateTime parsed = parseDateTimeText(text);
    if (!parsed.isValid())
        return {};
    return parsed.toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

} // namespace mofan
