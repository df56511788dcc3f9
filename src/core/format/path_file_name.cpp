/*
 * Cuts a path after its last separator of either kind; a path ending in one gives an empty name.
 */
#include "core/format/path_file_name.h"

#include <algorithm>

namespace mofan {

QString pathFileName(const QString& path)
{
    // With neither found, -1 + 1 = 0 keeps the whole text.
    return path.mid(std::max(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\'))) + 1);
}

} // namespace mofan
