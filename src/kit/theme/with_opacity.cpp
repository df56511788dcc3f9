/*
 * Changes only its own by-value copy, so the caller's colour stays as it was.
 */
#include "kit/theme/with_opacity.h"

namespace mofan {

QColor withOpacity(QColor color, double opacity)
{
    color.setAlphaF(static_cast<float>(opacity));
    return color;
}

} // namespace mofan
