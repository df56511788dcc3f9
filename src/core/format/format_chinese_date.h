#pragma once
#include <QString>

namespace mofan {

// An ISO-8601 time text as a date in local time, "yyyy年MM月dd"; "" when the
// text is no date.
QString formatChineseDate(const QString& text);

} // namespace mofan
