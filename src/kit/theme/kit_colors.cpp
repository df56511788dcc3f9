/*
 * Flattens the parts of the theme that controls draw with into one KitColors value, and adds
 * swatches and small colour and font helpers that do not consult the theme.
 */
#include "kit/theme/kit_colors.h"

#include <QWidget>

#include "kit/theme/app_theme.h"
#include "kit/theme/color_scheme.h"
#include "kit/theme/theme_colors_of.h"

namespace mofan::kit {

// The result is a snapshot held by value, so a control has to call this again after a theme switch
// to see the new colours.
KitColors colorsOf(const QWidget* widget)
{
    const AppTheme& theme = themeOf(widget);
    const ColorScheme scheme = theme.colorScheme();
    const ThemeColorSet& set = theme.colors;
    KitColors c;
    c.isDark = theme.isDark();
    c.primary = set.main1; // the theme's primary accent
    c.schemePrimary = scheme.primary;
    c.schemeOnPrimary = scheme.onPrimary;
    c.schemePrimaryContainer = scheme.primaryContainer;
    c.schemeSecondary = scheme.secondary;
    c.schemeSurface = scheme.surface;
    c.schemeOnSurface = scheme.onSurface;
    c.schemeShadow = scheme.shadow;
    c.schemeOutline = scheme.outline;
    c.schemeError = scheme.error;
    c.hint = set.hint;
    c.icon = theme.iconColor;
    c.card = scheme.surface;
    c.mediumTitleText = theme.textTheme.titleMedium.color;
    c.bodyText = theme.textTheme.bodyMedium.color;
    c.secondaryText = set.shader3;
    c.hoverDefault = scheme.secondary;
    c.scrollbarThumb = theme.appColors.shader5;
    c.bodyMediumFontSize = theme.textTheme.bodyMedium.fontSize;
    c.bodyMediumFontWeight = theme.textTheme.bodyMedium.fontWeight;
    return c;
}

// An unlisted shade gives the 500 grey, not its nearest neighbour: 850 returns 0xFF9E9E9E rather
// than the 800 or 900 value.
QColor materialGrey(int shade)
{
    switch (shade) {
    case 50: return QColor(0xFFFAFAFA);
    case 100: return QColor(0xFFF5F5F5);
    case 200: return QColor(0xFFEEEEEE);
    case 300: return QColor(0xFFE0E0E0);
    case 400: return QColor(0xFFBDBDBD);
    case 600: return QColor(0xFF757575);
    case 700: return QColor(0xFF616161);
    case 800: return QColor(0xFF424242);
    case 900: return QColor(0xFF212121);
    default: return QColor(0xFF9E9E9E); // 500
    }
}

QColor materialRed() { return QColor(0xFFF44336); }
QColor materialBlue() { return QColor(0xFF2196F3); }

// Replaces the alpha instead of scaling it: a colour at alpha 0.5 given opacity 0.8 comes out at
// 0.8. The opacity runs from 0 to 1.
QColor withOpacity(QColor color, double opacity)
{
    color.setAlphaF(static_cast<float>(opacity));
    return color;
}

QFont bodyFont(const QWidget* widget, double pixelSize, int weight)
{
    // Family, slant and the rest come from the widget's own font, or from the application's
    // default font when the widget is null.
    QFont font = widget ? widget->font() : QFont();
    // Pixel sizes are whole numbers, so 12.5 becomes 13; Qt rejects a size of zero or below.
    font.setPixelSize(qRound(pixelSize));
    font.setWeight(static_cast<QFont::Weight>(weight));
    return font;
}

} // namespace mofan::kit
