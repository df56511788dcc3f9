#pragma once
#include <QDateTime>
#include <QString>

namespace mofan {

// A time text from the server as an instant: ISO-8601 with the date and time
// joined by "T" or a blank, with or without fractional seconds, with "Z", an
// offset or no zone (then local time). Invalid when the text is no date.
QDateTime parseDateTimeText(const QString& text);

} // namespace mofan
