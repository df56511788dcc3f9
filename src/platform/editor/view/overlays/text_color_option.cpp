/*
 * Turns one table of hues into two option lists that differ in alpha, label prefix and English
 * suffix.
 */
#include "platform/editor/view/overlays/text_color_option.h"

#include <array>

namespace mofan {

namespace {

struct Hue {
    // Joined to a prefix to form the label's text name, so a change here changes which text is
    // looked up.
    const char* name;
    // Six hex digits without alpha, which `options` puts in front.
    const char* rgb;
};

// The primary colours of the Material palette; stored values, not theme colours.
constexpr std::array<Hue, 8> kHues = {{{"Gray", "9e9e9e"},
                                       {"Brown", "795548"},
                                       {"Yellow", "ffeb3b"},
                                       {"Green", "4caf50"},
                                       {"Blue", "2196f3"},
                                       {"Purple", "9c27b0"},
                                       {"Pink", "e91e63"},
                                       {"Red", "f44336"}}};

// 0.3 opacity: 0.3 x 255 truncated.
constexpr const char* kHighlightAlpha = "4c";

std::vector<TextColorOption> options(const char* alpha, const char* namePrefix, const char* englishSuffix)
{
    std::vector<TextColorOption> list;
    for (const Hue& hue : kHues) {
        // Blue with alpha "4c" gives the value "0x4c2196f3", the name "backgroundColorBlue" and
        // the English "Blue background".
        list.push_back({QStringLiteral("0x%1%2").arg(QLatin1String(alpha), QLatin1String(hue.rgb)),
                        QString::fromUtf8(namePrefix) + QString::fromUtf8(hue.name),
                        QString::fromUtf8(hue.name) + QString::fromUtf8(englishSuffix)});
    }
    return list;
}

} // namespace

std::vector<TextColorOption> textColorOptions()
{
    // Full alpha, and the bare hue name as English.
    return options("ff", "fontColor", "");
}

std::vector<TextColorOption> highlightColorOptions()
{
    return options(kHighlightAlpha, "backgroundColor", " background");
}

} // namespace mofan
