/*
 * Measures the contrast of two colours and shifts a colour until it is readable on its ground.
 * Alpha is ignored, so translucent colours must be flattened first.
 */
#include "kit/theme/contrast.h"

#include "kit/theme/app_theme_colors.h"

#include <algorithm>
#include <cmath>

namespace mofan {

namespace {

double relativeLuminance(const QColor& c)
{
    const auto channel = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
}

} // namespace

double contrastRatio(const QColor& a, const QColor& b)
{
    const double la = relativeLuminance(a);
    const double lb = relativeLuminance(b);
    // The lighter one goes on top, so argument order does not matter: white on black is (1 + 0.05)
    // / (0 + 0.05) = 21.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QColor withContrast(const QColor& colour, const QColor& ground, const QColor& towards, double ratio)
{
    QColor shown = colour;
    // Each step blends from the original colour, not from the last result, so the steps stay even
    // and step 10 lands exactly on `towards`, which is returned even if it misses the ratio.
    for (int step = 1; step <= 10 && contrastRatio(shown, ground) < ratio; ++step)
        shown = lerpColor(colour, towards, step / 10.0);
    return shown;
}

} // namespace mofan
