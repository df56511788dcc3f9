/*
 * Turns a style with gaps into one for drawing, filling unset colours from the widget's theme.
 */
#include "platform/editor/view/overlays/selection_menu_style.h"

#include "kit/theme/app_theme.h"
#include "kit/theme/color_scheme.h"
#include "kit/theme/theme_colors_of.h"

namespace mofan {

SelectionMenuStyle SelectionMenuStyle::resolved(const QWidget* widget) const
{
    const AppThemeColors& colors = themeColorsOf(widget);
    SelectionMenuStyle style = *this;
    // Works on the copy, so `*this` keeps its gaps and can be resolved again for another theme.
    if (forTheme)
        forTheme(style, widget);
    const auto fill = [](QColor& color, const QColor& fallback) {
        if (!color.isValid())
            color = fallback;
    };
    fill(style.background, colors.surface);
    fill(style.itemText, colors.text);
    fill(style.itemIcon, colors.icon);
    // Needs itemText filled first, since an unset selectedText copies the final item colour.
    fill(style.selectedText, style.itemText);
    fill(style.selectedIcon, themeOf(widget).colorScheme().primary);
    fill(style.selectedBackground, colors.hoverBG3);
    fill(style.outline, colors.divider);
    return style;
}

} // namespace mofan
