/*
 * Holds two fixed colour tables and picks one by the theme of a given widget. Each table is a
 * function-local static, built on first use and handed out by reference, so reading a palette
 * while painting copies nothing. A kept reference stays with its variant, so callers ask again
 * after a theme switch.
 */
#include "ai_editing/shared/ai_block_palette.h"

#include "kit/theme/app_theme.h"
#include "kit/theme/theme_colors_of.h"

namespace mofan {

const AiBlockPalette& AiBlockPalette::light()
{
    // Near the light theme's surface, text and greys; the accent is the
    // app's primary cyan, errors its red.
    static const AiBlockPalette palette{
        .background = QColor(0xFF, 0xFF, 0xFF),
        .bodyText = QColor(0x33, 0x33, 0x33),
        .secondaryText = QColor(0x82, 0x82, 0x82),
        .hover = QColor(0xF2, 0xF4, 0xF7),
        .splash = QColor(0xE6, 0xEA, 0xF0),
        .divider = QColor(0xED, 0xEE, 0xF2),
        .border = QColor(0xE2, 0xE4, 0xEB),
        .shadow = QColor(0x00, 0x00, 0x00, 0x14),
        .buttonFill = QColor(0xF7, 0xF8, 0xFC),
        .error = QColor(0xFB, 0x00, 0x6D),
        .accent = QColor(0x0F, 0xDA, 0xF6),
        .reasoningHighlight = QColor(0xF2, 0xFC, 0xFF),
        .hint = QColor(0xBD, 0xBD, 0xBD),
    };
    return palette;
}

const AiBlockPalette& AiBlockPalette::dark()
{
    // The initialisers follow the struct's member order, as C++ requires. A colour added to the
    // struct needs a value in both tables, because an omitted one becomes an invalid QColor. The
    // shadow's fourth number is its alpha: 0x66 is 40% opaque here, against about 8% for 0x14 in
    // the light table.
    static const AiBlockPalette palette{
        .background = QColor(0x26, 0x2A, 0x33),
        .bodyText = QColor(0xE3, 0xE7, 0xED),
        .secondaryText = QColor(0x9A, 0xA4, 0xB5),
        .hover = QColor(0x31, 0x37, 0x44),
        .splash = QColor(0x3A, 0x41, 0x50),
        .divider = QColor(0x36, 0x3D, 0x49),
        .border = QColor(0x3A, 0x41, 0x50),
        .shadow = QColor(0x00, 0x00, 0x00, 0x66),
        .buttonFill = QColor(0x2F, 0x35, 0x41),
        .error = QColor(0xFF, 0x4D, 0x8D),
        .accent = QColor(0x0F, 0xDA, 0xF6),
        .reasoningHighlight = QColor(0x1E, 0x2D, 0x36),
        .hint = QColor(0x59, 0x64, 0x7A),
    };
    return palette;
}

const AiBlockPalette& AiBlockPalette::of(const QWidget* widget)
{
    return themeOf(widget).isDark() ? dark() : light();
}

} // namespace mofan
