#include "records/iso_date_time.h"

#include <QtCore/QRegularExpression>
#include <QtCore/QTimeZone>

namespace mofan {

namespace {

const QRegularExpression& isoPattern()
{
    static const QRegularExpression pattern(QStringLiteral(
        R"(^(\d{4})-(\d{2})-(\d{2})(?:[T ](\d{2}):(\d{2})(?::(\d{2})(?:[.,](\d+))?)?)?(?:(Z)|([+-])(\d{2})(?::?(\d{2}))?)?$)"));
    return pattern;
}

} // namespace

std::optional<QDateTime> parseIsoDateTime(QStringView text)
{
    const QRegularExpressionMatch m = isoPattern().match(text.toString());
    if (!m.hasMatch())
        return std::nullopt;
    auto number = [&m](int group) { return m.capturedView(group).toInt(); };
    const QDate date(number(1), number(2), number(3));
    // Milliseconds from the first three digits of the fraction; finer ones are dropped.
    const QString fraction = (m.captured(7) + QStringLiteral("000")).left(3);
    const QTime time(number(4), number(5), number(6), fraction.toInt());
    if (!date.isValid() || !time.isValid())
        return std::nullopt;
    if (m.capturedLength(8) > 0)
        return QDateTime(date, time, Qt::UTC);
    if (m.capturedLength(9) > 0) {
        const int hours = number(10);
        const int minutes = number(11);
        if (hours > 23 || minutes > 59)
            return std::nullopt;
        const int sign = m.capturedView(9) == u"-" ? -1 : 1;
        const QDateTime offset(date, time, QTimeZone(sign * (hours * 3600 + minutes * 60)));
        return offset.toUTC();
    }
    return QDateTime(date, time, Qt::LocalTime);
}

QString isoDateTimeText(const QDateTime& time)
{
    if (time.timeSpec() == Qt::LocalTime)
        return time.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz"));
    return time.toUTC().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz")) + QLatin1Char('Z');
}

} // namespace mofan
