#pragma once
#include <QString>

namespace mofan {

// A time text from the server as lists show it: in local time as
// "yyyy-MM-dd HH:mm:ss" (a text without zone is local time already); the
// empty text when it is no date.
QString formatDateTimeText(const QString& text);

} // namespace mofan
