/*
 * Fills the application's colours from a mode's colour set and blends two such sets for a theme
 * change. Both walk the shared key list through a macro, so a key added to that list is copied and
 * blended without a change here.
 */
#include "kit/theme/app_theme_colors.h"

#include "kit/theme/type_steps.h"

#include <cmath>

namespace mofan {

AppThemeColors AppThemeColors::fromColorSet(const ThemeColorSet& set)
{
    AppThemeColors c;
#define MOFAN_COPY(key, light, dark) c.key = set.key;
    MOFAN_THEME_COLOR_KEYS(MOFAN_COPY)
#undef MOFAN_COPY
    c.defaultOptionColor = set.hoverBG3;
    c.captionStyle = buildTextStyle(set.shader3, typeStep::kCaption, 500);
    c.smallCaptionStyle = buildTextStyle(set.shader3, typeStep::kCaptionSmall, 500);
    c.hintCaptionStyle = buildTextStyle(set.hint, typeStep::kCaptionSmall, 400);
    return c;
}

QColor lerpColor(const QColor& a, const QColor& b, double t)
{
    // The result is cut to a whole number, not rounded: from 10 to 15 at t = 0.5 gives 12. The
    // clamp keeps a t outside 0 to 1 from leaving the channel range.
    auto channel = [t](int x, int y) { return std::clamp(static_cast<int>(x + (y - x) * t), 0, 255); };
    return QColor(channel(a.red(), b.red()), channel(a.green(), b.green()), channel(a.blue(), b.blue()),
                  channel(a.alpha(), b.alpha()));
}

AppThemeColors AppThemeColors::lerp(const AppThemeColors* other, double t) const
{
    if (!other)
        return *this;
    // Starting from the target is what makes the text styles jump at once, as no line below
    // touches them.
    AppThemeColors c = *other;
#define MOFAN_LERP(key, light, dark) c.key = lerpColor(key, other->key, t);
    MOFAN_THEME_COLOR_KEYS(MOFAN_LERP)
#undef MOFAN_LERP
    c.defaultOptionColor = lerpColor(defaultOptionColor, other->defaultOptionColor, t);
    // The macro has already blended this key, so the assignment must stay after it to undo the
    // blend.
    c.secondNavColor = other->secondNavColor;
    return c;
}

} // namespace mofan
