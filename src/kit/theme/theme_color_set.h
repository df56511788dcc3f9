/*
 * Holds the colours of a theme mode in a single macro list from which the struct's fields, both
 * factories, the key names and the JSON form are generated. Each entry carries a key with its
 * light and dark value, and each expansion uses the parts it needs. Adding a colour therefore
 * takes one new entry, while renaming a key also renames the field and the JSON name that readers
 * of that form see.
 */
#pragma once
// The 49 named colours of one theme mode. The order of the list is the order
// of the JSON form.
#include <QColor>
#include <QString>
#include <QStringList>

#include "records/json.h"

// X(key, light ARGB, dark ARGB)
#define MOFAN_THEME_COLOR_KEYS(X)                                   \
    X(surface, 0xFFFFFFFF, 0xFF333333)                              \
    X(hover, 0xFFE0F8FF, 0xFF0FDAF6)                                \
    X(selector, 0xFFF2FCFF, 0xFF1A202C)                             \
    X(red, 0xFFFB006D, 0xFFFB006D)                                  \
    X(yellow, 0xFFFFD667, 0xFFF7CF46)                               \
    X(green, 0xFF66CF80, 0xFF66CF80)                                \
    X(shader1, 0xFF333333, 0xFF131720)                              \
    X(shader2, 0xFF4F4F4F, 0xFF1A202C)                              \
    X(shader3, 0xFF828282, 0xFF363D49)                              \
    X(shader4, 0xFFBDBDBD, 0xFF7C8CA5)                              \
    X(shader5, 0xFFE0E0E0, 0xFFBBC3CD)                              \
    X(shader6, 0xFFF2F2F2, 0xFFF2F2F2)                              \
    X(shader7, 0xFF333333, 0xFFFFFFFF)                              \
    X(bg1, 0xFFF7F8FC, 0xFFF7F8FC)                                  \
    X(bg2, 0xFFEDEEF2, 0xFFEDEEF2)                                  \
    X(bg3, 0xFFE2E4EB, 0xFF0FDAF6)                                  \
    X(bg4, 0xFF2C144B, 0xFF2C144B)                                  \
    X(tint1, 0xFFE8E0FF, 0x4D9327FF)                                \
    X(tint2, 0xFFFFE7FD, 0x66FC0088)                                \
    X(tint3, 0xFFFFE7EE, 0x4DFC00E2)                                \
    X(tint4, 0xFFFFEFE3, 0x80BE5B00)                                \
    X(tint5, 0xFFFFF2CD, 0x33F8EE00)                                \
    X(tint6, 0xFFF5FFDC, 0x4D6DC300)                                \
    X(tint7, 0xFFDDFFD6, 0x5900BD2A)                                \
    X(tint8, 0xFFDEFFF1, 0x80008890)                                \
    X(tint9, 0xFFE1FBFF, 0x4D0029FF)                                \
    X(main1, 0xFF0FDAF6, 0xFF0FDAF6)                                \
    X(main2, 0xFF00B7EA, 0xFF00B7EA)                                \
    X(shadow, 0x26000000, 0xFF0F131C)                               \
    X(sidebarBg, 0xFFF7F8FC, 0xFF222226)                            \
    X(divider, 0xFFF2F2F2, 0xFF363D49)                              \
    X(topbarBg, 0xFFF7F8FC, 0xFF222226)                             \
    X(icon, 0xFF333333, 0xFFBBC3CD)                                 \
    X(text, 0xFF333333, 0xFFBBC3CD)                                 \
    X(input, 0xFFFFFFFF, 0xFF2D2D2D)                                \
    X(hint, 0xFF828282, 0xFF59647A)                                 \
    X(primary, 0xFF0FDAF6, 0xFF0FDAF6)                              \
    X(onPrimary, 0xFFFFFFFF, 0xFF131720)                            \
    X(hoverBG1, 0xFFEDEEF2, 0xFF0FDAF6)                             \
    X(hoverBG2, 0xFFE0F8FF, 0xFF0FDAF6)                             \
    X(hoverBG3, 0xFFF2F2F2, 0xFF363D49)                             \
    X(hoverFG, 0xFF333333, 0xFF131720)                              \
    X(questionBubbleBG, 0xFFF2FCFF, 0xFF363D49)                     \
    X(progressBarBGColor, 0xFFE1FBFF, 0xFF363D49)                   \
    X(toolbarColor, 0xFF333333, 0xFF282E3A)                         \
    X(toggleButtonBGColor, 0xFFE0E0E0, 0xFF131720)                  \
    X(calendarWeekendBGColor, 0xFFFBFBFC, 0xFF121212)               \
    X(gridRowCountColor, 0xFF000000, 0xFF0FDAF6)                    \
    X(secondNavColor, 0xFFFFFFFF, 0xFF272727)

namespace mofan {

// A plain set of values with no link to the mode it came from. A default-constructed set holds
// invalid colours, so start from light() or dark() and change single fields from there.
struct ThemeColorSet {
// The two values are ignored here, but the macro must still accept them because the list passes
// three arguments to whatever it is given. The semicolon belongs to the macro, as the list puts no
// separator between entries.
#define MOFAN_DECLARE_COLOR(key, light, dark) QColor key;
    // The first entry, for example, becomes the field declaration QColor surface;.
    MOFAN_THEME_COLOR_KEYS(MOFAN_DECLARE_COLOR)
#undef MOFAN_DECLARE_COLOR

    static ThemeColorSet light();
    // The tints are translucent here and opaque in light(): tint1 has alpha 0x4D, 77 of 255 or
    // about 30 %, so its final look depends on the surface beneath it. With shadow it is the other
    // way round: alpha 0x26 in light(), opaque here.
    static ThemeColorSet dark();

    // The keys in order.
    static QStringList keys();
    // Counted from keys() on the first call and then kept, as the list is fixed at compile time.
    static int keyCount();

    // {"surface": "0xffffffff", ...}
    Json toJson() const;

    // Compares field by field, so one differing colour, alpha included, makes two sets unequal.
    bool operator==(const ThemeColorSet&) const = default;
};

// "0x" and the ARGB value in lower-case hex without leading zeros.
std::string colorToJsonText(const QColor& color);
// The colour as a style-sheet value, alpha included: "rgba(15, 218, 246, 255)".
QString cssColor(const QColor& color);

} // namespace mofan
