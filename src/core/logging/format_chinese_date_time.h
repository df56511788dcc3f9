#pragma once
#include <QString>

namespace mofan {

// An ISO-8601 date-time text in local time as "yyyy年MM月dd HH:mm"; "" when the
// text is no date.
QString formatChineseDateTime(const QString& text);

} // namespace mofan
