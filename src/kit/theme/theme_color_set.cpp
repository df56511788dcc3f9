/*
 * Expands the key list once for each job: the light set, the dark set, the key names and the JSON
 * object. All follow the list's order and spelling, so a changed entry reaches them together.
 */
#include "kit/theme/theme_color_set.h"

#include <cstdio>

namespace mofan {

ThemeColorSet ThemeColorSet::light()
{
    ThemeColorSet set;
#define MOFAN_LIGHT(key, light, dark) set.key = QColor::fromRgba(light);
    MOFAN_THEME_COLOR_KEYS(MOFAN_LIGHT)
#undef MOFAN_LIGHT
    return set;
}

ThemeColorSet ThemeColorSet::dark()
{
    ThemeColorSet set;
#define MOFAN_DARK(key, light, dark) set.key = QColor::fromRgba(dark);
    MOFAN_THEME_COLOR_KEYS(MOFAN_DARK)
#undef MOFAN_DARK
    return set;
}

QStringList ThemeColorSet::keys()
{
    return {
#define MOFAN_KEY(key, light, dark) QStringLiteral(#key),
        MOFAN_THEME_COLOR_KEYS(MOFAN_KEY)
#undef MOFAN_KEY
    };
}

int ThemeColorSet::keyCount()
{
    static const int count = keys().size();
    return count;
}

std::string colorToJsonText(const QColor& color)
{
    char buf[16];
    // The longest result, 0x and eight digits with the closing null, takes 11 of the 16 bytes.
    std::snprintf(buf, sizeof buf, "0x%x", static_cast<unsigned>(color.rgba()));
    return buf;
}

QString cssColor(const QColor& color)
{
    // Alpha stays on the 0 to 255 scale of the other channels, not a fraction: 0x4D is written as
    // 77.
    return QStringLiteral("rgba(%1, %2, %3, %4)").arg(color.red()).arg(color.green()).arg(color.blue()).arg(color.alpha());
}

Json ThemeColorSet::toJson() const
{
    Json out = Json::object();
#define MOFAN_TO_JSON(key, light, dark) out[#key] = colorToJsonText(key);
    MOFAN_THEME_COLOR_KEYS(MOFAN_TO_JSON)
#undef MOFAN_TO_JSON
    return out;
}

} // namespace mofan
