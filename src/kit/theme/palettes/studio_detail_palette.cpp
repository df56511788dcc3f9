/*
 * Keeps one constant palette, built on first use and handed out by reference; it takes no theme,
 * so callers pass the mode to the header's pickers.
 */
#include "kit/theme/palettes/studio_detail_palette.h"

namespace mofan {

const StudioDetailPalette& StudioDetailPalette::get()
{
    // Values go to the fields by position, and a swap would still compile: the sixth is
    // completedDark, the seventh completedLight.
    static const StudioDetailPalette palette{
        QColor(0xFF3B82F6), QColor(0xFF06B6D4), QColor(0xFF8B5CF6), QColor(0xFF10B981),
        QColor(0xFF007AFF), QColor(0xFF30D158), QColor(0xFF34C759), QColor(0xFF5AC8FA),
        QColor(0xFF5856D6), QColor(0xFF667EEA), QColor(0xFF764BA2), QColor(0xFFB0B0B8),
        QColor(0xFF6E6E78), QColor(0xFFF59E0B), QColor(0xFFEF4444), QColor(0xFFFFFFFF),
    };
    return palette;
}

} // namespace mofan
