/*
 * Builds the colour set by value from the theme's mode. The dark set is made of fixed colours
 * except for its divider, accent and hint, while the light set draws chiefly on the theme's own
 * colours.
 */
#include "kit/theme/palettes/ai_block_palette.h"

#include "kit/theme/app_theme.h"
#include "kit/theme/theme_colors_of.h"

namespace mofan {

AiBlockPalette AiBlockPalette::of(const AppTheme& theme)
{
    const ThemeColorSet& set = theme.colors;
    if (theme.isDark()) {
        // Designated initialisers have to follow the order in which the struct declares its
        // fields. A field left out here would still compile but stay an invalid QColor, so a new
        // one belongs in both lists.
        return {
            .background = QColor(0xFF262A33),
            .bodyText = QColor(0xFFE3E7ED),
            .secondaryText = QColor(0xFF9AA4B5),
            .hover = QColor(0xFF313744),
            .splash = QColor(0xFF3A4150),
            .divider = set.divider,
            .border = QColor(0xFF3A4150),
            .shadow = QColor(0x00, 0x00, 0x00, 0x66),
            .buttonFill = QColor(0xFF2F3541),
            .error = QColor(0xFFFF4D8D),
            .accent = set.primary,
            .reasoningHighlight = QColor(0xFF1E2D36),
            .hint = set.hint,
        };
    }
    // The shadow's alpha is 0x14, 20 of 255 or about 8%, against 0x66, 40%, in the dark set.
    return {
        .background = set.surface,
        .bodyText = set.text,
        .secondaryText = set.shader3,
        .hover = QColor(0xFFF2F4F7),
        .splash = QColor(0xFFE6EAF0),
        .divider = set.bg2,
        .border = set.bg3,
        .shadow = QColor(0x00, 0x00, 0x00, 0x14),
        .buttonFill = set.bg1,
        .error = set.red,
        .accent = set.primary,
        .reasoningHighlight = set.selector,
        .hint = set.shader4,
    };
}

AiBlockPalette AiBlockPalette::of(const QWidget* widget)
{
    return of(themeOf(widget));
}

} // namespace mofan
