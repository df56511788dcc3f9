#pragma once
#include <QString>

namespace mofan {

// The last component of a path, after its last "/" or "\": Qt writes paths
// with "/" on every platform, Windows paths may still come with "\". A name
// without either is returned whole.
QString pathFileName(const QString& path);

} // namespace mofan
