/*
 * Resolves a widget's theme to dark or light and hands out the matching palette by reference. The
 * two theme structs keep the flag they were made with, so one held across a theme change still
 * gives the old colours.
 */
#include "studio/views/studio_themes.h"

#include "kit/theme/app_theme.h"
#include "kit/theme/palettes/studio_palette.h"
#include "kit/theme/theme_colors_of.h"

namespace mofan {

bool isDarkTheme(const QWidget* widget)
{
    return themeOf(widget).isDark();
}

const StudioPalette& studioPaletteOf(const QWidget* widget)
{
    return StudioPalette::of(isDarkTheme(widget));
}

const StudioPalette& StudioDialogTheme::colours() const
{
    return StudioPalette::of(isDark);
}

const StudioPalette& CapabilityTheme::colours() const
{
    return StudioPalette::of(isDark);
}

} // namespace mofan
