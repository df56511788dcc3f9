/*
 * Turns ISO-8601 texts into a QDateTime or into milliseconds since 1970, and a QDateTime back into
 * text. Both readers start from readIsoFields, which walks the text once from left to right with
 * an IsoScanner, so they accept exactly the same texts. They part only afterwards: one builds a
 * value that keeps the text's zone, the other works out the instant by arithmetic and goes through
 * Qt for local time alone.
 */
#include "records/iso_date_time.h"

#include "records/iso_instant.h"

#include <QtCore/QTimeZone>

namespace mofan {

namespace {

// The fields of a text of the form
//   yyyy-MM-dd[(T| )HH:mm[:ss[(.|,)digits]]][Z|(+|-)hh[[:]mm]]
// read by hand: a history reads thousands of them at once. One newline may
// end the text, as the pattern this replaces allowed.
struct IsoFields {
    enum class Zone { local, utc, offset };
    QDate date;
    QTime time;
    Zone zone = Zone::local;
    // Positive east of UTC. It stays 0 for utc, which lets parseIsoInstantMs subtract it without
    // asking which of the two zones it has.
    int offsetSeconds = 0;
};

// A cursor over the text. A call that finds what it asks for moves past it; one that fails leaves
// the position alone, so optional parts can be tried in turn.
class IsoScanner {
public:
    explicit IsoScanner(QStringView text) : text_(text)
    {
        // Only one newline goes; a second one stays and fails the atEnd check in readIsoFields.
        if (text_.endsWith(u'\n'))
            text_.chop(1);
    }

    bool atEnd() const { return pos_ == text_.size(); }
    bool take(char16_t c)
    {
        if (pos_ < text_.size() && text_[pos_] == c) {
            ++pos_;
            return true;
        }
        return false;
    }
    bool takeOneOf(char16_t a, char16_t b, char16_t* taken = nullptr)
    {
        if (pos_ < text_.size() && (text_[pos_] == a || text_[pos_] == b)) {
            if (taken)
                *taken = text_[pos_].unicode();
            ++pos_;
            return true;
        }
        return false;
    }
    bool digitAhead() const { return pos_ < text_.size() && isDigit(text_[pos_]); }
    // Exactly `count` ASCII digits.
    std::optional<int> number(int count)
    {
        // Checked before the loop, so that a short text fails instead of being read past its end.
        if (pos_ + count > text_.size())
            return std::nullopt;
        int value = 0;
        for (int i = 0; i < count; ++i) {
            const QChar c = text_[pos_ + i];
            if (!isDigit(c))
                return std::nullopt;
            value = value * 10 + (c.unicode() - u'0');
        }
        pos_ += count;
        return value;
    }
    // One or more digits, of which the first three count as milliseconds.
    std::optional<int> fraction()
    {
        if (!digitAhead())
            return std::nullopt;
        int millis = 0;
        int digits = 0;
        while (digitAhead()) {
            // Later digits are passed over but not counted in, so the value is cut, not rounded:
            // "123987" gives 123.
            if (digits < 3)
                millis = millis * 10 + (text_[pos_].unicode() - u'0');
            ++digits;
            ++pos_;
        }
        // Fills up short fractions: "5" becomes 500 and "05" becomes 50.
        for (; digits < 3; ++digits)
            millis *= 10;
        return millis;
    }

private:
    static bool isDigit(QChar c) { return c.unicode() >= u'0' && c.unicode() <= u'9'; }

