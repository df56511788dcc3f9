/*
 * Maps a mode's named colours onto toolkit-style roles, one fixed assignment per role. The
 * brightness is only recorded and selects nothing, so the caller must pass the one that belongs to
 * the set.
 */
#include "kit/theme/color_scheme.h"

namespace mofan {

ColorScheme ColorScheme::fromColorSet(const ThemeColorSet& c, Brightness brightness)
{
    ColorScheme s;
    s.brightness = brightness;
    s.primary = c.main1;
    s.onPrimary = c.onPrimary;
    s.primaryContainer = c.main2;
    // The one role not taken from the set: it stays white whatever the theme's colours are.
    s.onPrimaryContainer = Qt::white;
    s.secondary = c.hoverBG1;
    s.onSecondary = c.shader1;
    s.secondaryContainer = c.selector;
    s.onSecondaryContainer = c.topbarBg;
    s.tertiary = c.shader7;
    s.onTertiary = c.toolbarColor;
    s.tertiaryContainer = c.questionBubbleBG;
    s.background = c.surface;
    s.onBackground = c.text;
    s.surface = c.surface;
    s.onSurface = c.hoverFG;
    s.surfaceVariant = c.sidebarBg;
    s.inverseSurface = c.hoverBG3;
    s.error = c.red;
    s.onError = c.onPrimary;
    s.outline = c.shader4;
    s.shadow = c.shadow;
    return s;
}

} // namespace mofan
