#include "kit/theme/palettes/studio_task_palette.h"

namespace mofan {

StudioTaskPalette StudioTaskPalette::colours()
{
    const QColor grey(0xFF6B7280), amber(0xFFF59E0B), green(0xFF10B981), red(0xFFEF4444), blue(0xFF3B82F6),
        pink(0xFFEC4899);
    return {
        .taskTypes = {green, blue, pink, QColor(0xFF8B5CF6), amber, red, grey},
        .taskStatuses = {grey, grey, amber, amber, amber, green, red, red},
        .priorities = {QColor(0xFF4CAF50), QColor(0xFFFF9800), QColor(0xFFF44336), QColor(0xFF673AB7)},
        .complexities = {QColor(0xFF4CAF50), QColor(0xFFFF9800), QColor(0xFFF44336)},
        .artifactTypes = {blue, QColor(0xFF5AC8FA), pink, QColor(0xFFB798FF), QColor(0xFF706C79), amber, blue, pink,
                          QColor(0xFFFF6B35), green, blue, QColor(0xFFFF9500), grey, red, red, green,
                          QColor(0xFFA4C7F6)},
    };
}

} // namespace mofan
