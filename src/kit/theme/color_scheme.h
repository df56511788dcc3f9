#pragma once
// The toolkit-style colour roles of one mode (primary, surface, outline ...),
// taken from the mode's colour set. Shared controls that think in roles read
// these; screens read the named colours of AppThemeColors.
#include <QColor>

#include "kit/theme/app_theme.h"

namespace mofan {

struct ColorScheme {
    Brightness brightness = Brightness::light;
    QColor primary;              // main1
    QColor onPrimary;            // onPrimary
    QColor primaryContainer;     // main2
    QColor onPrimaryContainer;   // white
    QColor secondary;            // hoverBG1
    QColor onSecondary;          // shader1
    QColor secondaryContainer;   // selector
    QColor onSecondaryContainer; // topbarBg
    QColor tertiary;             // shader7
    QColor onTertiary;           // toolbarColor (editor toolbar)
    QColor tertiaryContainer;    // questionBubbleBG
    QColor background;           // surface
    QColor onBackground;         // text
    QColor surface;              // surface
    QColor onSurface;            // hoverFG: text and icons while hovered
    QColor surfaceVariant;       // sidebarBg
    QColor inverseSurface;       // hoverBG3: grey hover
    QColor error;                // red
    QColor onError;              // onPrimary
    QColor outline;              // shader4
    QColor shadow;               // shadow

    static ColorScheme fromColorSet(const ThemeColorSet& set, Brightness brightness);
    bool operator==(const ColorScheme&) const = default;
};

} // namespace mofan
