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
        const int offset = sign * (hours * 3600 + minutes * 60);
        // A zone of the offset itself (not Qt::OffsetFromUTC, which turns +00:00 into
        // UTC), so that the date, the wall-clock time and the written form stay the text's.
        const QTimeZone zone(offset);
        if (!zone.isValid()) // beyond the ±14 hours of real zones
            return QDateTime(date, time, Qt::OffsetFromUTC, offset);
        return QDateTime(date, time, zone);
    }
    return QDateTime(date, time, Qt::LocalTime);
}

QString isoDateTimeText(const QDateTime& time)
{
    const QString wallClock = time.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz"));
    switch (time.timeSpec()) {
    case Qt::LocalTime:
        return wallClock;
    case Qt::UTC:
        return wallClock + QLatin1Char('Z');
    case Qt::OffsetFromUTC:
    case Qt::TimeZone:
        break;
    }
    const int offset = time.offsetFromUtc();
    const int magnitude = offset < 0 ? -offset : offset;
    // Offsets are whole minutes in ISO-8601; seconds of historic zones are dropped.
    return wallClock + QLatin1Char(offset < 0 ? '-' : '+')
        + QStringLiteral("%1:%2").arg(magnitude / 3600, 2, 10, QLatin1Char('0')).arg(magnitude / 60 % 60, 2, 10, QLatin1Char('0'));
}

} // namespace mofan
