#pragma once
// What the screens show of a platform account: the platform's name in the
// current language, and the account's login expiry as a date.
#include "records/maybe.h"

#include <QString>
#include <QStringList>

namespace mofan {

// The platform keys that have a translated name ("platform." + key).
const QStringList& knownPlatformKeys();

// The translation of "platform." + key for a known key; any other text
// (short path names like "xhs", other letter case, "") comes back unchanged.
QString platformDisplayName(const QString& platform);

// "yyyy/MM/dd" of the expiry as written, without turning it into local
// time; "--" when there is none or it is no date-time.
QString formatAccountExpiry(const Nullable<QString>& expireAt);

} // namespace mofan
