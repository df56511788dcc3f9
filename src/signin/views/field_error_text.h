#pragma once
// The text shown under a sign-in or sign-up input. A request that failed on
// the way (no connection, an unreadable reply) comes back as a password
// complaint without words; an empty complaint draws nothing, so the user
// would see no sign that anything went wrong.
#include "records/maybe.h"

#include <QString>

namespace mofan {

// None: no text. An empty complaint: the translation of `emptyComplaintKey`.
QString fieldErrorText(const Option<QString>& error, const char* emptyComplaintKey);

} // namespace mofan
