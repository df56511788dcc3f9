/*
 * Turns the editor's style settings into the colours, fonts and sizes used for drawing. Resolving
 * works on a copy, so the original keeps its unset colours and can be resolved again after a theme
 * change.
 */
#include "platform/editor/view/editor_style.h"

#include "kit/theme/app_theme.h"
#include "kit/theme/color_scheme.h"
#include "kit/theme/theme_colors_of.h"
#include "platform/editor/model/color_text.h"

#include <array>

namespace mofan {

qreal EditorStyle::headingFontSize(int level) const
{
    static constexpr std::array<qreal, 6> extra = {16, 12, 8, 4, 2, 0};
    const qreal size = scaledFontSize();
    if (level < 1 || level > 6)
        return size;
    // The extra grows with the text scale too: level 2 at font size 16 and scale 1.5 gives 24 + 12
    // * 1.5 = 42.
    return size + extra[static_cast<std::size_t>(level - 1)] * textScaleFactor;
}

EditorStyle EditorStyle::resolved(const QWidget* widget) const
{
    const AppTheme& theme = themeOf(widget);
    const AppThemeColors& colors = themeColorsOf(widget);
    const QColor primary = theme.colorScheme().primary;
    EditorStyle style = *this;
    const auto fill = [](QColor& color, const QColor& fallback) {
        if (!color.isValid())
            color = fallback;
    };
    fill(style.cursorColor, primary);
    fill(style.textColor, colors.text);
    fill(style.placeholderColor, colors.hint);
    fill(style.linkColor, primary);
    fill(style.quoteColor, primary);
    fill(style.checkboxColor, primary);
    fill(style.checkmarkColor, colors.onPrimary);
    fill(style.background, colors.surface);
    fill(style.dividerColor, colors.divider);
    // Has to follow the fill of textColor, or code would take over a colour that is still invalid.
    fill(style.codeColor, style.textColor);
    fill(style.codeBackground, colors.hoverBG3);
    return style;
}

QFont EditorStyle::baseFont(const QFont& base) const
{
    QFont font = base;
    if (!fontFamily.isEmpty())
        font.setFamilies({fontFamily});
    // QFont accepts only pixel sizes above 0, so a tiny scale still ends at 1.
    font.setPixelSize(qMax(1, qRound(scaledFontSize())));
    return font;
}

std::optional<QColor> EditorStyle::colorOf(const Node& node, const QString& value) const
{
    if (resolveColorId) {
        if (auto color = resolveColorId(node, value))
            return color;
    }
    return parseColorText(value);
}

} // namespace mofan
