/*
 * Derives the history badge from the theme's mode and fills two five-step score scales that do not
 * branch on it.
 */
#include "kit/theme/palettes/instant_creation_palette.h"

#include "kit/theme/app_theme.h"
#include "kit/theme/theme_colors_of.h"

namespace mofan {

InstantCreationPalette InstantCreationPalette::of(const AppTheme& theme)
{
    const bool dark = theme.isDark();
    InstantCreationPalette p;
    p.historyBadge = dark ? theme.colors.primary : theme.fixedColors.ink;
    // The text contrasts with the badge fill chosen above, so the two choices have to change
    // together.
    p.historyBadgeText = dark ? QColor(0xFF000000) : QColor(0xFFFFFFFF);
    // Index 0 holds shade 400 and each step adds 100, so shade 700 is index 3, 0xFFFFA000. In the
    // green scale, index 1 is the theme's success colour instead of a literal.
    p.scoreAmber = {QColor(0xFFFFCA28), QColor(0xFFFFC107), QColor(0xFFFFB300), QColor(0xFFFFA000),
                    QColor(0xFFFF8F00)};
    p.scoreGreen = {QColor(0xFF66BB6A), theme.status.success, QColor(0xFF43A047), QColor(0xFF388E3C),
                    QColor(0xFF2E7D32)};
    return p;
}

InstantCreationPalette InstantCreationPalette::of(const QWidget* widget)
{
    return of(themeOf(widget));
}

} // namespace mofan
