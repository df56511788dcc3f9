#pragma once
// The theme of one mode as the widgets apply it: the mode's colour set, the
// text roles, icon and scroll-bar metrics, the Qt palette, the
// application's colours (AppThemeColors), the status colours (StatusColors)
// and the colours the design fixes (FixedColors).
#include <QPalette>
#include <QString>

#include "kit/theme/app_theme_colors.h"
#include "kit/theme/brightness.h"
#include "kit/theme/built_in_theme.h"
#include "kit/theme/fixed_colors.h"
#include "kit/theme/status_colors.h"
#include "kit/theme/text_style.h"
#include "kit/theme/theme_color_set.h"

namespace mofan {

struct TextTheme {
    TextStyle displayLarge, displayMedium, displaySmall;
    TextStyle titleLarge, titleMedium, titleSmall;
    TextStyle bodyLarge, bodyMedium, bodySmall;
    TextStyle labelLarge, labelMedium, labelSmall;
    bool operator==(const TextTheme&) const = default;
};

struct ColorScheme;

struct AppTheme {
    Brightness brightness = Brightness::light;
    ThemeColorSet colors;
    TextTheme textTheme;
    AppThemeColors appColors;
    StatusColors status;
    FixedColors fixedColors;

    int iconSize = 24;
    QColor iconColor;
    int scrollBarThickness = 3;
    int scrollBarActiveThickness = 4; // hovered, pressed or dragged
    int scrollBarRadius = 10;

    static AppTheme build(const BuiltInTheme& theme, Brightness brightness);
    static const AppTheme& defaultLight();
    // The built-in theme of that mode, for colours read without a widget.
    static const AppTheme& defaultOf(Brightness brightness);

    bool isDark() const { return brightness == Brightness::dark; }
    // The colour roles of this mode.
    ColorScheme colorScheme() const;
    // Qt palette roles taken from the colour set.
    QPalette palette() const;

    bool operator==(const AppTheme&) const = default;
};

} // namespace mofan
