/*
 * Chooses between two sets of colours by the theme's mode, after setting four that both modes
 * share. The dark set is entirely literal, while the light one takes its two card surfaces from
 * the theme. The result is a copy that does not follow a later theme switch.
 */
#include "kit/theme/palettes/file_compare_palette.h"

#include "kit/theme/app_theme.h"
#include "kit/theme/theme_colors_of.h"

namespace mofan {

FileComparePalette FileComparePalette::of(const AppTheme& theme)
{
    FileComparePalette p;
    p.counterComplete = QColor(0xFF10B981);
    p.counterPending = QColor(0xFFF59E0B);
    p.failure = QColor(0xFFEF4444);
    p.toggleDiffFill = QColor(0xFF007AFF);
    // The dark branch fills its fields and returns, so a new field needs a value here and in the
    // light part below, or one above the branch if both modes share it.
    if (theme.isDark()) {
        p.leftAccent = QColor(0xFFFFC068);
        p.leftTint = QColor(0xFF453021);
        p.rightAccent = QColor(0xFF41F0A6);
        p.rightTint = QColor(0xFF24392C);
        p.primaryText = QColor(0xFFF5F5F7);
        p.secondaryText = QColor(0xFFB5BDC7);
        p.bodyText = QColor(0xFFFFFFFF);
        p.unchangedText = QColor(0xFFD2D4D8);
        p.addedText = QColor(0xFF71E094);
        p.removedText = QColor(0xFFFFD090);
        p.buttonLabel = QColor(0xFFFFFFFF);
        p.cardSurface = QColor(0xFF232323);
        p.statusCardSurface = QColor(0xFF2A2A2A);
        p.mutedFill = QColor(0xFF323232);
        p.chipFill = QColor(0xFF3D3D43);
        p.neutralBorder = QColor(0xFF5D6773);
        p.pageTop = QColor(0xFF282828);
        p.pageBottom = QColor(0xFF191919);
        // A white veil at alpha 24, about 9%, lightens the dark ground under the pointer; the
        // light mode darkens its ground with black at 14, about 5%.
        p.hoverShade = QColor(255, 255, 255, 24);
        p.accent = QColor(0xFF4F8FF7);
        p.paleAccent = QColor(0xFF2A4FB0);
        p.warmAccent = QColor(0xFFF6A819);
        p.toggleRenderedFill = QColor(0xFF8A3A1C);
        p.toggleRenderedInk = QColor(0xFFFFD090);
        return p;
    }
    p.leftAccent = QColor(0xFFF97316);
    p.leftTint = QColor(0xFFFEF7F0);
    p.rightAccent = QColor(0xFF22C55E);
    p.rightTint = QColor(0xFFF0FDF4);
    p.primaryText = QColor(0xFF111827);
    p.secondaryText = QColor(0xFF6B7280);
    // Black at alpha 221 of 255, about 87%, so the ground shows through slightly. The
    // four-argument constructor is needed for this, as the one taking a single 0xFF… number
    // ignores the alpha byte.
    p.bodyText = QColor(0, 0, 0, 221);
    p.unchangedText = QColor(0xFF374151);
    p.addedText = QColor(0xFF166534);
    p.removedText = QColor(0xFF9A3412);
    p.buttonLabel = QColor(0xFF374151);
    // Both card surfaces follow the theme's surface here, so changing that colour moves them in
    // the light mode only.
    p.cardSurface = theme.colors.surface;
    p.statusCardSurface = theme.colors.surface;
    p.mutedFill = QColor(0xFFF3F4F6);
    p.chipFill = QColor(0xFFE5E7EB);
    p.neutralBorder = QColor(0xFFE5E7EB);
    p.pageTop = QColor(0xFFF9FAFB);
    p.pageBottom = QColor(0xFFFAFAFA);
    p.hoverShade = QColor(0, 0, 0, 14);
    p.accent = QColor(0xFF0066CC);
    p.paleAccent = QColor(0xFFE6F2FF);
    p.warmAccent = QColor(0xFFCC6600);
    p.toggleRenderedFill = QColor(0xFFFFF4E6);
    // The same value as warmAccent, but written separately: changing one leaves the other as it
    // was.
    p.toggleRenderedInk = QColor(0xFFCC6600);
    return p;
}

FileComparePalette FileComparePalette::of(const QWidget* widget)
{
    return of(themeOf(widget));
}

} // namespace mofan
