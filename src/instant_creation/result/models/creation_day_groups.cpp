#include "instant_creation/result/models/creation_day_groups.h"

#include "core/clock/clock.h"
#include "records/iso_instant.h"

#include <QDate>
#include <QHash>

#include <limits>
#include <optional>

namespace mofan {

namespace {

constexpr qint64 kHistoryDayMs = 24LL * 60 * 60 * 1000;
constexpr qint64 kHistoryWeekMs = 7 * kHistoryDayMs;
constexpr qint64 kHistoryJulianDayOfEpoch = 2440588;

qint64 floorDivision(qint64 value, qint64 divisor)
{
    const qint64 quotient = value / divisor;
    return (value % divisor != 0 && value < 0) ? quotient - 1 : quotient;
}

std::optional<qint64> creationTimeMs(const Nullable<QString>& text)
{
    if (!text)
        return std::nullopt;
    return parseIsoInstantMs(*text);
}

// The local time's offset from UTC at an instant. Asking the platform costs
// microseconds, so it is asked at the two ends of each week an instant falls
// in; a week whose ends differ (a change of summer time) asks for each
// instant of it.
class LocalOffsets {
public:
    qint64 at(qint64 ms)
    {
        const qint64 week = floorDivision(ms, kHistoryWeekMs);
        if (week != lastWeek_) {
            lastWeek_ = week;
            auto found = weeks_.constFind(week);
            if (found == weeks_.constEnd()) {
                const qint64 start = exact(week * kHistoryWeekMs);
                const qint64 end = exact((week + 1) * kHistoryWeekMs - 1);
                found = weeks_.insert(week, start == end ? std::optional<qint64>(start) : std::nullopt);
            }
            lastOffset_ = *found;
        }
        return lastOffset_ ? *lastOffset_ : exact(ms);
    }

private:
    static qint64 exact(qint64 ms)
    {
        return qint64(QDateTime::fromMSecsSinceEpoch(ms, Qt::LocalTime).offsetFromUtc()) * 1000;
    }

    QHash<qint64, std::optional<qint64>> weeks_;
    qint64 lastWeek_ = std::numeric_limits<qint64>::min();
    std::optional<qint64> lastOffset_;
};

// The day a creation is listed under: its whole days back from now (0 to
// 29), or for an older one its local date, as one number.
class HistoryDays {
public:
    explicit HistoryDays(const QDateTime& now) : nowMs_(now.toMSecsSinceEpoch()) {}

    qint64 keyOf(std::optional<qint64> timeMs)
    {
        const qint64 elapsed = timeMs ? nowMs_ - *timeMs : 0;
        // Ahead of now counts as today.
        const qint64 days = elapsed <= 0 ? 0 : elapsed / kHistoryDayMs;
        if (days < kHistoryDatedFromDays)
            return days;
        const qint64 localDay = floorDivision(*timeMs + offsets_.at(*timeMs), kHistoryDayMs);
        return kDatedKeys + localDay + kHistoryJulianDayOfEpoch;
    }

    static QString labelOf(qint64 key)
    {
        if (key >= kDatedKeys)
            return QDate::fromJulianDay(key - kDatedKeys).toString(QStringLiteral("yyyy-MM-dd"));
        if (key == 0)
            return kHistoryTodayLabel;
        if (key == 1)
            return kHistoryYesterdayLabel;
        return QString::number(key) + kHistoryDaysAgoSuffix;
    }

private:
    // Above every count of recent days; a date's key is this plus its Julian day.
    static constexpr qint64 kDatedKeys = 1000;

    qint64 nowMs_;
    LocalOffsets offsets_;
};

QString historyDateText(qint64 ms)
{
    return QDateTime::fromMSecsSinceEpoch(ms, Qt::LocalTime).date().toString(QStringLiteral("yyyy-MM-dd"));
}

} // namespace

QString historyDayLabel(const QDateTime& time, const QDateTime& now)
{
    HistoryDays days(now);
    return HistoryDays::labelOf(
        days.keyOf(time.isValid() ? std::optional<qint64>(time.toMSecsSinceEpoch()) : std::nullopt));
}

QString historyDayLabel(const QString& timeText, const QDateTime& now)
{
    HistoryDays days(now);
    return HistoryDays::labelOf(days.keyOf(parseIsoInstantMs(timeText)));
}

QString historyDayLabel(const QString& timeText)
{
    return historyDayLabel(timeText, Clock::instance().now());
}

QString formatCreationDate(const QString& timeText)
{
    const std::optional<qint64> ms = parseIsoInstantMs(timeText);
    return ms ? historyDateText(*ms) : QString();
}

QList<CreationDayGroup> groupCreationsByDay(const QList<TDWIMAiRagCreation>& creations, const QDateTime& now)
{
    QList<CreationDayGroup> groups;
    QHash<qint64, qsizetype> groupOfKey;
    HistoryDays days(now);
    // Neighbours mostly share a day: the last group is tried first.
    qint64 lastKey = -1;
    qsizetype last = -1;
    for (qsizetype position = 0; position < creations.size(); ++position) {
        const qint64 key = days.keyOf(creationTimeMs(creations[position].createdAt));
        if (last < 0 || key != lastKey) {
            const auto found = groupOfKey.constFind(key);
            if (found == groupOfKey.constEnd()) {
                last = groups.size();
                groupOfKey.insert(key, last);
                groups.append(CreationDayGroup{HistoryDays::labelOf(key), {}});
            } else {
                last = *found;
            }
            lastKey = key;
        }
        groups[last].positions.append(position);
    }
    return groups;
}

QList<CreationDayGroup> groupCreationsByDay(const QList<TDWIMAiRagCreation>& creations)
{
    return groupCreationsByDay(creations, Clock::instance().now());
}

} // namespace mofan