    QStringView text_;
    qsizetype pos_ = 0;
};

std::optional<IsoFields> readIsoFields(QStringView text)
{
    IsoScanner scan(text);
    const std::optional<int> year = scan.number(4);
    if (!year || !scan.take(u'-'))
        return std::nullopt;
    const std::optional<int> month = scan.number(2);
    if (!month || !scan.take(u'-'))
        return std::nullopt;
    const std::optional<int> day = scan.number(2);
    if (!day)
        return std::nullopt;
    int hour = 0, minute = 0, second = 0, millis = 0;
    // Once the separator is taken a time must follow, so a date with a trailing blank fails.
    // Without a separator the time stays midnight, and a zone may still come next: "2024-01-05Z"
    // is midnight UTC.
    if (scan.takeOneOf(u'T', u' ')) {
        const std::optional<int> h = scan.number(2);
        if (!h || !scan.take(u':'))
            return std::nullopt;
        const std::optional<int> m = scan.number(2);
        if (!m)
            return std::nullopt;
        hour = *h;
        minute = *m;
        if (scan.take(u':')) {
            const std::optional<int> s = scan.number(2);
            if (!s)
                return std::nullopt;
            second = *s;
            if (scan.takeOneOf(u'.', u',')) {
                const std::optional<int> f = scan.fraction();
                if (!f)
                    return std::nullopt;
                millis = *f;
            }
        }
    }
    IsoFields fields;
    char16_t sign = 0;
    if (scan.take(u'Z')) {
        fields.zone = IsoFields::Zone::utc;
    } else if (scan.takeOneOf(u'+', u'-', &sign)) {
        const std::optional<int> hours = scan.number(2);
        if (!hours)
            return std::nullopt;
        int minutes = 0;
        // Hours alone may end the text. Anything after them must be two digits of minutes, with or
        // without the colon, so "+05:" and "+053" fail.
        if (!scan.atEnd()) {
            scan.take(u':');
            const std::optional<int> m = scan.number(2);
            if (!m)
                return std::nullopt;
            minutes = *m;
        }
        // Checked here because QDate and QTime below see only the date and the time, not the
        // offset.
        if (*hours > 23 || minutes > 59)
            return std::nullopt;
        fields.zone = IsoFields::Zone::offset;
        // "-05:30" gives -(5 * 3600 + 30 * 60) = -19800.
        fields.offsetSeconds = (sign == u'-' ? -1 : 1) * (*hours * 3600 + minutes * 60);
    }
    if (!scan.atEnd())
        return std::nullopt;
    // number() checks digits, not ranges; month 13, February 30 or second 60 get this far and are
    // refused by isValid.
    fields.date = QDate(*year, *month, *day);
    fields.time = QTime(hour, minute, second, millis);
    if (!fields.date.isValid() || !fields.time.isValid())
        return std::nullopt;
    return fields;
}

// QDate's Julian day number of 1970-01-01, so that the difference counts days since the epoch.
constexpr qint64 kIsoJulianDayOfEpoch = 2440588;
constexpr qint64 kIsoDayMs = 86400000;

} // namespace

std::optional<QDateTime> parseIsoDateTime(QStringView text)
{
    const std::optional<IsoFields> fields = readIsoFields(text);
    if (!fields)
        return std::nullopt;
    switch (fields->zone) {
    case IsoFields::Zone::utc:
        return QDateTime(fields->date, fields->time, Qt::UTC);
    case IsoFields::Zone::offset: {
        // A zone of the offset itself (not Qt::OffsetFromUTC, which turns +00:00 into
        // UTC), so that the date, the wall-clock time and the written form stay the text's.
        const QTimeZone zone(fields->offsetSeconds);
        if (!zone.isValid()) // beyond the ±14 hours of real zones
            return QDateTime(fields->date, fields->time, Qt::OffsetFromUTC, fields->offsetSeconds);
        return QDateTime(fields->date, fields->time, zone);
    }
    case IsoFields::Zone::local:
        break;
    }
    return QDateTime(fields->date, fields->time, Qt::LocalTime);
}

std::optional<qint64> parseIsoInstantMs(QStringView text)
{
    const std::optional<IsoFields> fields = readIsoFields(text);
    if (!fields)
        return std::nullopt;
    // The offset of local time depends on the system's zone rules for that date, so Qt has to work
    // it out.
    if (fields->zone == IsoFields::Zone::local)
        return QDateTime(fields->date, fields->time, Qt::LocalTime).toMSecsSinceEpoch();
    const qint64 days = fields->date.toJulianDay() - kIsoJulianDayOfEpoch;
    // A clock east of UTC runs ahead, so its offset is taken off. "1970-01-02T01:00+02:00" gives
    // 86400000 + 3600000 - 7200000 = 82800000, which is 23:00 UTC on the first day.
    return days * kIsoDayMs + fields->time.msecsSinceStartOfDay() - qint64(fields->offsetSeconds) * 1000;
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
    // The sign is written separately, since dividing would lose it for offsets under an hour:
    // -1800 has 0 hours. With -19800 the parts are 19800 / 3600 = 5 and 330 % 60 = 30, giving
    // "-05:30".
    const int magnitude = offset < 0 ? -offset : offset;
    // Offsets are whole minutes in ISO-8601; seconds of historic zones are dropped.
    return wallClock + QLatin1Char(offset < 0 ? '-' : '+')
        + QStringLiteral("%1:%2").arg(magnitude / 3600, 2, 10, QLatin1Char('0')).arg(magnitude / 60 % 60, 2, 10, QLatin1Char('0'));
}

} // namespace mofan
