/*
 * Builds the set of colours the diff panes draw with and the font and text style of their code
 * lines. The overloads of of() for a mode and for a widget both find a theme and hand it to the
 * AppTheme overload, which alone fills in the fields. text(), highlight() and rowTint() then pick
 * from a filled set by block status, so callers need no branches of their own.
 */
#include "file_compare/views/diff_colors.h"

#include "kit/theme/app_theme.h"
#include "kit/theme/color_scheme.h"
#include "kit/theme/palettes/file_compare_palette.h"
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
    // No default case, so a compiler can warn when the enum gains a value. Unchanged leaves the
    // switch and takes the return below it, as would a value outside the enum.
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
    // Returns before withOpacity(), so an unchanged row stays fully transparent however that
    // helper treats a transparent colour.
    if (status == DiffBlockType::unchanged)
        return Qt::transparent;
    return withOpacity(highlight(status), kDiffRowTintOpacity);
}

DiffColors DiffColors::of(Brightness brightness)
{
    return of(AppTheme::defaultOf(brightness));
}

DiffColors DiffColors::of(const AppTheme& theme)
{
    const FileComparePalette p = FileComparePalette::of(theme);
    DiffColors c;
    c.brightness = theme.brightness;
    c.unchangedText = p.unchangedText;
    c.addedText = p.addedText;
    c.removedText = p.removedText;
    // Additions belong to the right pane and removals to the left, hence the side tints serve as
    // the status highlights.
    c.addedHighlight = p.rightTint;
    c.removedHighlight = p.leftTint;
    c.divider = p.neutralBorder;
    c.accent = p.accent;
    c.paleAccent = p.paleAccent;
    c.headerFill = p.cardSurface;
    c.captionText = p.secondaryText;
    // The theme's own roles where the design leaves the choice to the scheme.
    const ColorScheme scheme = theme.colorScheme();
    c.placeholderFill = withOpacity(scheme.inverseSurface, 0.3);
    c.rowBorder = withOpacity(scheme.outline, 0.2);
    c.shade = theme.fixedColors.shade;
    return c;
}

DiffColors DiffColors::of(const QWidget* widget)
{
    return of(themeOf(widget));
}

TextStyle diffCodeTextStyle(DiffBlockType status, Brightness brightness)
{
    TextStyle style;
    // Goes by the mode alone: the colour is the default theme's, whatever theme a widget is shown
    // in.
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
    // If none of the families is installed, the hint steers Qt to a fixed-width font, which keeps
    // code columns aligned.
    font.setStyleHint(QFont::Monospace);
    // Pixel sizes are whole numbers: 13 stays 13, and 13.5 would become 14. The style's colour and
    // line height do not fit in a QFont, so whoever draws the text takes them from the style.
    font.setPixelSize(qRound(style.fontSize));
    font.setWeight(QFont::Weight(style.fontWeight));
    return font;
}

} // namespace mofan
