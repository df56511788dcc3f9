#pragma once
// Date-times as ISO-8601 texts, the form the server sends and takes.
//
// Reading accepts a date (yyyy-MM-dd), optionally followed by "T" or one blank
// and a time (HH:mm, HH:mm:ss, with an optional fraction after '.' or ','),
// optionally followed by a zone: "Z" or a signed offset (+hh, +hhmm, +hh:mm).
// A text without a zone is local time; one with a zone is kept in UTC.
// Impossible dates and times ("2024-02-30", "25:00") do not parse.
//
// Writing gives "yyyy-MM-ddTHH:mm:ss.zzz", with "Z" for UTC values and
// without a zone for local ones.
#include <QtCore/QDateTime>
#include <QtCore/QString>
#include <QtCore/QStringView>

#include <optional>

namespace mofan {

std::optional<QDateTime> parseIsoDateTime(QStringView text);
QString isoDateTimeText(const QDateTime& time);

} // namespace mofan
