#pragma once
// Date-times as ISO-8601 texts, the form the server sends and takes.
//
// Reading accepts a date (yyyy-MM-dd), optionally followed by "T" or one blank
// and a time (HH:mm, HH:mm:ss, with an optional fraction after '.' or ','),
// optionally followed by a zone: "Z" or a signed offset (+hh, +hhmm, +hh:mm).
// The value keeps the zone the text gives: "Z" is UTC, an offset stays that
// offset (its date and wall-clock time are the text's), and a text without a
// zone is local time. Views that show local time convert when they show it.
// Impossible dates and times ("2024-02-30", "25:00") do not parse.
//
// Writing gives "yyyy-MM-ddTHH:mm:ss.zzz" followed by the value's zone: "Z"
// for UTC, "+hh:mm"/"-hh:mm" for a fixed offset or a named zone (its offset at
// that moment), nothing for local time. A text in that form reads back to the
// same text.
#include <QtCore/QDateTime>
#include <QtCore/QString>
#include <QtCore/QStringView>

#include <optional>

namespace mofan {

std::optional<QDateTime> parseIsoDateTime(QStringView text);
QString isoDateTimeText(const QDateTime& time);

} // namespace mofan
