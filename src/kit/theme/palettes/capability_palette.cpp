/*
 * Combines the studio palette of the same mode with signal colours and grounds fixed here. Only
 * the theme's light or dark mode is consulted, so two themes of the same mode give equal palettes.
 */
#include "kit/theme/palettes/capability_palette.h"

#include "kit/theme/app_theme.h"
#include "kit/theme/palettes/studio_palette.h"
#include "kit/theme/theme_colors_of.h"

namespace mofan {

CapabilityPalette CapabilityPalette::of(const AppTheme& theme)
{
    // The accent, the delete red, the inks and the lines are the studio screens'.
    const StudioPalette& studio = StudioPalette::of(theme.isDark());
    // Fields common to both modes are set before the branch, since the dark path returns early. A
    // field assigned only below that return would stay invalid in the dark mode.
    CapabilityPalette p;
    p.accent = studio.accent;
    p.danger = studio.danger;
    p.border = studio.border;
    p.strongText = studio.text;
    p.secondaryText = studio.secondaryText;
    p.activeStatus = QColor(0xFF30D158);
    p.inactiveStatus = QColor(0xFFFF9F0A);
    p.disableFill = QColor(0xFFFF9800);
    p.onFill = QColor(0xFFFFFFFF);
    if (theme.isDark()) {
        p.notice = QColor(0xFFFF9F0A);
        p.dialogSurface = QColor(0xFF1C1C1E);
        p.cardSurface = QColor(0xFF2C2C2E);
        p.fieldFill = QColor(0xFF242426);
        p.hintText = QColor(0xFF76767C);
        p.shadow = QColor(0, 0, 0, 90);
        return p;
    }
    p.notice = QColor(0xFFFF9500);
    p.dialogSurface = QColor(0xFFFFFFFF);
    p.cardSurface = QColor(0xFFFFFFFF);
    p.fieldFill = QColor(0xFFF5F5F7);
    p.hintText = QColor(0xFFAEAEB2);
    // Alpha 26 of 255 is about 10%; the dark shadow's 90 is about 35%.
    p.shadow = QColor(0, 0, 0, 26);
    return p;
}

CapabilityPalette CapabilityPalette::of(const QWidget* widget)
{
    return of(themeOf(widget));
}

} // namespace mofan
