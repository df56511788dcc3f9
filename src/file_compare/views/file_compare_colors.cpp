/*
 * Turns a theme's palette into colours named by use. The overloads that take a brightness or a
 * widget only find the theme; the one that takes an AppTheme does the mapping.
 */
#include "file_compare/views/file_compare_colors.h"

#include "kit/theme/app_theme.h"
#include "kit/theme/palettes/file_compare_palette.h"
#include "kit/theme/theme_colors_of.h"

namespace mofan {

FileCompareColors FileCompareColors::of(Brightness brightness)
{
    return of(AppTheme::defaultOf(brightness));
}

FileCompareColors FileCompareColors::of(const AppTheme& theme)
{
    const FileComparePalette p = FileComparePalette::of(theme);
    FileCompareColors c;
    c.leftAccent = p.leftAccent;
    c.leftTint = p.leftTint;
    c.rightAccent = p.rightAccent;
    c.rightTint = p.rightTint;
    c.primaryText = p.primaryText;
    c.secondaryText = p.secondaryText;
    c.neutralBorder = p.neutralBorder;
    c.cardSurface = p.cardSurface;
    c.mutedFill = p.mutedFill;
    c.chipFill = p.chipFill;
    // The hover border is the right accent whichever slot is hovered.
    c.dropHoverBorder = p.rightAccent;
    c.filledSlotBorder = p.accent;
    c.emptySlotBorder = p.neutralBorder;
    c.counterComplete = p.counterComplete;
    c.counterPending = p.counterPending;
    c.swapEnabledFill = p.paleAccent;
    c.swapEnabledLabel = p.buttonLabel;
    c.swapEnabledBorder = p.accent;
    c.swapDisabledFill = p.pageTop;
    c.swapDisabledLabel = p.secondaryText;
    // The shade comes from the theme's fixed colours, not from the palette.
    c.shade = theme.fixedColors.shade;
    return c;
}

FileCompareColors FileCompareColors::of(const QWidget* widget)
{
    // The theme is looked up at the time of the call, so a widget must ask again after a theme
    // change.
    return of(themeOf(widget));
}

} // namespace mofan
