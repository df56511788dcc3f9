#pragma once
// Opening a local file with the application the system associates with its
// kind. The caller decides which files may be opened at all.
#include <QString>

namespace mofan {

// False when the file does not exist or the platform could not open it.
bool openLocalFile(const QString& path);

} // namespace mofan
