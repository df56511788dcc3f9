#include "file_compare/views/diff_colors.h"

#include "kit/theme/app_theme.h"
#include "kit/theme/color_scheme.h"
#include "kit/theme/theme_colors_of.h"
#include "kit/theme/with_opacity.h"

#include <QWidget>

namespace mofan {

namespace {
constexpr double kDiffCodeFontSize = 13;
constexpr double kDiffCodeLineHeight = 1.6;
constexpr double kDiffRowTintOpacity = 0.05;
} // namespace

QColor DiffColors::text(DiffBlockType status) const
{
    switch (status) {
    case DiffBlockType::added:
        return addedText;
    case DiffBlockType::removed:
        return removedText;
    case DiffBlockType::unchanged:
        break;
    }
    return unchangedText;
}

QColor DiffColors::highlight(DiffBlockType status) const
{
    switch (status) {
    case DiffBlockType::added:
        return addedHighlight;
    case DiffBlockType::removed:
        return removedHighlight;
    case DiffBlockType::unchanged:
        break;
    }
    return Qt::transparent;
}

QColor DiffColors::rowTint(DiffBlockType status) const
{
    if (status == DiffBlockType::unchanged)
        return Qt::transparent;
    return withOpacity(highlight(status), kDiffRowTintOpacity);
}

DiffColors DiffColors::of(Brightness brightness)
{
    const bool dark = brightness == Brightness::dark;
    const auto pick = [dark](const char* light, const char* darkValue) { return QColor(dark ? darkValue : light); };
    DiffColors c;
    c.brightness = brightness;
    c.unchangedText = pick("#374151", "#D2D4D8");
    c.addedText = pick("#166534", "#71E094");
    c.removedText = pick("#9A3412", "#FFD090");
    c.addedHighlight = pick("#F0FDF4", "#24392C");
    c.removedHighlight = pick("#FEF7F0", "#453021");
    c.divider = pick("#E5E7EB", "#5D6773");
    c.accent = pick("#0066CC", "#4F8FF7");
    c.paleAccent = pick("#E6F2FF", "#2A4FB0");
    c.headerFill = pick("#FFFFFF", "#232323");
    c.captionText = pick("#6B7280", "#B5BDC7");
    // Without a widget: the built-in theme's roles, made once per mode.
    static const ColorScheme lightScheme = AppTheme::build(BuiltInTheme::defaultTheme(), Brightness::light).colorScheme();
    static const ColorScheme darkScheme = AppTheme::build(BuiltInTheme::defaultTheme(), Brightness::dark).colorScheme();
    const ColorScheme& scheme = dark ? darkScheme : lightScheme;
    c.placeholderFill = withOpacity(scheme.inverseSurface, 0.3);
    c.rowBorder = withOpacity(scheme.outline, 0.2);
    return c;
}

DiffColors DiffColors::of(const QWidget* widget)
{
    const AppTheme& theme = themeOf(widget);
    DiffColors c = of(theme.brightness);
    // The theme's own roles where the design leaves the choice to the scheme.
    const ColorScheme scheme = theme.colorScheme();
    c.placeholderFill = withOpacity(scheme.inverseSurface, 0.3);
    c.rowBorder = withOpacity(scheme.outline, 0.2);
    return c;
}

TextStyle diffCodeTextStyle(DiffBlockType status, Brightness brightness)
{
    TextStyle style;
    style.color = DiffColors::of(brightness).text(status);
    style.fontSize = kDiffCodeFontSize;
    style.fontWeight = 400;
    style.lineHeight = kDiffCodeLineHeight;
    return style;
}

QFont diffCodeFont(const TextStyle& style)
{
    QFont font;
    font.setFamilies({QStringLiteral("SF Mono"), QStringLiteral("Monaco"), QStringLiteral("monospace")});
    font.setStyleHint(QFont::Monospace);
    font.setPixelSize(qRound(style.fontSize));
    font.setWeight(QFont::Weight(style.fontWeight));
    return font;
}

} // namespace mofan
