#include "settings/models/format_cache_size.h"

#include <array>

namespace mofan {

QString formatCacheSize(qint64 bytes)
{
    if (bytes < 1)
        return QStringLiteral("0B");
    static constexpr std::array<const char*, 5> kUnits = {"B", "KB", "MB", "GB", "TB"};
    // Whole steps of 1024 counted exactly: a logarithm in floating point can
    // land just below a whole number at an exact power.
    std::size_t unit = 0;
    double value = static_cast<double>(bytes);
    while (unit + 1 < kUnits.size() && value >= 1024.0) {
        value /= 1024.0;
        ++unit;
    }
    return QString::number(value, 'f', 2) + QLatin1Char(' ') + QLatin1String(kUnits[unit]);
}

} // namespace mofan
