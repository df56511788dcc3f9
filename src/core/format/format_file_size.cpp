/*
 * Divides a byte count by 1024 until it fits a unit, GB being the largest: 1536 gives "1.5 KB" and
 * 1342177280 gives "1.25 GB".
 */
#include "core/format/format_file_size.h"

namespace mofan {

QString formatFileSize(std::int64_t bytes)
{
    if (bytes < 0)
        return QStringLiteral("0 B");
    if (bytes < 1024)
        return QString::number(bytes) + QStringLiteral(" B");
    const double kilobytes = static_cast<double>(bytes) / 1024;
    // The unit is chosen before rounding, so 1048575 bytes stay in KB.
    if (kilobytes < 1024)
        return QString::number(kilobytes, 'f', 1) + QStringLiteral(" KB");
    const double megabytes = kilobytes / 1024;
    if (megabytes >= 1024)
        return QString::number(megabytes / 1024, 'f', 2) + QStringLiteral(" GB");
    return QString::number(megabytes, 'f', 1) + QStringLiteral(" MB");
}

} // namespace mofan
