/*
 * Reads the times found in platform data and measures them against the start of the recent-works
 * window. Both item scans look the time up by path, parse it and compare it with a start computed
 * once before the loop, so one call judges its items against a single instant. A time that cannot
 * be parsed throws out of the scan.
 */
#include "analytics/services/content_window.h"

#include <stdexcept>

namespace mofan {

std::optional<Json> valueAtPath(const Json& item, const QString& path)
{
    // The pointer walks inside the item without copying; only the final member is copied on
    // return. Arrays are not objects, so a path cannot step through a list.
    const Json* current = &item;
    for (const QString& part : path.split(QLatin1Char('.'))) {
        if (!current->is_object())
            return std::nullopt;
        const auto found = current->find(part.toStdString());
        if (found == current->end() || found->is_null())
            return std::nullopt;
        current = &*found;
    }
    return *current;
}

QDateTime parsePlatformTime(const Json& value)
{
    QString text;
    if (value.is_string())
        text = QString::fromStdString(value.get<std::string>());
    else if (value.is_number_integer())
        text = QString::number(value.get<std::int64_t>());
    else if (value.is_number())
        text = QString::fromStdString(value.dump());
    else
        throw std::invalid_argument("not a time: " + value.dump());

    // The dash alone selects the date branch, so a negative number lands there too and is refused
    // as a date-time.
    if (text.contains(QLatin1Char('-'))) {
        QString iso = text.trimmed();
        // Index 10 is the place right after "yyyy-MM-dd": "2024-05-01 08:30:00" becomes
        // "2024-05-01T08:30:00". The size check keeps a bare date from being read past its end.
        if (iso.size() > 10 && iso.at(10) == QLatin1Char(' '))
            iso[10] = QLatin1Char('T');
        QDateTime time = QDateTime::fromString(iso, Qt::ISODateWithMs);
        if (!time.isValid())
            throw std::invalid_argument("not a date-time: " + text.toStdString());
        return time.toLocalTime();
    }
    // Ten digits are seconds, and appending three zeros multiplies by 1000: "1700000000" becomes
    // "1700000000000".
    if (text.size() == 10)
        text += QStringLiteral("000");
    bool ok = false;
    const qint64 ms = text.toLongLong(&ok);
    if (!ok)
        throw std::invalid_argument("not a time: " + text.toStdString());
    return QDateTime::fromMSecsSinceEpoch(ms, Qt::LocalTime);
}

QDateTime contentWindowStart(const Clock& clock)
{
    // Subtracts 518400000 ms of elapsed time, not calendar days, so the local hour may differ
    // across a daylight saving change.
    return QDateTime::fromMSecsSinceEpoch(clock.nowMs() - kContentWindowMs, Qt::LocalTime);
}

bool hasItemBeforeWindow(const Json& items, const QString& path, const Clock& clock)
{
    const QDateTime start = contentWindowStart(clock);
    for (const Json& item : items) {
        const auto value = valueAtPath(item, path);
        // Strictly earlier, as keepItemsInWindow is strictly later: a work exactly at the start is
        // neither reported here nor kept there.
        if (value && parsePlatformTime(*value) < start)
            return true;
    }
    return false;
}

Json keepItemsInWindow(const Json& items, const QString& path, const Clock& clock)
{
    const QDateTime start = contentWindowStart(clock);
    Json kept = Json::array();
    for (const Json& item : items) {
        const auto value = valueAtPath(item, path);
        if (value && parsePlatformTime(*value) > start)
            kept.push_back(item);
    }
    return kept;
}

QString formatTimestamp(std::int64_t value, bool seconds)
{
    const qint64 ms = seconds ? value * 1000 : value;
    return QDateTime::fromMSecsSinceEpoch(ms, Qt::LocalTime).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")).trimmed();
}

} // namespace mofan
