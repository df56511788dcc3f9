#pragma once
// The text shown for a cache size: "0B" below one byte, else the size in the
// largest unit of 1024 that it reaches (up to TB) with two decimals, a blank
// and the unit: 1536 -> "1.50 KB".
#include <QString>
#include <QtGlobal>

namespace mofan {

QString formatCacheSize(qint64 bytes);

} // namespace mofan
