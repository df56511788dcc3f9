/*
 * Builds the signal colours for one brightness by expanding the shared role list, so a role added
 * there is filled here too.
 */
#include "kit/theme/status_colors.h"

namespace mofan {

StatusColors StatusColors::forBrightness(Brightness brightness)
{
    const bool dark = brightness == Brightness::dark;
    StatusColors c;
#define MOFAN_PICK(role, light, darkValue) c.role = QColor::fromRgba(dark ? darkValue : light);
    MOFAN_STATUS_COLOR_ROLES(MOFAN_PICK)
#undef MOFAN_PICK
    return c;
}

} // namespace mofan
