#pragma once
// The application's colours for one theme mode, as every widget reads them
// through themeColorsOf(widget). It holds the mode's 49 named colours (same
// names as the colour set), the swatch of the editor's "default" colour
// option, and three caption text styles.
#include <QColor>

#include "kit/theme/text_style.h"
#include "kit/theme/theme_color_set.h"

namespace mofan {

struct AppThemeColors {
#define MOFAN_DECLARE_COLOR(key, light, dark) QColor key;
    MOFAN_THEME_COLOR_KEYS(MOFAN_DECLARE_COLOR)
#undef MOFAN_DECLARE_COLOR

    QColor defaultOptionColor;    // hoverBG3
    TextStyle captionStyle;       // shader3, 12, 500
    TextStyle smallCaptionStyle;  // shader3, 11, 500
    TextStyle hintCaptionStyle;   // hint, 11, 400

    static AppThemeColors fromColorSet(const ThemeColorSet& set);

    // The colours t of the way towards `other` (used while the theme changes).
    // Without another set this one is returned; secondNavColor and the text
    // styles jump to the other's at once.
    AppThemeColors lerp(const AppThemeColors* other, double t) const;

    bool operator==(const AppThemeColors&) const = default;
};

QColor lerpColor(const QColor& a, const QColor& b, double t);

} // namespace mofan
