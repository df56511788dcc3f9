#pragma once
// New random identifiers for file names and records.
#include <QtCore/QString>

namespace mofan {

// A random version-4 UUID in its 36-character lower-case form with hyphens,
// drawn from the system's secure random source.
QString newUuid();

} // namespace mofan
